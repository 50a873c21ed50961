/*
 * Runs enemies through a small built field and checks how CTovEnemy moves, probes for ledges,
 * brakes, eases its hook, sees the player and places its boxes. The fixture writes the collision
 * data, parses it into the field's hit map and fills one kind whose move routine is moveWalker.
 * The first test drives that routine through update() and reads what it left in g_log, while the
 * others call the enemy's methods directly. A result filled by moveWithCollision is what
 * probeGround reads, so the move has to come first. g_log is global and outlives a test, so SetUp
 * clears it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/play/heroine/CTovLure.h"
#include "tests/game/enemy/EnemyTestWorld.h"
#include "tests/game/enemy/KindTestField.h"

namespace {

using qx::tools::ColBuilder;

constexpr float kWalkSpeed = 0.05f;
constexpr float kGravity = 0.01f;
constexpr float kLookAhead = 0.3f;

// What the test walker saw on its last frame.
struct WalkerLog {
    // Grows by one entry for each moveWalker call since SetUp, so a test can check all frames and
    // not only the last.
    std::vector<uint16_t> contacts;
    int32_t ledgeTurns = 0;
    int32_t wallTurns = 0;
};
WalkerLog g_log;

// Walks its floor, turning at walls and before ledges.
void moveWalker(CTovEnemy* e)
{
    // The horizontal speed is set anew from the facing, so a turn made below takes effect on the
    // next frame. Gravity instead adds to whatever velocity.y still holds.
    e->velocity.x = e->facingLeft() ? -kWalkSpeed : kWalkSpeed;
    e->velocity.y -= kGravity;
    TovEnemyMoveResult result;
    const uint16_t contact = e->moveWithCollision(&result, e->fieldPolygon, TovColRay::kFieldWalls, 0.0f);
    g_log.contacts.push_back(contact);
    // The bit to test is the opposite of the facing: a walker going right looks for kWallLeft.
    const uint16_t wallAhead = e->facingLeft() ? TovEnemyMoveResult::kWallRight : TovEnemyMoveResult::kWallLeft;
    if (contact & wallAhead) {
        ++g_log.wallTurns;
        // The flip is an XOR, so two in one frame would cancel out. The else keeps it to one turn
        // a frame, with the wall taking precedence over the ledge.
        e->flags ^= CTovEnemy::kFacingLeft;
    } else if (e->probeGround(kLookAhead, result, e->flags & CTovEnemy::kFacingLeft)) {
        ++g_log.ledgeTurns;
        e->flags ^= CTovEnemy::kFacingLeft;
    }
    // Comes last so that the matrix takes both the moved position and the facing after a turn.
    e->updateTransform(e->modelMatrix, e->flags & CTovEnemy::kFacingLeft, e->position.x, e->position.y, 0.0f);
}

// A floor from x -10 to 10 with its top at 0 and a wall block on it from
// x 6 to 8; the floor's left end is a ledge.
class CTovEnemyMotionTest : public EnemyTestWorld {
protected:
    void SetUp() override
    {
        EnemyTestWorld::SetUp();
        g_log = {};
        ColBuilder col;
        col.bounds = {-100.0f, kBottom, 100.0f, 100.0f};
        ColBuilder::Section section;
        // Both shapes list their corners clockwise from the top left, with y pointing up.
        section.shapes.push_back({{{-10.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, -5.0f}, {-10.0f, -5.0f}}, 0, 0xFFFFFFFFu});
        section.shapes.push_back({{{6.0f, 5.0f}, {8.0f, 5.0f}, {8.0f, 0.0f}, {6.0f, 0.0f}}, 0, 0xFFFFFFFFu});
        col.sections.push_back(section);
        // Held in a member, so the bytes handed to parse outlive SetUp.
        m_col = col.write();
        ASSERT_TRUE(m_field->hitMap().parse(m_col.data(), m_col.size()));
        m_kind.id = 40;
        m_kind.fieldPolygon = kindtest::standingOutline(0.25f, 0.5f);
        // Centre offset, then half sizes: the box spans x -0.25 to 0.25 and y 0 to 0.5, the same
        // area as the field outline.
        m_kind.stdCollPar = {0.0f, 0.25f, 0.25f, 0.25f};
        m_kind.lureCollPar = {0.0f, 0.25f, 0.25f, 0.25f};
        m_kind.procMove = moveWalker;
    }

    // The lifetime of -1 means no end, so a walker lasts through the 600 frames of the longest
    // run.
    CTovEnemy& walker(float x, float y, uint16_t flags = 0) { return spawn(m_kind, x, y, -1, flags); }

    CTovEnemyResource m_kind;
};

TEST_F(CTovEnemyMotionTest, TheWalkerTurnsAtTheWallAndBeforeTheLedge)
{
    CTovEnemy& e = walker(0.0f, 0.001f);
    // At 0.05 a frame the right side of the outline, 0.25 out, meets the wall after about 115
    // frames at x 5.75. The other 85 frames lead back to about 1.5, far from the ledge.
    for (int32_t frame = 0; frame < 200; ++frame)
        e.update();
    // Right to the wall at 6 and back.
    EXPECT_EQ(g_log.wallTurns, 1);
    EXPECT_EQ(g_log.ledgeTurns, 0);
    EXPECT_TRUE(e.facingLeft());
    EXPECT_TRUE(e.flags & CTovEnemy::kOnGround);
    EXPECT_NEAR(e.position.y, 0.0f, 0.01f);
    // From about 1.5 the ledge takes some 225 frames. The rest is too short to reach the wall
    // again, so one ledge turn is expected.
    for (int32_t frame = 0; frame < 400; ++frame)
        e.update();
    EXPECT_EQ(g_log.ledgeTurns, 1);
    EXPECT_GT(e.position.x, -10.0f);
    EXPECT_LT(e.position.x, 5.75f);
    for (const uint16_t contact : g_log.contacts)
        EXPECT_FALSE(contact & TovEnemyMoveResult::kRefused);
}

TEST_F(CTovEnemyMotionTest, ProbeGroundNeedsPlainGroundAndFindsTheLedgeAhead)
{
    CTovEnemy& e = walker(9.0f, 0.001f);
    // A single step of gravity carries the feet from 0.001 to -0.009, just enough to touch the
    // floor.
    e.velocity = {0.0f, -kGravity};
    TovEnemyMoveResult result;
    ASSERT_EQ(e.moveWithCollision(&result, e.fieldPolygon, TovColRay::kFieldWalls, 0.0f),
              TovEnemyMoveResult::kGround);
    struct Case {
        float distance;
        uint16_t facing;
        bool ledge;
    };
    // The floor runs from -10 to 10; the wall block is a shape of its own.
    for (const Case& c : {Case{0.5f, 0, false}, Case{1.5f, 0, true}, Case{18.5f, 1, false}, Case{19.5f, 1, true}}) {
        // From x 9 the probes land at 9.5 and 10.5 going right, and at -9.5 and -10.5 going left,
        // one on either side of each floor end.
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(e.probeGround(c.distance, result, c.facing), c.ledge);
    }
    for (const uint16_t flags : {uint16_t(0), uint16_t(TovEnemyMoveResult::kGround | TovEnemyMoveResult::kWallLeft),
                                 uint16_t(TovEnemyMoveResult::kGround | TovEnemyMoveResult::kWallRight)}) {
        TovEnemyMoveResult other = result;
        other.flags = flags;
        EXPECT_FALSE(e.probeGround(0.5f, other, 0));
    }
}

TEST_F(CTovEnemyMotionTest, AStillMoveSweepsOnceAndKeepsTheGround)
{
    // Starts 0.0005 below the floor's top, so there is contact although the velocity is zero.
    CTovEnemy& e = walker(0.0f, -0.0005f);
    e.velocity = {0.0f, 0.0f};
    e.flags |= CTovEnemy::kOnGround;
    TovEnemyMoveResult result;
    const uint16_t flags = e.moveWithCollision(&result, e.fieldPolygon, TovColRay::kFieldWalls, 0.0f);
    EXPECT_EQ(flags, TovEnemyMoveResult::kGround);
    EXPECT_TRUE(e.flags & CTovEnemy::kOnGround);
    EXPECT_FLOAT_EQ(e.groundNormal.y, 1.0f);
    EXPECT_NEAR(e.position.y, 0.0f, 0.002f);
}

TEST_F(CTovEnemyMotionTest, AMovePastTheGiveUpRadiusIsRefused)
{
    // Sunk deep into the wall block's side: the way out is farther than the
    // outline's half diagonal and the speed allow.
    CTovEnemy& e = walker(6.2f, 1.0f);
    // The outline is 0.5 by 0.5 and reaches to x 6.45, so the way out to the left is 0.45. Half
    // the diagonal plus the speed gives only about 0.354 + 0.01.
    e.velocity = {0.01f, 0.0f};
    TovEnemyMoveResult result;
    const uint16_t flags = e.moveWithCollision(&result, e.fieldPolygon, TovColRay::kFieldWalls, 0.0f);
    EXPECT_EQ(flags & TovEnemyMoveResult::kRefused, TovEnemyMoveResult::kRefused);
    // A refused move leaves position and velocity as they were, and the result reports the old
    // place.
    EXPECT_FLOAT_EQ(e.position.x, 6.2f);
    EXPECT_FLOAT_EQ(e.position.y, 1.0f);
    EXPECT_FLOAT_EQ(e.velocity.x, 0.01f);
    EXPECT_FLOAT_EQ(result.x, 6.2f);
}

TEST_F(CTovEnemyMotionTest, ASlowMoveOutOfAShallowOverlapIsNotRefused)
{
    // Sunk a little into the floor, moving slowly up and out.
    CTovEnemy& e = walker(0.0f, -0.02f);
    e.velocity = {0.0f, 0.005f};
    // The result is optional: a caller that needs only the flags passes null.
    const uint16_t flags = e.moveWithCollision(nullptr, e.fieldPolygon, TovColRay::kFieldWalls, 0.0f);
    EXPECT_FALSE(flags & TovEnemyMoveResult::kRefused);
    EXPECT_GT(e.position.y, -0.02f);
}

TEST_F(CTovEnemyMotionTest, BrakeRelaxAndDownCount)
{
    CTovEnemy& e = walker(0.0f, 0.001f);
    struct Brake {
        float vx, factor, deceleration, expected;
    };
    // The factor applies before the deceleration: 1.0 * 0.5 - 0.1 = 0.4. A speed smaller than the
    // deceleration stops at zero and does not reverse.
    for (const Brake& b : {Brake{1.0f, 0.5f, 0.1f, 0.4f}, Brake{-1.0f, 0.5f, 0.1f, -0.4f},
                           Brake{0.05f, 1.0f, 0.1f, 0.0f}, Brake{-0.05f, 1.0f, 0.1f, 0.0f}}) {
        e.velocity.x = b.vx;
        e.brakeX(b.factor, b.deceleration);
        EXPECT_FLOAT_EQ(e.velocity.x, b.expected);
    }

    e.hookOffset = {1.0f, 0.0f};
    e.hookSlack = 2.0f;
    e.relaxHook();
    EXPECT_FLOAT_EQ(e.hookOffset.x, 1.0f) << "no line, no relaxing";
    CTovLure line;
    e.lureHolder = &line;
    e.relaxHook();
    EXPECT_FLOAT_EQ(e.hookOffset.x, 0.94f);
    // Only the slack above 0.5 shrinks: 1.5 becomes 1.43, which gives 1.93 in total.
    EXPECT_FLOAT_EQ(e.hookSlack, 1.5f * 0.98f - 0.04f + 0.5f);
    // This offset is about 0.141 long. Easing would leave about 0.099, yet zero is expected, so a
    // short offset is dropped at once.
    e.hookOffset = {0.1f, 0.1f};
    e.hookSlack = 0.5f;
    e.relaxHook();
    EXPECT_FLOAT_EQ(e.hookOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(e.hookSlack, 0.5f);
    // The line is a local of this test, so the enemy must not keep a pointer to it.
    e.lureHolder = nullptr;

    e.state = 2;
    e.hp = 1.0f;
    // The call that brings the state from 1 to 0 is the one that returns true and refills hp. At 0
    // a further call does nothing.
    EXPECT_FALSE(e.tickDownState());
    EXPECT_EQ(e.state, 1);
    EXPECT_TRUE(e.tickDownState());
    EXPECT_EQ(e.state, 0);
    EXPECT_FLOAT_EQ(e.hp, e.hpInit);
    EXPECT_FALSE(e.tickDownState());
}

TEST_F(CTovEnemyMotionTest, LookForPlayerSeesHerPastNoWall)
{
    CTovEnemy& e = walker(0.0f, 0.001f);
    const float kNoAngle = -2.0f * std::numbers::pi_v<float>;
    float angle = 0.0f;
    m_manager.player = nullptr;
    EXPECT_FALSE(e.lookForPlayer(20.0f, &angle));
    EXPECT_FLOAT_EQ(angle, kNoAngle);
    EXPECT_FLOAT_EQ(e.distanceSqToPlayer(), -1.0f);
    m_manager.player = &m_player;

    m_player.x = 3.0f;
    m_player.y = 0.5f;
    EXPECT_TRUE(e.lookForPlayer(20.0f, &angle));
    // The arguments are x first, then y, so angle 0 points straight up and a quarter turn points
    // right.
    EXPECT_FLOAT_EQ(angle, std::atan2(3.0f, 0.5f - e.bodyBox.y));
    EXPECT_FALSE(e.lookForPlayer(2.0f, &angle));
    EXPECT_FLOAT_EQ(angle, kNoAngle);

    // Behind the wall block.
    m_player.x = 9.0f;
    EXPECT_FALSE(e.lookForPlayer(20.0f, &angle));
    // False has two forms: out of range gives kNoAngle, while a blocked view still reports the
    // angle to her.
    EXPECT_FLOAT_EQ(angle, std::atan2(9.0f, 0.5f - e.bodyBox.y));
    TovColHit hit;
    EXPECT_TRUE(e.castRay(10.0f, std::numbers::pi_v<float> / 2.0f, &hit));
    EXPECT_NEAR(hit.posX, 6.0f, 0.01f);
    EXPECT_FALSE(e.castRay(10.0f, 0.0f, nullptr));
}

TEST_F(CTovEnemyMotionTest, MaskBitsSegmentsAndArmour)
{
    CTovEnemy& e = walker(0.0f, 0.001f);
    e.setMaskBit(63);
    e.setMaskBit(64);
    EXPECT_TRUE(e.testMaskBit(63));
    EXPECT_FALSE(e.testMaskBit(64));
    // Bit 64 is ignored and does not wrap round to bit 0.
    EXPECT_EQ(e.flagMask, uint64_t(1) << 63);

    const float segment[4] = {0.0f, 0.0f, 2.0f, 0.0f};
    EXPECT_TRUE(CTovEnemy::segmentsCross(segment, 1.0f, -1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(CTovEnemy::segmentsCross(segment, 1.0f, 0.0f, 1.0f, 1.0f)) << "touching counts";
    EXPECT_FALSE(CTovEnemy::segmentsCross(segment, 3.0f, -1.0f, 3.0f, 1.0f));
    const float rect[4] = {0.0f, 0.0f, 2.0f, 2.0f};
    EXPECT_TRUE(CTovEnemy::segmentHitsBox(rect, -1.0f, 1.0f, 1.0f, 1.0f));
    // This segment crosses no edge of the box, so an edge test alone would miss it.
    EXPECT_TRUE(CTovEnemy::segmentHitsBox(rect, 0.5f, 0.5f, 1.5f, 1.5f)) << "inside";
    EXPECT_FALSE(CTovEnemy::segmentHitsBox(rect, 3.0f, 0.0f, 3.0f, 2.0f));

    EXPECT_FALSE(e.isArmouredKind());
    // The enemy reads the id through its kind, so a change after the spawn shows at once.
    m_kind.id = 253;
    EXPECT_TRUE(e.isArmouredKind());
}

TEST_F(CTovEnemyMotionTest, TheFieldOutlineTurnsAndMirrorsWithTheBody)
{
    // Makes the bounds lopsided, so that mirroring -0.5 to 0.25 gives a different range, -0.25 to
    // 0.5.
    m_kind.fieldPolygon.minX = -0.5f;
    CTovEnemy& e = walker(0.0f, 0.001f, CTovEnemy::kFacingLeft);
    e.updateBoxes(0, 0);
    EXPECT_FLOAT_EQ(e.fieldPolygon.minX, -0.25f);
    EXPECT_FLOAT_EQ(e.fieldPolygon.maxX, 0.5f);
    EXPECT_FLOAT_EQ(e.fieldPolygon.vertices[0].x, 0.25f);

    e.flags &= ~CTovEnemy::kFacingLeft;
    e.setRotation(std::numbers::pi_v<float> / 2.0f);
    e.updateBoxes(1, 2);
    // A quarter turn maps local y to world x and local x to negative world y, so y 0 to 0.5
    // becomes x 0 to 0.5.
    EXPECT_NEAR(e.fieldPolygon.minX, 0.0f, 1e-6f);
    EXPECT_NEAR(e.fieldPolygon.maxX, 0.5f, 1e-6f);
    EXPECT_NEAR(e.fieldPolygon.minY, -0.25f, 1e-6f);
    EXPECT_NEAR(e.fieldPolygon.maxY, 0.5f, 1e-6f);
    EXPECT_EQ(e.transformDirty, 0);
    // The half widths add up to 0.25 + 0.25 = 0.5, and boxes that just touch count as a hit.
    EXPECT_TRUE(e.hitTestBox({e.bodyBox.x + 0.5f, e.bodyBox.y, 0.25f, 0.1f}));
    EXPECT_FALSE(e.hitTestBox({e.bodyBox.x + 0.6f, e.bodyBox.y, 0.25f, 0.1f}));
}

} // namespace
