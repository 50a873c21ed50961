/*
 * Puts bullets and creatures on one active list and checks whom a bullet hits, what the hit costs
 * and when the bullet ends. The helpers spawn and link both, with the creature's boxes on the
 * origin by default, so a single MoveBullet call there is enough for a hit. Two tests run whole
 * frames instead, through the manager or the enemy's own update. Tests with several cases set
 * activeList to null between them, which keeps earlier creatures out of the next shot's reach.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/enemy/kinds/SmallKinds.h"
#include "game/play/heroine/CTovLure.h"
#include "tests/game/enemy/EnemyTestWorld.h"
#include "tests/game/enemy/KindTestField.h"

namespace {

constexpr int32_t kBulletId = 27;
constexpr float kDamage = 1.0f;

class BulletTest : public EnemyTestWorld {
protected:
    void SetUp() override
    {
        EnemyTestWorld::SetUp();
        m_bulletKind.id = kBulletId;
        m_bulletKind.stdCollPar = {0.0f, 0.0f, 0.1f, 0.1f};
        m_bulletKind.fieldPolygon = kindtest::squareOutline(0.05f);
        m_bulletKind.procSetup = enemykinds::SetupBullet;
        m_bulletKind.procMove = enemykinds::MoveBullet;
    }

    CTovEnemy& bullet(float x, float y, float vx = 0.0f, float vy = 0.0f)
    {
        CTovEnemy& b = spawn(m_bulletKind, x, y);
        b.velocity = {vx, vy};
        m_manager.linkEnemy(&b);
        return b;
    }

    // A creature of the id whose lure box lies on the origin and whose body
    // box lies at bodyX.
    CTovEnemy& target(int32_t id, float hp = 5.0f, float bodyX = 0.0f)
    {
        m_kinds.push_back(std::make_unique<CTovEnemyResource>());
        CTovEnemyResource& kind = *m_kinds.back();
        kind.id = uint16_t(id);
        CTovEnemy& t = spawn(kind);
        t.hp = hp;
        t.hpInit = hp;
        // Life 5 and armour 3 differ, so a hit of kDamage shows which of them it was taken from: 4
        // left is life, 2 left is armour.
        t.armourHp = 3.0f;
        t.bulletDamage = kDamage;
        t.lureBox = {0.0f, 0.0f, 0.5f, 0.5f};
        t.bodyBox = {bodyX, 0.0f, 0.5f, 0.5f};
        m_manager.linkEnemy(&t);
        return t;
    }

    CTovEnemyResource m_bulletKind;
    // Held by pointer, because the vector grows with each target while earlier creatures still
    // refer to their kinds.
    std::vector<std::unique_ptr<CTovEnemyResource>> m_kinds;
};

TEST_F(BulletTest, OneBulletDamagesEveryCreatureItOverlapsInTheFrame)
{
    CTovEnemy& a = target(40);
    CTovEnemy& b = target(41);
    CTovEnemy& shot = bullet(0.0f, 0.0f, 0.1f, 0.0f);
    enemykinds::MoveBullet(&shot);
    EXPECT_FLOAT_EQ(a.hp, 4.0f);
    EXPECT_FLOAT_EQ(b.hp, 4.0f);
    EXPECT_EQ(a.wasHit, 1);
    EXPECT_FALSE(shot.inUse());
    // The released bullet does not fly on.
    EXPECT_FLOAT_EQ(shot.position.x, 0.0f);
}

TEST_F(BulletTest, ArmouredKindsLoseOnlyArmourAndAreTestedByTheirBody)
{
    // Life is 1 here, so damage taken from it would leave 0; the hit lowers armour from 3 to 2
    // instead.
    for (const int32_t id : {62, 83, 250, 253, 254, 261, 264, 265}) {
        SCOPED_TRACE(id);
        CTovEnemy& hit = target(id, 1.0f);
        CTovEnemy& shot = bullet(0.0f, 0.0f);
        enemykinds::MoveBullet(&shot);
        EXPECT_FLOAT_EQ(hit.hp, 1.0f);
        EXPECT_FLOAT_EQ(hit.armourHp, 2.0f);
        // Its lure box alone does not count.
        CTovEnemy& away = target(id, 1.0f, 5.0f);
        CTovEnemy& miss = bullet(0.0f, 0.0f);
        // A negative hpInit takes the first creature out of reach, which leaves the one with its
        // body at 5 for the second shot.
        hit.hpInit = -1.0f;
        enemykinds::MoveBullet(&miss);
        EXPECT_FLOAT_EQ(away.armourHp, 3.0f);
        EXPECT_TRUE(miss.inUse());
        m_manager.activeList = nullptr;
    }
}

TEST_F(BulletTest, SkipsCreaturesOutOfReach)
{
    CTovLure lure;
    const struct {
        const char* name;
        void (*prepare)(CTovEnemy&, CTovLure&);
        int32_t id;
    } cases[] = {
        {"hooked", [](CTovEnemy& e, CTovLure& l) { e.lureHolder = &l; }, 40},
        {"down", [](CTovEnemy& e, CTovLure&) { e.state = 5; }, 40},
        {"fruit", [](CTovEnemy& e, CTovLure&) { e.poolClass = 1; }, 40},
        {"hidden", [](CTovEnemy& e, CTovLure&) { e.modelIndex = -1; }, 40},
        {"no life", [](CTovEnemy& e, CTovLure&) { e.hpInit = -1.0f; }, 40},
        {"same id", [](CTovEnemy&, CTovLure&) {}, kBulletId},
        {"armoured and caught", [](CTovEnemy& e, CTovLure&) { e.flags |= CTovEnemy::kCaught; }, 62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager.activeList = nullptr;
        CTovEnemy& t = target(c.id);
        c.prepare(t, lure);
        CTovEnemy& shot = bullet(0.0f, 0.0f);
        enemykinds::MoveBullet(&shot);
        EXPECT_FLOAT_EQ(t.hp, 5.0f);
        EXPECT_FLOAT_EQ(t.armourHp, 3.0f);
        EXPECT_TRUE(shot.inUse());
        // The lure is local to this test, so no creature may keep a pointer to it.
        t.lureHolder = nullptr;
    }
    // Down but always touchable is hit.
    m_manager.activeList = nullptr;
    CTovEnemy& t = target(40);
    t.state = 5;
    t.flags |= CTovEnemy::kAlwaysTouchable;
    CTovEnemy& shot = bullet(0.0f, 0.0f);
    enemykinds::MoveBullet(&shot);
    EXPECT_FLOAT_EQ(t.hp, 4.0f);
}

TEST_F(BulletTest, OutcomesByIdAndLife)
{
    constexpr uint16_t kGuard = CTovEnemy::kAlwaysTouchable | CTovEnemy::kUncatchable | CTovEnemy::kHarmless;
    // Rows give id, life before the hit and the thrown byte; state, lifetime and flags are the
    // results. A hit takes 1, so a life of 1 ends at 0. Kind 40 then gets a state of 2 * 60, twice
    // its downTime, and keeps its lifetime of -1; kind 10 gets a lifetime of 1 and keeps state 0.
    // Kind 69 goes the one way or the other by its thrown byte. Kinds 251 and 50 lose the three
    // guard flags when their life is gone.
    const struct {
        int32_t id;
        float hp;
        uint8_t thrown;
        int16_t state;
        int16_t lifetime;
        uint16_t guardLeft;
    } cases[] = {
        {251, 5.0f, 0, 120, -1, kGuard},
        {251, 1.0f, 0, 2 * 60, -1, 0},
        {50, 1.0f, 0, 2 * 60, -1, 0},
        {10, 1.0f, 0, 0, 1, kGuard},
        {212, 1.0f, 0, 0, 1, kGuard},
        {69, 1.0f, 1, 0, 1, kGuard},
        {69, 1.0f, 0, 2 * 60, -1, kGuard},
        {40, 1.0f, 0, 2 * 60, -1, kGuard},
        {40, 5.0f, 0, 0, -1, kGuard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        m_manager.activeList = nullptr;
        CTovEnemy& t = target(c.id, c.hp);
        t.downTime = 60;
        t.spawnByte = c.thrown;
        t.flags |= kGuard;
        CTovEnemy& shot = bullet(0.0f, 0.0f);
        enemykinds::MoveBullet(&shot);
        EXPECT_EQ(t.state, c.state);
        EXPECT_EQ(t.lifetime, c.lifetime);
        EXPECT_EQ(t.flags & kGuard, c.guardLeft);
        EXPECT_FALSE(shot.inUse());
    }
}

TEST_F(BulletTest, FliesUntilAWallEndsIt)
{
    // Moves go to -38.5, -39, -39.5; the next full one would reach -40, so the wall has to end the
    // bullet before that.
    CTovEnemy& shot = bullet(0.0f, -38.0f, 0.0f, -0.5f);
    enemykinds::MoveBullet(&shot);
    EXPECT_FLOAT_EQ(shot.position.y, -38.5f);
    EXPECT_FLOAT_EQ(shot.bodyBox.y, -38.5f);
    for (int32_t i = 0; i < 8 && shot.inUse(); ++i)
        enemykinds::MoveBullet(&shot);
    EXPECT_FALSE(shot.inUse());
    EXPECT_GT(shot.position.y, -40.0f);
}

TEST_F(BulletTest, AShotAlongARowEndsAtItsFirstKill)
{
    CTovEnemy& last = target(40, 5.0f);
    last.lureBox.x = 3.0f;
    CTovEnemy& first = target(10, 1.0f);
    for (CTovEnemy* e : {&last, &first})
        e->alwaysUpdate = 1;
    // 30 frames of 0.3 would carry the shot from -3 to 6, past the second creature at 3, so that
    // one's full life shows that the shot ended at the first.
    CTovEnemy& shot = bullet(-3.0f, 0.0f, 0.3f, 0.0f);
    for (int32_t frame = 0; frame < 30; ++frame)
        m_manager.update();
    EXPECT_FALSE(shot.linked);
    EXPECT_FALSE(first.inUse()) << "killed, it dies the next frame";
    EXPECT_EQ(deathEffects(), 1);
    EXPECT_TRUE(last.inUse());
    EXPECT_FLOAT_EQ(last.hp, 5.0f);
}

TEST_F(BulletTest, ItsLifetimeEndsWithItsSound)
{
    // With a lifetime of 3 the bullet is gone within four updates. Its sound and effect numbers
    // are in place right after the spawn, before any update.
    CTovEnemy& shot = spawn(m_bulletKind, 0.0f, 0.0f, 3);
    EXPECT_EQ(shot.deathSe, 216);
    EXPECT_EQ(shot.deathEffect, 45);
    for (int32_t frame = 0; frame < 4 && shot.inUse(); ++frame)
        shot.update();
    EXPECT_FALSE(shot.inUse());
    // The death requested its sound, once.
    EXPECT_EQ(shot.deathSe, 0);
}

} // namespace
