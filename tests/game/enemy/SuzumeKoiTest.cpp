/*
 * Runs the move routines of two enemy kinds frame by frame and checks the state they leave in the
 * enemy: birds that fly, choose a perch and land, and koi that wait and then leap. Perches and
 * leap points are object records of a small collision field, so a test lays out the field first,
 * then spawns its enemies and calls the routine directly. Birds that must notice each other are
 * linked into the manager's active list by hand, and that list is emptied between cases so earlier
 * birds hold no perch.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/enemy/kinds/SuzumeKoi.h"
#include "game/play/TovMathUtil.h"
#include "tests/game/enemy/EnemyTestWorld.h"
#include "tests/game/enemy/KindTestField.h"

namespace {

// The values of act that the tests set or expect; value 2 is not used here.
constexpr int16_t kPerched = 0;
constexpr int16_t kFlying = 1;
constexpr int16_t kLanding = 3;

class SuzumeKoiTest : public EnemyTestWorld {
protected:
    void SetUp() override
    {
        EnemyTestWorld::SetUp();
        TovMathUtil::seedPlayRandom();
        // Both bird kinds get the same two routines below, so where they behave differently the
        // cause is the id: 30 lands on perches, 31 does not.
        m_bird.id = 30;
        m_flyer.id = 31;
        m_koi.id = 40;
        for (CTovEnemyResource* kind : {&m_bird, &m_flyer}) {
            kind->procSetup = enemykinds::SetupSuzume;
            kind->procMove = enemykinds::MoveSuzume;
        }
        m_koi.procSetup = enemykinds::SetupKoi;
        m_koi.procMove = enemykinds::MoveKoi;
    }

    // The field (x from -100 to 100) with its object records.
    void field(const std::vector<qx::tools::ColBuilder::Object>& objects)
    {
        // The bytes live in a member, so they stay valid after this call even if the parsed map
        // points into them. A failed ASSERT in a helper leaves only the helper, so the test itself
        // would go on.
        m_map = kindtest::fieldMap(kBottom, -40.0f, objects);
        ASSERT_TRUE(m_field->hitMap().parse(m_map.data(), m_map.size()));
    }

    // 32 marks a record the birds land on; the koi's leap point further down uses 33.
    static qx::tools::ColBuilder::Object perch(float x, float y) { return {x, y, {}, 32, 0}; }

    // A bird of the kind in flight at (0, 5) facing right, about to decide.
    CTovEnemy& deciding(CTovEnemyResource& kind)
    {
        CTovEnemy& bird = spawn(kind, 0.0f, 5.0f);
        m_manager.linkEnemy(&bird);
        bird.act = kFlying;
        // With the counter at 1, the next call of the move routine runs it out and makes the
        // decision.
        bird.workS16 = 1;
        bird.velocity = {0.1f, 0.0f};
        return bird;
    }

    CTovEnemyResource m_bird;
    CTovEnemyResource m_flyer;
    CTovEnemyResource m_koi;
    std::vector<uint8_t> m_map;
};

TEST_F(SuzumeKoiTest, ABirdTakesTheNearestReachablePerchAhead)
{
    field({perch(3.0f, 5.0f),      // too close
           perch(4.5f, 2.0f),      // too steep a descent
           perch(8.0f, 5.0f),      // reachable, farther
           perch(6.0f, 4.0f),      // reachable, nearest
           perch(10.0f, 9.0f),     // too high
           perch(-6.0f, 4.0f),     // behind
           perch(6.0f, 4.0f)});    // the tie: the later record
    CTovEnemy& bird = deciding(m_bird);
    enemykinds::MoveSuzume(&bird);
    EXPECT_EQ(bird.act, kLanding);
    // Records 3 and 6 lie at the same spot, so only the index shows which of them won.
    EXPECT_EQ(bird.workWords[0], 6);
    // n = 120 frames: counter n - 1 and the per-frame changes.
    EXPECT_EQ(bird.workS16, 119);
    // Slowing evenly from 0.1 to 0 over 120 frames covers about 0.1 * 120 / 2 = 6, the distance to
    // the perch.
    EXPECT_NEAR(bird.workFloats8[0], -0.1f / 120.0f, 1e-7f);
}

TEST_F(SuzumeKoiTest, BirdsOfOneIdNeverShareAPerch)
{
    field({perch(8.0f, 5.0f), perch(6.0f, 4.0f)});
    // A perch is taken both while a bird sits on it and while one is still landing.
    for (const int16_t act : {kPerched, kLanding}) {
        SCOPED_TRACE(act);
        m_manager.activeList = nullptr;
        CTovEnemy& sitter = spawn(m_bird, 6.0f, 4.0f);
        m_manager.linkEnemy(&sitter);
        sitter.act = act;
        // Record 1 is the nearer perch, at x 6, so the deciding bird has to pass it over for
        // record 0 at x 8.
        sitter.workWords[0] = 1;
        CTovEnemy& bird = deciding(m_bird);
        enemykinds::MoveSuzume(&bird);
        EXPECT_EQ(bird.act, kLanding);
        EXPECT_EQ(bird.workWords[0], 0);
        // A bird of another id does not hold the perch.
        sitter.resource = &m_flyer;
        // The first bird still holds record 0, and record 1 is open again because its sitter now
        // has another id.
        CTovEnemy& other = deciding(m_bird);
        enemykinds::MoveSuzume(&other);
        EXPECT_EQ(other.workWords[0], 1);
    }
}

TEST_F(SuzumeKoiTest, ABirdFarBeyondAnEdgeReappearsAtTheOther)
{
    field({});
    CTovEnemy& bird = spawn(m_bird, -119.95f, 5.0f, -1, CTovEnemy::kFacingLeft);
    bird.act = kFlying;
    // A counter of 100 keeps the next decision away from this single step.
    bird.workS16 = 100;
    bird.workFloats8[0] = 0.1f;
    bird.velocity = {-0.1f, 0.0f};
    // The step of -0.1 leads from -119.95 to -120.05, more than 20 outside the field's edge at
    // -100, and the bird comes back at 120, as far outside the other edge.
    enemykinds::MoveSuzume(&bird);
    EXPECT_FLOAT_EQ(bird.position.x, 120.0f);
    CTovEnemy& flyer = spawn(m_flyer, -119.95f, 5.0f, -1, CTovEnemy::kFacingLeft);
    flyer.workS16 = 100;
    flyer.velocity = {-0.1f, 0.0f};
    enemykinds::MoveSuzume(&flyer);
    EXPECT_LT(flyer.position.x, -120.0f);
}

TEST_F(SuzumeKoiTest, WhoNeverLands)
{
    // Id 31 among perches, and any bird in a field without them.
    const struct {
        bool perches;
        bool flyer;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flyer);
        std::vector<qx::tools::ColBuilder::Object> perches;
        if (c.perches) {
            // A perch every 4 units from -80 to 80, so that a lack of perches cannot be why id 31
            // stays in the air.
            for (int32_t i = -20; i <= 20; ++i)
                perches.push_back(perch(float(i) * 4.0f, 5.0f));
        }
        field(perches);
        m_manager.activeList = nullptr;
        CTovEnemy& bird = spawn(c.flyer ? m_flyer : m_bird, 0.0f, 5.0f);
        m_manager.linkEnemy(&bird);
        std::set<int16_t> acts;
        for (int32_t frame = 0; frame < 5000; ++frame) {
            enemykinds::MoveSuzume(&bird);
            acts.insert(bird.act);
        }
        EXPECT_EQ(acts.count(kLanding), 0u);
        EXPECT_EQ(acts.count(kFlying), 1u);
        if (c.flyer) {
            EXPECT_EQ(acts, std::set<int16_t>{kFlying});
        }
    }
}

TEST_F(SuzumeKoiTest, KoiWaitsByItsSetupValueAndNeedsLeapPoints)
{
    field({});
    // With setup value 0 each new wait lies in 60 to 62, with -1 in 60 to 657. The longest one
    // seen must reach 61 or 550, which shows that the waits vary and use most of their range.
    const struct {
        int32_t setupArg;
        int16_t longest;
        // The longest wait a long run reaches at least.
        int16_t reached;
    } cases[] = {{0, 62, 61}, {-1, 657, 550}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setupArg);
        CTovEnemy& koi = spawn(m_koi, 0.0f, 0.0f, -1, 0, c.setupArg);
        int16_t longest = 0;
        for (int32_t frame = 0; frame < 20000; ++frame) {
            const int16_t before = koi.workS16;
            enemykinds::MoveKoi(&koi);
            // The counter runs down between waits, so a rise over one call means a new wait was
            // just set.
            if (koi.workS16 > before) {
                EXPECT_GE(koi.workS16, 60);
                EXPECT_LE(koi.workS16, c.longest);
                longest = std::max(longest, koi.workS16);
            }
            ASSERT_EQ(koi.modelIndex, -1) << "no leap point, no leap";
        }
        EXPECT_GE(longest, c.reached);
    }
    field({{3.0f, 0.0f, {}, 33, 0}});
    CTovEnemy& koi = spawn(m_koi, 0.0f, 0.0f, -1, 0, 0);
    int32_t frame = 0;
    // A model index of 0 marks the leap. The frame limit makes a koi that never leaps fail the
    // check below instead of hanging the test.
    while (koi.modelIndex != 0 && frame < 5000) {
        enemykinds::MoveKoi(&koi);
        ++frame;
    }
    EXPECT_EQ(koi.modelIndex, 0);
    EXPECT_FLOAT_EQ(koi.position.x, 3.0f);
}

} // namespace
