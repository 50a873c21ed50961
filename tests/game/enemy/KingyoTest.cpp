/*
 * Steps Kingyo creatures over a small hit map and checks the values and clips that setup picks by
 * id, the hidden start of a child, walking and turning, the end of a down, the limit of a hold,
 * and the fright of id 57. Most tests use kind, which makes a record without a model; namedKind
 * adds a written model and a table row for the clip names. Creatures are stepped directly through
 * run or update, and the one test that needs the manager's active list links it by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/enemy/TovEnemyLoader.h"
#include "game/enemy/kinds/Kingyo.h"
#include "game/play/heroine/CTovLure.h"
#include "tests/game/enemy/EnemyTestWorld.h"
#include "tests/game/enemy/KindTestField.h"
#include "tests/support/EnemyModelFixture.h"
#include "tests/support/EnemySetupBuilder.h"

namespace {

using qx::test::EnemyModelFixture;
using qx::test::EnemySetupBuilder;
using qx::tools::ColBuilder;

// Given as a spawn flag, this makes a creature start as a hidden child in act 4.
constexpr uint16_t kBornOfParent = 0x4000;

// A floor from x -10 to 10 with its top at 0 and a wall block on it from
// x 6 to 8; the floor's left end is a ledge.
class KingyoTest : public EnemyTestWorld {
protected:
    void SetUp() override
    {
        EnemyTestWorld::SetUp();
        ColBuilder col;
        col.bounds = {-100.0f, kBottom, 100.0f, 100.0f};
        ColBuilder::Section section;
        section.shapes.push_back({{{-10.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, -5.0f}, {-10.0f, -5.0f}}, 0, 0xFFFFFFFFu});
        section.shapes.push_back({{{6.0f, 5.0f}, {8.0f, 5.0f}, {8.0f, 0.0f}, {6.0f, 0.0f}}, 0, 0xFFFFFFFFu});
        col.sections.push_back(section);
        m_col = col.write();
        ASSERT_TRUE(m_field->hitMap().parse(m_col.data(), m_col.size()));
        // Keeps the heroine out of reach, so that her nearness affects a creature only where a
        // test moves her.
        m_player.x = 50.0f;
        m_player.y = 50.0f;
    }

    // A kind of the id driven by the Kingyo routines, without models.
    CTovEnemyResource& kind(int32_t id, float reqPullPower = 0.0f)
    {
        auto k = std::make_unique<CTovEnemyResource>();
        k->id = uint16_t(id);
        k->reqPullPower = reqPullPower;
        // The outline stands on the creature's point, so position.y is the height of its feet; the
        // tests spawn at 0.001, just above the floor.
        k->fieldPolygon = kindtest::standingOutline(0.25f, 0.5f);
        k->stdCollPar = {0.0f, 0.25f, 0.25f, 0.25f};
        k->rotCollPar = {0.0f, 0.25f, 0.2f, 0.25f};
        k->lureCollPar = {0.0f, 0.25f, 0.25f, 0.25f};
        k->procSetup = enemykinds::SetupKingyo;
        k->procMove = enemykinds::MoveKingyo;
        k->procMoveDown = k->procMoveHook = enemykinds::MoveKingyoDownHook;
        // Creatures keep a pointer to their kind, and holding the records by unique_ptr keeps
        // their addresses fixed as the vector grows.
        m_kinds.push_back(std::move(k));
        return *m_kinds.back();
    }

    // The kind of the id loaded from the table with a scene model of the
    // family's clips.
    CTovEnemyResource& namedKind(int32_t id)
    {
        const std::vector<std::u16string> paths = EnemyModelFixture::write(
            root(), "kingyo", {u"N:locator1", u"B:mouth"},
            {{u"play_walk", 10}, {u"play_std", 10}, {u"play_rotation_walk", 10}, {u"play_defeat", 10},
             {u"play_attack_2", 10}, {u"play_laser_Upper_attack", 10}});
        EnemySetupBuilder table;
        RJsonValue record = table.add(id);
        record.set(u"iStat", RJsonValue(1));
        record.set(u"pProcSetup", RJsonValue(u"SetupKingyo"));
        EnemySetupBuilder::paths(record, {paths});
        TovEnemyLoader loader;
        loader.readSetup(table.bytes());
        CTovEnemyResource& k = kind(id);
        EXPECT_EQ(k.load(*loader.findResource(id)), 1);
        return k;
    }

    void run(CTovEnemy& e, int32_t frames)
    {
        // Stops as soon as the creature is gone, so a removed one is not stepped again.
        for (int32_t f = 0; f < frames && e.inUse(); ++f)
            e.update();
    }

    std::vector<std::unique_ptr<CTovEnemyResource>> m_kinds;
};

TEST_F(KingyoTest, SetupGivesEachIdItsValues)
{
    struct Case {
        int32_t id;
        float walkSpeed;
        int16_t downTime, deathEffect;
        int32_t deathSe;
        uint16_t flags;
        int16_t shotCount;
    } cases[] = {
        {40, 0.025f, CTovEnemy::kDefaultDownTime, CTovEnemy::kDeathEffect, 0, 0, 1},
        {43, 0.0f, CTovEnemy::kDefaultDownTime, CTovEnemy::kDeathEffect, 0, 0, 3},
        {51, 0.025f, 30, 16, 178, CTovEnemy::kUncatchable, 1},
        {52, 0.025f, CTovEnemy::kDefaultDownTime, 16, 179, CTovEnemy::kUncatchable, 1},
        {55, 0.025f, 420, CTovEnemy::kDeathEffect, 0, 0, 1},
        {251, 0.025f, 420, CTovEnemy::kDeathEffect, 0, 0, 2},
        {64, 0.025f, CTovEnemy::kDefaultDownTime, CTovEnemy::kDeathEffect, 0, CTovEnemy::kNeverMirrored, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTovEnemy& e = spawn(kind(c.id), 0.0f, 0.001f);
        EXPECT_FLOAT_EQ(e.workFloat, c.walkSpeed);
        EXPECT_EQ(e.downTime, c.downTime);
        EXPECT_EQ(e.deathEffect, c.deathEffect);
        EXPECT_EQ(e.deathSe, c.deathSe);
        // Just these two flags are compared; setup may set other bits.
        EXPECT_EQ(e.flags & (CTovEnemy::kUncatchable | CTovEnemy::kNeverMirrored), c.flags);
        EXPECT_EQ(e.workWords[2], c.shotCount);
        EXPECT_FLOAT_EQ(e.position.z, -0.5f);
        EXPECT_EQ(e.act, 0);
        // Without named clips the slots hold "None".
        EXPECT_EQ(e.animMap.at(1), u"None");
    }
    // A required pull above zero makes the creature stick, which shows as the three bits 0x2000,
    // 0x0800 and 0x0400 together.
    CTovEnemy& stuck = spawn(kind(40, 0.5f), 0.0f, 0.001f);
    EXPECT_EQ(stuck.flags & 0x2c00, 0x2c00);
    CTovEnemy& left = spawn(kind(40), 0.0f, 0.001f, -1, CTovEnemy::kFacingLeft);
    EXPECT_FLOAT_EQ(left.position.z, -1.0f);
}

TEST_F(KingyoTest, NamedClipsTakeTheOverridesOfTheIds)
{
    struct Case {
        int32_t id;
        const char16_t *walk, *attack;
        const char16_t* first;
    } cases[] = {
        {40, u"play_walk", u"play_attack_02", u"play_walk"},
        {43, u"play_std", u"play_attack_2", u"play_std"},
        {52, u"play_std", u"play_attack_02", u"play_std"},
        {59, u"play_walk", u"play_laser_Upper_attack", u"play_walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTovEnemy& e = spawn(namedKind(c.id), 0.0f, 0.001f);
        // Slot 1 holds the walk clip, which also plays first, and slot 6 the attack. The slots
        // take the name chosen for the id whether or not the model has it: play_attack_02 is not
        // among the clips written above.
        EXPECT_EQ(e.animMap.at(1), c.walk);
        EXPECT_EQ(e.animMap.at(6), c.attack);
        EXPECT_EQ(e.animName, c.first);
    }
}

TEST_F(KingyoTest, AChildStaysHiddenFortyFramesThenAppearsOrVanishesNearTheHeroine)
{
    for (const bool near : {false, true}) {
        SCOPED_TRACE(near);
        m_player.x = near ? 1.0f : 50.0f;
        m_player.y = near ? 0.25f : 50.0f;
        CTovEnemy& e = spawn(kind(40), 0.0f, 0.001f, -1, kBornOfParent);
        EXPECT_EQ(e.act, 4);
        EXPECT_EQ(e.touchReaction, 0);
        EXPECT_EQ(e.modelIndex, -1);
        // While hidden it carries kCaught, the flag that keeps a creature from being hooked.
        EXPECT_TRUE(e.flags & CTovEnemy::kCaught);
        // It counts on the ground only: the first frame lands it.
        run(e, 40);
        EXPECT_EQ(e.act, 4);
        EXPECT_EQ(e.modelIndex, -1);
        // Frame 41: one to land and forty counted. With the heroine one unit away the child
        // vanishes instead of appearing.
        run(e, 1);
        EXPECT_EQ(e.inUse(), !near);
        if (!near) {
            EXPECT_EQ(e.act, 0);
            EXPECT_EQ(e.touchReaction, CTovEnemy::kDefaultTouchReaction);
            EXPECT_EQ(e.modelIndex, 0);
            EXPECT_FALSE(e.flags & CTovEnemy::kCaught);
        }
    }
}

TEST_F(KingyoTest, AWalkerTurnsAtTheWallAndReversesAtTheLedge)
{
    CTovEnemy& e = spawn(kind(40), 0.0f, 0.001f);
    int32_t turns = 0;
    bool wasLeft = e.facingLeft();
    float maxX = 0.0f, minX = 0.0f;
    // At 0.025 a frame, 1400 frames cover up to 35 units, enough for about 6 to the wall and 16
    // back to the ledge with time left for turning.
    for (int32_t f = 0; f < 1400 && e.inUse(); ++f) {
        e.update();
        turns += e.facingLeft() != wasLeft;
        wasLeft = e.facingLeft();
        maxX = std::max(maxX, e.position.x);
        minX = std::min(minX, e.position.x);
    }
    ASSERT_TRUE(e.inUse());
    EXPECT_GE(turns, 2);
    // The wall at 6 turns it back; the ledge at -10 reverses it short of the edge.
    EXPECT_LT(maxX, 6.0f);
    // With a half width of 0.25 its point can come to about 5.75, so this shows that it did walk
    // up to the wall.
    EXPECT_GT(maxX, 5.0f);
    EXPECT_GT(minX, -10.0f);
    EXPECT_LT(minX, -9.0f);
    EXPECT_NEAR(e.position.y, 0.0f, 0.02f);
}

TEST_F(KingyoTest, AWalkerStopsAtTheWallWhileItsFrameCounterRuns)
{
    CTovEnemy& e = spawn(kind(40), 5.0f, 0.001f);
    for (int32_t f = 0; f < 200; ++f) {
        // Refilled before each update so that the counter never runs out. 200 frames would carry
        // it 5 units, yet the wall is 1 unit away, so it must stand there without turning.
        e.workWords[5] = 10;
        e.update();
    }
    EXPECT_FALSE(e.facingLeft());
    EXPECT_GT(e.position.x, 5.5f);
    EXPECT_LT(e.position.x, 6.0f);
}

TEST_F(KingyoTest, TheEndOfDownSticksAgainOrKillsAStrandedSwimmer)
{
    struct Case {
        int32_t id;
        float reqPullPower;
        int32_t frames;
        bool alive;
    } cases[] = {{40, 0.5f, 20, true}, {40, 0.0f, 20, true}, {13, 0.0f, 20, false}, {56, 0.0f, 1, false}};
    // Id 40 recovers after its 20 down frames and sticks again only if it needs a pull; id 13 dies
    // when they end, and id 56 in the first of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTovEnemy& e = spawn(kind(c.id, c.reqPullPower), 0.0f, 0.001f);
        // Lets it settle on the ground before the down begins.
        run(e, 2);
        // Frees it as a pull would, so that the bits found later must have been set again.
        e.flags &= uint16_t(~0x2c00);
        e.state = 20;
        // Taken afresh for each case, as effects of earlier ones may still be active.
        const int32_t effects = deathEffects();
        run(e, c.frames);
        EXPECT_EQ(e.inUse(), c.alive);
        if (!c.alive) {
            EXPECT_EQ(deathEffects(), effects + 1);
            continue;
        }
        EXPECT_EQ(e.state, 0);
        EXPECT_EQ(e.act, 0);
        EXPECT_EQ(e.workWords[0], -60);
        EXPECT_EQ(bool(e.flags & 0x2c00), c.reqPullPower > 0.0f);
    }
}

TEST_F(KingyoTest, AFrightenedId57JumpsALowBlockWhereOthersTurn)
{
    ColBuilder col;
    col.bounds = {-100.0f, kBottom, 100.0f, 100.0f};
    ColBuilder::Section section;
    section.shapes.push_back({{{-10.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, -5.0f}, {-10.0f, -5.0f}}, 0, 0xFFFFFFFFu});
    // At 0.4 the block is lower than the creature's 0.5 and stands alone, with no wall behind it.
    section.shapes.push_back({{{3.0f, 0.4f}, {3.5f, 0.4f}, {3.5f, 0.0f}, {3.0f, 0.0f}}, 0, 0xFFFFFFFFu});
    col.sections.push_back(section);
    m_col = col.write();
    ASSERT_TRUE(m_field->hitMap().parse(m_col.data(), m_col.size()));
    for (const int32_t id : {57, 40}) {
        SCOPED_TRACE(id);
        CTovEnemy& e = spawn(kind(id), 0.0f, 0.001f);
        // An alert of 600 frames outlasts the 150 that are run.
        enemykinds::KingyoAlert(&e, 600);
        int32_t jumpFrames = 0;
        float maxX = 0.0f;
        for (int32_t f = 0; f < 150 && e.inUse(); ++f) {
            e.update();
            jumpFrames += e.act == 5;
            maxX = std::max(maxX, e.position.x);
        }
        if (id == 57) {
            EXPECT_GT(jumpFrames, 10);
            // Past 3.5 it has come down beyond the block's far side or is over it, while id 40 has
            // to stay short of the near side at 3.
            EXPECT_GT(maxX, 3.5f);
        } else {
            EXPECT_EQ(jumpFrames, 0);
            EXPECT_LT(maxX, 3.0f);
        }
    }
}

TEST_F(KingyoTest, HeldIds51And52GiveUpAfterTheirFrames)
{
    struct Case {
        int32_t id, frames;
    } cases[] = {{51, 120}, {52, 140}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CTovLure lure;
        CTovEnemy& e = spawn(kind(c.id), 0.0f, 0.001f);
        // Sets up a hold by hand: state -1 and a holder, without a cast.
        e.state = -1;
        e.lureHolder = &lure;
        // Runs exactly to the limit, where the creature must still be there; one more frame
        // removes it.
        run(e, c.frames);
        EXPECT_TRUE(e.inUse());
        run(e, 1);
        EXPECT_FALSE(e.inUse());
    }
}

TEST_F(KingyoTest, AnId57FacingACaptureOfId320TakesFright)
{
    struct Case {
        // The fright needs the capture, which is at x 0, to lie ahead and close by: 10 units away
        // is near enough, 16 is not, and neither is a height of 2.5. The last case repeats the
        // first from the other side.
        float x, y;
        bool facingLeft, frightened;
    } cases[] = {{-10.0f, 0.0f, false, true}, {-10.0f, 0.0f, true, false}, {-16.0f, 0.0f, false, false},
                 {-10.0f, 2.5f, false, false}, {10.0f, 0.0f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CTovEnemy& q = spawn(kind(57), c.x, c.y + 0.001f, -1, c.facingLeft ? CTovEnemy::kFacingLeft : 0);
        CTovEnemy& caught = spawn(kind(320), 0.0f, 0.001f);
        // Spawned creatures are not in the active list, so the two are chained here for the
        // manager to find them.
        m_manager.activeList = &q;
        q.next = &caught;
        caught.next = nullptr;
        m_manager.onEnemyCaptured(&caught);
        EXPECT_EQ(enemykinds::KingyoIsAlerted(&q), c.frightened);
        // Holds the frames of fright left, 600 at the start.
        EXPECT_EQ(q.workWords[6], c.frightened ? 600 : 0);
        // Unlinked again, since the fixture owns these creatures and the next case builds its own
        // chain.
        m_manager.activeList = nullptr;
        q.next = nullptr;
    }
}

} // namespace
