/*
 * Drives the additive animation test mode through its loading, its buttons and its way back to the
 * debug title. SetUp puts a model and three animation sets into the data tree, and enterMode()
 * steps the mode without buttons until it reaches step 100, where it takes input. The tests then
 * feed it button bits one update at a time and end with exit().
 */
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_tel_anima_additive.h"
#include "tests/game/debug/DebugModeFixture.h"
#include "tests/game/debug/ModelFixtures.h"

namespace {

using qx::test::DebugModeFixture;

// The heroine's set with its body animations and the two extra sets.
class AdditiveAnimationTestModeTest : public DebugModeFixture {
protected:
    void SetUp() override
    {
        DebugModeFixture::SetUp();
        // Returning or failing inside the base SetUp does not stop this one, so it has to look for
        // itself before it uses the data tree.
        if (IsSkipped() || HasFatalFailure())
            return;
        const qx::test::ModelSetFiles files;
        const std::string folder = "/spec_win/Play/Play00/";
        put(folder + "unit_model_01.rxscene", files.scene(u"unit_model_01.rxmodel"));
        put(folder + "unit_model_01.rxmodel", files.model());
        put(folder + "unit_model_01.rxanima", files.animations({u"play_wait", u"play_run"}));
        put(folder + "unit_model_01_play_arm.rxanima", files.animations({u"arm_swing"}));
        // The order of these four names is the order in which slot 2 cycles.
        put(folder + "unit_model_01_play_arm_weapon.rxanima",
            files.animations({u"play_top", u"play_under", u"play_front", u"play_back"}));
    }

    std::unique_ptr<LGameMode_test_tel_anima_additive> enterMode()
    {
        std::unique_ptr<LGameMode_test_tel_anima_additive> mode =
            make<LGameMode_test_tel_anima_additive>(kGameModeTestTelAnimationAdd);
        mode->enter();
        // The limit of 40 keeps a mode that never reaches step 100 from hanging the test; the
        // caller checks what it got.
        for (int32_t i = 0; i < 40 && mode->step() != 100; ++i)
            step(*mode, 0);
        return mode;
    }
};

TEST_F(AdditiveAnimationTestModeTest, TheFirstTurningUpdateClampsThePivotAndTheSlotsAreWired)
{
    std::unique_ptr<LGameMode_test_tel_anima_additive> mode = enterMode();
    ASSERT_EQ(mode->step(), 100);
    ASSERT_TRUE(mode->additive());
    // The pivot starts far outside its range, and the limit is applied only by an update in the
    // main step.
    EXPECT_FLOAT_EQ(mode->pivot()->rotation.x, 10.0f);
    EXPECT_EQ(mode->additive()->adapter0.lock()->aliasName, u"play_run");
    EXPECT_EQ(mode->additive()->getAdapter1()->aliasName, u"arm_swing");
    EXPECT_EQ(mode->additive()->adapter2.lock()->aliasName, u"play_top");
    step(*mode, 0);
    // 1.3962634 is 80 degrees in radians.
    EXPECT_FLOAT_EQ(mode->pivot()->rotation.x, 1.3962634f) << "clamped without a turning key";
    // Sixty updates with a turning key held must not push the pivot past the limit.
    for (int32_t i = 0; i < 60; ++i)
        step(*mode, 0x400000);
    EXPECT_FLOAT_EQ(mode->pivot()->rotation.x, 1.3962634f);
    mode->exit();
    // Leaving the mode has to give the world its usual camera back.
    EXPECT_EQ(GameApp::world()->getCamera().get(), GameApp::worldCamera());
}

TEST_F(AdditiveAnimationTestModeTest, Slot2CyclesByNameAndEachAScrubsSlot0)
{
    std::unique_ptr<LGameMode_test_tel_anima_additive> mode = enterMode();
    ASSERT_TRUE(mode->additive());
    // The slot starts on play_top at index 0, so the fourth press wraps round to it.
    const char16_t* expected[] = {u"play_under", u"play_front", u"play_back", u"play_top"};
    for (const char16_t* name : expected) {
        press(*mode, 0x20);
        EXPECT_EQ(mode->additive()->adapter2.lock()->aliasName, name);
    }
    EXPECT_EQ(mode->slot2Index(), 0);
    // A has no key repeat: every press is one step of 1/24 s.
    for (int32_t i = 1; i <= 3; ++i) {
        // The first update is the press, the 40 that follow only hold the button, and the update
        // with 0 releases it so that the next round counts as a new press. Three rounds give 3/24,
        // or 0.125 s.
        step(*mode, 0x1);
        for (int32_t held = 0; held < 40; ++held)
            step(*mode, 0x1);
        EXPECT_NEAR(mode->slot0Time(), float(i) / 24.0f, 1e-6f);
        step(*mode, 0);
    }
    // At speed 0 the animation does not advance by itself, which leaves the presses as what moves
    // it.
    EXPECT_EQ(mode->additive()->adapter0.lock()->speed, 0.0f);
    mode->exit();
}

TEST_F(AdditiveAnimationTestModeTest, BLeavesForTheDebugTitle)
{
    std::unique_ptr<LGameMode_test_tel_anima_additive> mode = enterMode();
    step(*mode, 0x80000000u);
    // The mode goes through its leaving steps first; step() returns 1 once it is done, and the
    // next mode is read after that.
    int32_t finished = 0;
    for (int32_t i = 0; i < 40 && !finished; ++i)
        finished = step(*mode, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(app->modes().nextId(), kGameModeTitleDebug);
    mode->exit();
}

}
