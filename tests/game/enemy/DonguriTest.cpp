/*
 * Calls the donguri routines directly on creatures and checks their setup, bounce, speed cap,
 * touch and release from the line. Two kinds, ids 21 and 22, share shape and setup routine, so a
 * difference between them comes from the id. No manager loop runs: a call to MoveDonguri is one
 * frame, and tests place a nut by hand when they need a bounce at a known moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/enemy/kinds/SmallKinds.h"
#include "game/play/heroine/CTovLure.h"
#include "tests/game/enemy/EnemyTestWorld.h"
#include "tests/game/enemy/KindTestField.h"
#include "tests/support/RecordingSound.h"

namespace {

constexpr float kFloorY = -1.0f;

class DonguriTest : public EnemyTestWorld {
protected:
    void SetUp() override
    {
        EnemyTestWorld::SetUp();
        // A floor close under the camera, so that its sounds are heard.
        m_floor = kindtest::fieldMap(kBottom, kFloorY);
        // Parsing again replaces the map of the base world, whose block lies far lower.
        ASSERT_TRUE(m_field->hitMap().parse(m_floor.data(), m_floor.size()));
        kindOf(m_kind, 21);
        kindOf(m_bigKind, 22);
    }

    static void kindOf(CTovEnemyResource& kind, uint16_t id)
    {
        kind.id = id;
        kind.stdCollPar = {0.0f, 0.0f, 0.1f, 0.1f};
        kind.lureCollPar = {0.0f, 0.0f, 0.1f, 0.1f};
        kind.fieldPolygon = kindtest::squareOutline(0.1f);
        kind.procSetup = enemykinds::SetupDonguri;
    }

    CTovEnemy& donguri(CTovEnemyResource& kind, float x, float y, uint16_t flags, float vx, float vy,
                       uint8_t spawnByte)
    {
        // Does the work of spawn but also passes a velocity and the spawn byte, which spawn leaves
        // at zero. The reference stays valid as m_enemies grows, because the vector moves pointers
        // and not creatures.
        auto enemy = std::make_unique<CTovEnemy>();
        enemy->manager = &m_manager;
        EXPECT_EQ(enemy->init(&kind, x, y, flags, -1, 0, vx, vy, spawnByte), 1);
        CTovEnemy& e = *enemy;
        m_enemies.push_back(std::move(enemy));
        return e;
    }

    CTovEnemyResource m_kind;
    CTovEnemyResource m_bigKind;
    std::vector<uint8_t> m_floor;
};

TEST_F(DonguriTest, PlacedOnesRollBySideThrownOnesKeepTheirVelocity)
{
    EXPECT_FLOAT_EQ(donguri(m_kind, 0.0f, 2.0f, CTovEnemy::kFacingLeft, 0.0f, 0.0f, 0).velocity.x, -0.1f);
    EXPECT_FLOAT_EQ(donguri(m_kind, 0.0f, 2.0f, 0, 0.0f, 0.0f, 0).velocity.x, 0.1f);
    // Spawn byte 1 marks a thrown nut: it faces left yet keeps its rightward 0.05, and it becomes
    // harmless.
    const CTovEnemy& thrown = donguri(m_kind, 0.0f, 2.0f, CTovEnemy::kFacingLeft, 0.05f, 0.02f, 1);
    EXPECT_FLOAT_EQ(thrown.velocity.x, 0.05f);
    EXPECT_FLOAT_EQ(thrown.velocity.y, 0.02f);
    EXPECT_EQ(thrown.flags & CTovEnemy::kHarmless, CTovEnemy::kHarmless);
}

TEST_F(DonguriTest, BouncesKeepSeventyPercentAndSoundOnceInTheirCoolDown)
{
    qx::test::RecordingSound sound(root());
    // The outline reaches 0.1 below the point, so the nut starts 0.05 above the floor and a fall
    // of about 0.1 meets it in the first frame.
    CTovEnemy& nut = donguri(m_kind, 0.0f, kFloorY + 0.15f, 0, 0.0f, -0.1f, 1);
    enemykinds::MoveDonguri(&nut);
    EXPECT_GT(nut.velocity.y, 0.0f);
    // Drag and gravity act before the bounce: 0.1 * 0.9975 + 0.0063 = 0.10605, and seventy percent
    // of that is about 0.0742.
    EXPECT_NEAR(nut.velocity.y, 0.7f * (0.1f * 0.9975f + 0.0063f), 1e-4f);
    EXPECT_GT(nut.position.y, kFloorY);
    EXPECT_EQ(sound.take(), std::vector<int32_t>{203});
    // A second bounce ten frames later stays silent.
    for (int32_t frame = 0; frame < 9; ++frame)
        enemykinds::MoveDonguri(&nut);
    // Set back above the floor, so that the tenth frame is sure to bounce again.
    nut.position.y = kFloorY + 0.15f;
    nut.velocity = {0.0f, -0.1f};
    enemykinds::MoveDonguri(&nut);
    EXPECT_GT(nut.velocity.y, 0.0f);
    EXPECT_TRUE(sound.take().empty());
}

TEST_F(DonguriTest, SpeedNeverPassesTheCap)
{
    // Starts at a speed of about 1.12, so the first step must already cut it to 0.2. Sixty frames
    // at the cap cover at most 12 units, which keeps the nut off the floor.
    CTovEnemy& nut = donguri(m_kind, 0.0f, 20.0f, 0, 1.0f, 0.5f, 1);
    for (int32_t frame = 0; frame < 60; ++frame) {
        enemykinds::MoveDonguri(&nut);
        EXPECT_LE(std::hypot(nut.velocity.x, nut.velocity.y), 0.2f + 1e-6f);
    }
}

TEST_F(DonguriTest, TouchRemovesItUnlessTheHeroineIsInvincible)
{
    CTovEnemy& small = donguri(m_kind, 0.0f, 2.0f, 0, 0.0f, 0.0f, 0);
    CTovEnemy& big = donguri(m_bigKind, 0.0f, 2.0f, 0, 0.0f, 0.0f, 0);
    m_player.invincibility = 1;
    enemykinds::TouchDonguri(&small, &m_player, 0);
    enemykinds::TouchDonguri(&big, &m_player, 0);
    EXPECT_TRUE(small.inUse());
    EXPECT_TRUE(big.inUse());
    m_player.invincibility = 0;
    enemykinds::TouchDonguri(&small, &m_player, 0);
    enemykinds::TouchDonguri(&big, &m_player, 0);
    EXPECT_FALSE(small.inUse());
    EXPECT_FALSE(big.inUse());
    // Both are gone, but just one of the two ids leaves a death effect on a touch.
    EXPECT_EQ(deathEffects(), 1);
}

TEST_F(DonguriTest, LetGoByTheLineItVanishes)
{
    qx::test::RecordingSound sound(root());
    CTovEnemy& small = donguri(m_kind, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0);
    CTovEnemy& big = donguri(m_bigKind, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0);
    enemykinds::MoveDonguriDownHook(&small);
    EXPECT_TRUE(sound.take().empty());
    enemykinds::MoveDonguriDownHook(&big);
    // On release both ids leave a death effect, while the sound belongs to id 22 alone.
    EXPECT_EQ(sound.take(), std::vector<int32_t>{101});
    EXPECT_FALSE(small.inUse());
    EXPECT_FALSE(big.inUse());
    EXPECT_EQ(deathEffects(), 2);
}

} // namespace
