/*
 * Runs three sample modes frame by frame and checks their step numbers, texts, fade and camera. A
 * test makes and enters its mode, feeds button masks to step or press, and calls exit at the end.
 * Step 100 is where input is taken, and a step result of 1 means the mode has finished.
 */
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_001.h"
#include "game/debug/LGameMode_test_morin.h"
#include "game/debug/LGameMode_test_ruvel.h"
#include "game/screens/LSubMode_opx3_buttonSetting.h"
#include "tests/game/debug/DebugModeFixture.h"

namespace {

using qx::test::DebugModeFixture;

class SampleScreensTest : public DebugModeFixture {};

TEST_F(SampleScreensTest, EmptyScreenLeavesOnEitherButtonWithoutAFade)
{
    for (uint32_t button : {0x2u, 0x4u}) {
        SCOPED_TRACE(button);
        std::unique_ptr<LGameMode_test_001> mode = make<LGameMode_test_001>(kGameModeTest001);
        mode->enter();
        EXPECT_TRUE(app->fade().isCovered());
        reachMain(*mode);
        step(*mode, 0x1);
        EXPECT_EQ(mode->step(), 100) << "other buttons do nothing";
        step(*mode, button);
        EXPECT_EQ(mode->step(), 1000);
        for (int32_t i = 0; i < 40; ++i)
            step(*mode, 0);
        EXPECT_FALSE(app->fade().isFading());
        EXPECT_FALSE(app->fade().isCovered()) << "no fade-out on the way back";
        mode->exit();
    }
}

TEST_F(SampleScreensTest, FontSampleWaitsFourStepsThenLeavesOnStart)
{
    std::unique_ptr<LGameMode_test_ruvel> mode = make<LGameMode_test_ruvel>(kGameModeTestRuvel);
    mode->enter();
    EXPECT_EQ(mode->text(0)->text().substr(0, 9), u"これはサンプルです");
    // Three idle steps count 1, 2, 3 and the fourth jumps to 100, so the A press has to come after
    // them.
    for (int32_t expected : {1, 2, 3, 100}) {
        step(*mode, 0);
        EXPECT_EQ(mode->step(), expected);
    }
    press(*mode, 0x1);
    EXPECT_EQ(mode->step(), 100);
    ASSERT_EQ(app->modes().subModeCount(), 1);
    EXPECT_NE(dynamic_cast<LSubMode_opx3_buttonSetting*>(app->modes().topMode()), nullptr) << "A opens the button settings";
    // The flag is the sub mode's request to close; the stack's update carries it out and the count
    // returns to 0.
    app->modes().topMode()->exitRequested = 1;
    app->modes().updateTopSubMode();
    EXPECT_EQ(app->modes().subModeCount(), 0);
    step(*mode, 0x800);
    EXPECT_EQ(mode->step(), 1000);
    EXPECT_EQ(step(*mode, 0), 1);
    mode->exit();
}

TEST_F(SampleScreensTest, BoneSampleMovesTheWorldCameraAndLeavesItMoved)
{
    RCameraNode* camera = GameApp::worldCamera();
    std::unique_ptr<LGameMode_test_morin> mode = make<LGameMode_test_morin>(kGameModeTestMorin);
    mode->enter();
    reachMain(*mode);
    EXPECT_EQ(camera->position, (RVector3{-1.5f, 0.5f, 5.0f}));
    EXPECT_EQ(camera->getTargetPoint(), (RVector3{0.0f, 0.0f, 0.0f}));
    mode->suspend();
    mode->resume();
    // The model is released in the step that takes the button; the loop then waits up to 40 steps
    // for the finish.
    step(*mode, 0x80000000u);
    EXPECT_EQ(mode->model(), nullptr);
    int32_t finished = 0;
    for (int32_t i = 0; i < 40 && !finished; ++i)
        finished = step(*mode, 0);
    EXPECT_EQ(finished, 1);
    mode->exit();
    // The world camera is shared and outlives the mode, and exit does not put it back.
    EXPECT_EQ(camera->position, (RVector3{-1.5f, 0.5f, 5.0f}));
}

}
