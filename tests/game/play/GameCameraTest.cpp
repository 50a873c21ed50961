/*
 * Drives the play camera step by step and checks the point it looks at, its own position, the
 * shake, the zoom and the look offset. follow() takes the heroine's position, clamps the target to
 * the field bounds if a map is given, and lets the position trail behind; updateShake() and
 * updateLook() advance their own state by a step per call. The camera keeps that state between
 * calls, so a test that loops over cases has to bring it back to a known start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/RInputManager.h"
#include "engine/scene/RCameraNode.h"
#include "game/app/SystemSaveData.h"
#include "game/play/GameCamera.h"
#include "game/play/TovMathUtil.h"
#include "game/play/collision/CTovFieldCol.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScriptedInput.h"
#include "tools/col/ColBuilder.h"

namespace {

// A hit map of one small block whose field bounds are given.
struct BoundedMap {
    // Bounds come from the builder and not from the block, so a test can pick them freely. Check
    // parsed before using col, since a constructor cannot hold an ASSERT.
    BoundedMap(float left, float bottom, float right, float top)
    {
        qx::tools::ColBuilder builder;
        builder.bounds = {left, bottom, right, top};
        qx::tools::ColBuilder::Section ground;
        ground.shapes.push_back({{{-1, 0}, {1, 0}, {1, -1}, {-1, -1}}, 0x0000, 0xFFFFFFFFu});
        builder.sections.push_back(ground);
        const std::vector<uint8_t> file = builder.write();
        parsed = col.parse(file.data(), file.size());
    }
    CTovFieldCol col;
    bool parsed = false;
};

class GameCameraTest : public ::testing::Test {
protected:
    rs_ptr<RCameraNode> m_node = new RCameraNode();
    rs_ptr<GameCamera> m_camera = new GameCamera(m_node);
};

TEST_F(GameCameraTest, TheCameraLagsAtMostFourBehindAndSnapsClose)
{
    struct Case {
        float ahead;
        float behindAfter;
    };
    // From 10 behind, the lag is cut to 4. From 2, the gap loses 0.01 and then one percent,
    // leaving 1.9701. A gap of 0.005 is under that 0.01 and closes at once.
    for (const Case c : {Case{10.0f, 4.0f}, Case{2.0f, (2.0f - 0.01f) * 0.99f}, Case{0.005f, 0.0f}}) {
        // Setting up the projection puts the camera back at its start; otherwise the second case
        // would begin at x 6, where the first left it.
        m_camera->setupProjection(33.0f, 0.34906584f, 1.0f, 2500.0f, 0.1736482f);
        m_camera->follow({c.ahead, 0.0f, 0.0f}, 0, nullptr);
        EXPECT_NEAR(c.ahead - m_camera->position().x, c.behindAfter, 1e-5f) << c.ahead;
        EXPECT_FLOAT_EQ(m_camera->position().z, 33.0f);
        EXPECT_EQ(m_node->position, m_camera->position());
        // The target point reaches her at once; the lag applies to the position alone.
        EXPECT_EQ(m_node->getTargetPoint(), RVector3(c.ahead, 0.0f, 0.0f));
    }
}

TEST_F(GameCameraTest, TheTargetStaysInTheFieldBoundsTheMinimumFirst)
{
    // Half the visible height at distance 33 is about 5.73 and half the width about 9.55, so the
    // target stays that far inside the bounds: with a left bound of -100 it stops near x -90.45.
    // In the field from 0 to 4 the left bound gives 9.55 and the right one, applied after it,
    // pulls that to -5.55.
    const float h = 0.1736482f * 33.0f;
    const float w = h * 1.6666666f;
    struct Case {
        float left, right;
        RVector3 heroine;
        float x, y;
    };
    const Case cases[] = {
        {-100.0f, 100.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
        {-100.0f, 100.0f, {-99.0f, -99.0f, 0.0f}, -100.0f + w, -100.0f + h},
        {-100.0f, 100.0f, {99.0f, 99.0f, 0.0f}, 100.0f - w, 100.0f - h},
        // Narrower than twice the half width: the right bound wins.
        {0.0f, 4.0f, {-50.0f, 0.0f, 0.0f}, 4.0f - w, 0.0f},
    };
    for (const Case& c : cases) {
        BoundedMap map(c.left, -100.0f, c.right, 100.0f);
        ASSERT_TRUE(map.parsed);
        m_camera->setupProjection(33.0f, 0.34906584f, 1.0f, 2500.0f, 0.1736482f);
        m_camera->follow(c.heroine, 0, &map.col);
        EXPECT_NEAR(m_node->getTargetPoint().x, c.x, 1e-4f) << c.heroine.x;
        EXPECT_NEAR(m_node->getTargetPoint().y, c.y, 1e-4f) << c.heroine.y;
    }
    // Without a map nothing is clamped.
    m_camera->follow({-500.0f, 0.0f, 0.0f}, 0, nullptr);
    EXPECT_EQ(m_node->getTargetPoint().x, -500.0f);
}

TEST_F(GameCameraTest, AShakeRisesOverItsFirstThirdAndFallsOverTheRest)
{
    struct Case {
        int32_t total, left;
        float e;
    };
    // With 30 steps the rise takes 10: at 25 left, 5 of 10 are done and give 0.5, and at 10 left
    // half of the 20 falling steps remain. Totals of 2 and 1 are too short for a rise and stay at
    // full strength until nothing is left.
    const Case cases[] = {{30, 30, 0.0f}, {30, 25, 0.5f}, {30, 20, 1.0f}, {30, 10, 0.5f}, {30, 0, 0.0f},
                          {2, 2, 1.0f},   {2, 1, 1.0f},   {1, 1, 1.0f},   {2, 0, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GameCamera::shakeEnvelope(c.total, c.left), c.e) << c.total << " " << c.left;

    // A fixed seed gives the shake the same offsets on each run.
    TovMathUtil::seedPlayRandom();
    ASSERT_EQ(m_camera->requestShake(1, 30, 1.0f), 1);
    m_camera->updateShake();
    // The first update still has 30 steps left, where the envelope is 0. The loop runs from 29
    // left down to 1, and the update after it reaches 0, so the shake takes 31 updates.
    EXPECT_EQ(m_camera->shakeOffset(), RVector3());
    for (int32_t step = 1; step < 30; ++step) {
        m_camera->updateShake();
        EXPECT_LE(std::fabs(m_camera->shakeOffset().x), 1.0f);
    }
    EXPECT_NE(m_camera->shakeOffset(), RVector3());
    m_camera->updateShake();
    EXPECT_EQ(m_camera->shakeOffset(), RVector3());
    for (int32_t kind : {4, 7, -1})
        EXPECT_EQ(m_camera->requestShake(kind, 30, 1.0f), 0) << kind;
}

TEST_F(GameCameraTest, AZoomEasesByThreePointTwoPercentOfTheGap)
{
    ASSERT_EQ(m_camera->requestShake(3, 0, 1.5f), 1);
    // Kind 3 zooms by a factor: 33 times 1.5 is 49.5. The first step adds 0.032 of the gap of
    // 16.5, which makes 33.528.
    EXPECT_FLOAT_EQ(m_camera->targetDistance(), 49.5f);
    float distance = 33.0f;
    for (int32_t step = 0; step < 5; ++step) {
        m_camera->updateShake();
        distance += (49.5f - distance) * 0.032f;
        EXPECT_FLOAT_EQ(m_camera->distance(), distance) << step;
    }
    // The eased distance reaches the position when follow() runs, as its z.
    m_camera->follow({}, 0, nullptr);
    EXPECT_FLOAT_EQ(m_camera->position().z, distance);
}

TEST_F(GameCameraTest, TheLedgeBlendRunsFiftyStepsAfterTheClimb)
{
    m_camera->follow({10.0f, 0.0f, 0.0f}, GameCamera::kLedgeClimbFlag, nullptr);
    EXPECT_TRUE(m_camera->isLedgeBlendActive());
    // While climbing, the target goes just a fifth of the way to her, 2 of 10.
    EXPECT_NEAR(m_node->getTargetPoint().x, 2.0f, 1e-5f);
    // The blend outlives the flag: after 49 steps without it the blend is still active, the 50th
    // ends it, and the follow after that aims straight at her.
    for (int32_t step = 0; step < 49; ++step)
        m_camera->follow({10.0f, 0.0f, 0.0f}, 0, nullptr);
    EXPECT_TRUE(m_camera->isLedgeBlendActive());
    m_camera->follow({10.0f, 0.0f, 0.0f}, 0, nullptr);
    EXPECT_FALSE(m_camera->isLedgeBlendActive());
    m_camera->follow({10.0f, 0.0f, 0.0f}, 0, nullptr);
    EXPECT_FLOAT_EQ(m_node->getTargetPoint().x, 10.0f);
}

class GameCameraLookTest : public GameCameraTest {
protected:
    void SetUp() override
    {
        // The key settings are static, so they are reset before and after to keep them from
        // leaking into other tests.
        SystemSaveData::reset();
        for (int32_t word = 8; word < 12; ++word)
            SystemSaveData::setKeyConfig(word, int32_t(0x100u << (word - 8)));
        m_input.registerPlayer(0, &m_player);
    }
    void TearDown() override { SystemSaveData::reset(); }

    void hold(uint32_t word, int32_t steps)
    {
        // Words 8 to 11 press the bits 0x100 to 0x800 that SetUp() bound to them, and 12 or more
        // releases the buttons. A word below 8 would wrap the shift count, so do not pass one.
        m_player.buttons = word < 12 ? 0x100u << (word - 8) : 0;
        for (int32_t k = 0; k < steps; ++k) {
            // The input must be sampled first, or the look would act on the buttons of the step
            // before.
            m_input.sampleStep(true);
            m_camera->updateLook();
        }
    }

    RInputManager m_input;
    qx::test::ScriptedInput m_player;
};

TEST_F(GameCameraLookTest, OffsetsStopPastTwoAndDecayOnRelease)
{
    struct Case {
        uint32_t word;
        float RVector3::*axis;
        float sign;
    };
    for (const Case c : {Case{11, &RVector3::x, 1.0f}, Case{9, &RVector3::y, -1.0f}, Case{10, &RVector3::x, -1.0f},
                         Case{8, &RVector3::y, 1.0f}}) {
        SCOPED_TRACE(c.word);
        hold(c.word, 40);
        // The sign turns the offset positive in the four directions, so one pair of limits fits
        // them.
        const float held = m_camera->lookOffset().*c.axis * c.sign;
        // The offset grows until it has passed 2, so it may overshoot by one step, to about 2.1.
        EXPECT_GT(held, 2.0f);
        EXPECT_LT(held, 2.1f + 1e-4f);
        hold(99, 1);
        EXPECT_FLOAT_EQ(m_camera->lookOffset().*c.axis * c.sign, held * 0.9f);
        // Letting the offset run out also gives the next case its zero start.
        hold(99, 200);
        EXPECT_EQ(m_camera->lookOffset(), RVector3());
    }
}

class GameCameraTextureTest : public FsTestRoot {};

TEST_F(GameCameraTextureTest, FailedLoadsAreCachedToo)
{
    rs_ptr<GameCamera> camera = new GameCamera(new RCameraNode());
    EXPECT_FALSE(camera->getTexture(u"/spec_win/none.png"));
    // The path now exists, but the answer must stay what it was for the missing file.
    put("/spec_win/none.png", "not an image");
    EXPECT_FALSE(camera->getTexture(u"/spec_win/none.png"));
    EXPECT_FALSE(camera->verticalFog().sprite());
}

}
