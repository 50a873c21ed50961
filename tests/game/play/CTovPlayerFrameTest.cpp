/*
 * Checks the heroine's work in a frame beyond the lure's flight: action bits from buttons, oxygen
 * and water, blinking and the low-health warning, hovering, shooting, falling out, the arm pose
 * and the oxygen gauge. Many tests set her fields and call a single update method, so that the
 * rest of the frame cannot disturb the numbers; others run whole frames to show how the parts
 * join. Health and quest state come from m_play, which the tests change directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/RInputManager.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/scene/RRenderKey.h"
#include "game/app/SystemSaveData.h"
#include "tests/game/play/HeroineTest.h"
#include "engine/scene/RSprite.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/HeroineModelFixture.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ScriptedInput.h"

namespace {

using qx::test::floorMap;
using qx::test::kFeet;

class CTovPlayerFrameTest : public qx::test::HeroineTest {
protected:
    // Her in the air, well above the floor.
    void lift()
    {
        m_player->x = 0.0f;
        m_player->y = 10.0f;
        m_player->state &= ~CTovPlayer::kGround;
    }

    int32_t count(const std::vector<int32_t>& ids, int32_t id) const
    {
        return int32_t(std::count(ids.begin(), ids.end(), id));
    }
};

// The configured buttons (defaults, and the four diagonal casts on R, L2, R2,
// L3) and the device directions into action bits.
class CTovPlayerControlsTest : public CTovPlayerFrameTest {
protected:
    void SetUp() override
    {
        CTovPlayerFrameTest::SetUp();
        // The key settings are static and outlive a test, so they are reset before use and again
        // in TearDown.
        SystemSaveData::reset();
        SystemSaveData::setKeyConfig(3, int32_t(RInputButton::kR));
        SystemSaveData::setKeyConfig(4, int32_t(RInputButton::kL2));
        SystemSaveData::setKeyConfig(5, int32_t(RInputButton::kR2));
        SystemSaveData::setKeyConfig(6, int32_t(RInputButton::kL3));
        m_input.registerPlayer(0, &m_pad);
    }
    void TearDown() override
    {
        SystemSaveData::reset();
        CTovPlayerFrameTest::TearDown();
    }

    uint16_t controlsFor(uint32_t buttons)
    {
        m_pad.buttons = buttons;
        m_input.sampleStep(true);
        return m_player->updateControls();
    }

    RInputManager m_input;
    qx::test::ScriptedInput m_pad;
};

TEST_F(CTovPlayerControlsTest, ButtonsAndDirectionsGiveActionBits)
{
    using namespace RInputButton;
    // Opposite directions cancel, but casts are joined with OR: R gives 0x50 (up and left) and R2
    // gives 0x90 (down and left), together 0xd0. X sets all four cast bits.
    struct Case {
        uint32_t buttons;
        uint16_t bits;
    } cases[] = {
        {kLeft, 0x0001},
        {kRight | kUp, 0x0006},
        {kLeft | kRight, 0x0000},
        {kUp | kDown | kLeft, 0x0001},
        {kR, 0x0050},
        {kR | kL2, 0x0070},
        {kR2 | kL3, 0x00b0},
        {kR | kR2, 0x00d0},
        {kL2 | kL3, 0x00e0},
        {kR | kDown, 0x0058},
        {kX, 0x00f0},
        {kY, 0x0100},
        {kL, 0x0400},
        {kA | kStart, 0x0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(controlsFor(c.buttons), c.bits) << std::hex << c.buttons;
    // A word of 0 is no button.
    SystemSaveData::setKeyConfig(3, 0);
    EXPECT_EQ(controlsFor(kR), 0);
}

TEST_F(CTovPlayerControlsTest, AQuestWithEveryGoalDoneTakesTheControls)
{
    m_play.questRunning = 1;
    m_play.goalA = 1;
    m_play.goalB = -1;
    m_play.goalC = 1;
    EXPECT_EQ(controlsFor(RInputButton::kLeft), 0);
    m_play.goalB = 0;
    EXPECT_EQ(controlsFor(RInputButton::kLeft), CTovPlayer::kLeft);
}

TEST_F(CTovPlayerFrameTest, TheControlLevelLimitsTheActionBits)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    // Level 1 keeps left, right and 0x0100. Level 2 adds up and down (0x000c), level 3 adds the
    // four cast bits (0x00f0), and 0 sets no limit.
    struct Case {
        int16_t level;
        uint16_t kept;
    } cases[] = {{1, 0x0103}, {2, 0x010f}, {3, 0x01ff}, {0, 0xffff}};
    for (const Case& c : cases) {
        p.controlLevel = c.level;
        p.update(0xffff);
        EXPECT_EQ(p.actions, c.kept) << c.level;
    }
}

TEST_F(CTovPlayerFrameTest, OxygenRunsOutUnderWaterAndDrownsHer)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    // With both flags set she neither enters nor leaves the water, so each call costs one unit of
    // oxygen: 1200 to 1190.
    p.underWater = p.underWaterBefore = 1;
    for (int32_t i = 0; i < 10; ++i)
        p.updateOxygen();
    EXPECT_EQ(p.oxygen, 1190);
    p.setTimer(4, -1);
    for (int32_t i = 0; i < 10; ++i) {
        p.updateOxygen();
        // Timer 4 halves the cost by looking at walkFrames, which is advanced by hand here because
        // update() does not run; ten calls take 5.
        ++p.walkFrames;
    }
    EXPECT_EQ(p.oxygen, 1185);
    p.underWater = 0;
    p.updateOxygen();
    EXPECT_EQ(p.oxygen, 1200);

    p.clearTimers();
    p.underWater = 1;
    p.oxygen = 1;
    // With the oxygen gone each call takes 20 health: 50, 30, 10, then 0 and not -10. The drowning
    // reaction 0x2004 comes with the last one, when no health is left.
    m_play.gauges[0] = 50.0f;
    p.updateOxygen();
    EXPECT_EQ(p.oxygen, 0);
    EXPECT_FLOAT_EQ(m_play.gauges[0], 30.0f);
    p.updateOxygen();
    EXPECT_EQ(p.reactionCode, 0);
    p.updateOxygen();
    EXPECT_FLOAT_EQ(m_play.gauges[0], 0.0f);
    EXPECT_EQ(p.reactionCode, 0x2004);
}

TEST_F(CTovPlayerFrameTest, WaterLiftsHerAndSlowsAFastRun)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    // Being in water adds 0.003 upward; entering it adds another 0.015 and leaving it takes 0.015
    // away. Timer 5 cancels the lift. On dry land a speed over 0.08 loses 0.0006 a call but stops
    // at 0.08, so 0.0803 ends at 0.08 and not at 0.0797.
    struct Case {
        uint8_t now, before;
        int32_t timer;
        float speedX, wantX, wantY;
    } cases[] = {
        {1, 1, 0, 0.05f, 0.05f, 0.003f},     {1, 1, 5, 0.0f, 0.0f, 0.0f},     {1, 0, 0, 0.0f, 0.0f, 0.018f},
        {0, 1, 0, 0.0f, 0.0f, -0.015f},      {0, 0, 0, 0.1f, 0.0994f, 0.0f}, {0, 0, 0, -0.1f, -0.0994f, 0.0f},
        {0, 0, 0, 0.0803f, 0.08f, 0.0f},
    };
    for (const Case& c : cases) {
        p.clearTimers();
        if (c.timer)
            p.setTimer(c.timer, -1);
        p.underWater = c.now;
        p.underWaterBefore = c.before;
        p.speedX = c.speedX;
        p.speedY = 0.0f;
        p.updateOxygen();
        EXPECT_FLOAT_EQ(p.speedX, c.wantX) << c.speedX;
        EXPECT_NEAR(p.speedY, c.wantY, 1e-7f) << int(c.now) << int(c.before) << c.timer;
    }
}

TEST_F(CTovPlayerFrameTest, InvincibilityBlinksTheModel)
{
    qx::test::HeroineModelFixture::write(root(), 10);
    load(floorMap());
    CTovPlayer& p = *m_player;
    ASSERT_TRUE(p.model && p.model->root);
    const auto hidden = [&] { return (p.model->root->renderKey & RRenderKeyLayout::kHidden) != 0; };
    p.invincibility = 4;
    // Four calls bring the count from 4 to 0, and the model is hidden just on the first, which
    // leaves 3. It ends visible at 0.
    const bool want[] = {true, false, false, false};
    for (const bool w : want) {
        p.updateBlink();
        EXPECT_EQ(hidden(), w) << p.invincibility;
    }
    EXPECT_EQ(p.invincibility, 0);
    p.invincibility = 3;
    // While kHit is set the count stands still, so her invincible time is not used up during the
    // hit.
    p.state |= CTovPlayer::kHit;
    p.updateBlink();
    EXPECT_EQ(p.invincibility, 3);
}

TEST_F(CTovPlayerFrameTest, LowHpStartsTheWarningCycle)
{
    qx::test::RecordingSound sound(root());
    qx::test::HeroineModelFixture::write(root(), 10);
    load(floorMap());
    CTovPlayer& p = *m_player;
    m_play.gauges[0] = 1201.0f;
    p.updateBlink();
    EXPECT_EQ(count(sound.take(), 163), 0);
    EXPECT_EQ(p.model->root->blendColorMode, 0);
    m_play.gauges[0] = 1200.0f;
    p.updateBlink();
    EXPECT_EQ(count(sound.take(), 163), 1);
    EXPECT_EQ(p.model->root->blendColorMode, 2);
    // Red rises for 10 frames, fades over 60, rests 20, then the cycle
    // starts again with the sound.
    for (int32_t i = 0; i < 10; ++i)
        p.updateBlink();
    // The call that started the cycle is followed by 10 here, 30 that bring the fade halfway to
    // 0.5, and 50 for the rest of the fade and the pause, 90 in all; the next call begins anew.
    EXPECT_NEAR(p.model->root->blendColor.x, 1.0f, 1e-5f);
    for (int32_t i = 0; i < 30; ++i)
        p.updateBlink();
    EXPECT_NEAR(p.model->root->blendColor.x, 0.5f, 1e-5f);
    for (int32_t i = 0; i < 50; ++i)
        p.updateBlink();
    EXPECT_EQ(count(sound.take(), 163), 0);
    p.updateBlink();
    EXPECT_EQ(count(sound.take(), 163), 1);
    m_play.gauges[0] = 3000.0f;
    // The first call after recovery records the sound once more and clears the colour mode; the
    // one after it is silent.
    p.updateBlink();
    EXPECT_EQ(count(sound.take(), 163), 1);
    EXPECT_EQ(p.model->root->blendColorMode, 0);
    p.updateBlink();
    EXPECT_EQ(count(sound.take(), 163), 0);
}

TEST_F(CTovPlayerFrameTest, CharacterTwoHoversOnceUntilSheLandsOrHooks)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    p.character = 2;
    lift();
    p.speedY = -0.05f;
    p.update(CTovPlayer::kSecond);
    EXPECT_EQ(p.hoverFrames, 1);
    EXPECT_FLOAT_EQ(p.hoverLift, 0.0025f);
    // The count starts at 1 for the update above and must reach 60 together with hoverFrames,
    // which shows that the counter grows by one a frame. The limit of 80 ends the loop if it does
    // not.
    int32_t frames = 1;
    for (; frames < 80 && p.hoverFrames < 60; ++frames)
        p.update(CTovPlayer::kSecond);
    EXPECT_EQ(frames, 60);
    EXPECT_FLOAT_EQ(p.hoverLift, 0.008f);
    p.update(CTovPlayer::kSecond);
    EXPECT_FLOAT_EQ(p.hoverLift, 0.0055f);
    // The lift falls by 0.0025 a frame: 0.0055, 0.003, 0.0005, then 0, so five frames are enough.
    // The counter stays at 60, which bars another hover until it is reset.
    run(CTovPlayer::kSecond, 5);
    EXPECT_EQ(p.hoverLift, 0.0f);
    EXPECT_EQ(p.hoverFrames, 60);
    // Released and pressed again in the air: no second hover.
    run(0, 1);
    run(CTovPlayer::kSecond, 3);
    EXPECT_EQ(p.hoverLift, 0.0f);
    // The line hooking gives her a new hover in the air.
    p.line.state = CTovLure::kFastened;
    p.actions = 0;
    p.updateHover();
    p.line.state = CTovLure::kIdle;
    run(CTovPlayer::kSecond, 2);
    EXPECT_EQ(p.hoverFrames, 2);
    run(CTovPlayer::kSecond, 80);
    EXPECT_EQ(p.hoverFrames, 60);
    for (int32_t i = 0; i < 400 && !(p.state & CTovPlayer::kGround); ++i)
        p.update(0);
    ASSERT_TRUE(p.state & CTovPlayer::kGround);
    p.update(0);
    EXPECT_EQ(p.hoverFrames, 0);
    p.update(CTovPlayer::kJump);
    run(CTovPlayer::kSecond, 2);
    EXPECT_EQ(p.hoverFrames, 2);
}

TEST_F(CTovPlayerFrameTest, MossaAimsHerShotsByHeldDirection)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    p.character = 4;
    // The angle is relative to the way she faces: 0 ahead, 180 behind, 90 up, -90 down. On the
    // ground holding back does not turn the shot, and in the air down wins over left. The bullet
    // starts 0.75 from her and flies at 0.3025.
    struct Case {
        bool ground, left;
        uint16_t held;
        float angle, x, y, speedX, speedY;
    } cases[] = {
        {true, false, 0, 0.0f, 0.75f, 0.0f, 0.3025f, 0.0f},
        {true, true, CTovPlayer::kRight, 0.0f, -0.75f, 0.0f, -0.3025f, 0.0f},
        {true, false, CTovPlayer::kUp, 90.0f, 0.0f, 0.75f, 0.0f, 0.3025f},
        {false, false, CTovPlayer::kLeft, 180.0f, -0.75f, 0.0f, -0.3025f, 0.0f},
        {false, true, CTovPlayer::kLeft, 0.0f, -0.75f, 0.0f, -0.3025f, 0.0f},
        {false, false, CTovPlayer::kDown | CTovPlayer::kLeft, -90.0f, 0.0f, -0.75f, 0.0f, -0.3025f},
    };
    for (const Case& c : cases) {
        p.state = uint16_t((c.ground ? CTovPlayer::kGround : 0) | (c.left ? CTovPlayer::kFacingLeft : 0));
        p.x = p.y = p.speedX = p.speedY = 0.0f;
        p.shotCooldown = 0;
        p.actions = uint16_t(c.held | CTovPlayer::kSecond);
        p.updateGun();
        EXPECT_EQ(p.gunAngle, c.angle) << c.held;
        EXPECT_FLOAT_EQ(p.lastShot.x, c.x) << c.held;
        EXPECT_FLOAT_EQ(p.lastShot.y, c.y) << c.held;
        EXPECT_FLOAT_EQ(p.lastShot.speedX, c.speedX) << c.held;
        EXPECT_FLOAT_EQ(p.lastShot.speedY, c.speedY) << c.held;
        EXPECT_EQ(p.shotCooldown, 10);
    }
    // Her own speed joins the bullet's only when it goes the same way.
    p.state = CTovPlayer::kGround;
    p.gunAngle = 0.0f;
    p.speedX = 0.05f;
    EXPECT_FLOAT_EQ(p.aimShot().speedX, 0.3525f);
    p.speedX = -0.05f;
    EXPECT_FLOAT_EQ(p.aimShot().speedX, 0.3025f);
}

TEST_F(CTovPlayerFrameTest, ADownwardShotInTheAirLiftsHer)
{
    qx::test::RecordingSound sound(root());
    load(floorMap());
    CTovPlayer& p = *m_player;
    p.character = 4;
    lift();
    p.speedY = -0.1f;
    p.actions = CTovPlayer::kDown | CTovPlayer::kSecond;
    p.updateGun();
    // Each downward shot adds 0.057 to her vertical speed, here from -0.1 to -0.043. The second,
    // on the eleventh call after it, brings it to 0.014.
    EXPECT_FLOAT_EQ(p.speedY, -0.1f + 0.057f);
    EXPECT_EQ(count(sound.take(), 214), 1);
    // The cooldown: ten frames without a shot.
    for (int32_t i = 0; i < 10; ++i)
        p.updateGun();
    EXPECT_FLOAT_EQ(p.speedY, -0.1f + 0.057f);
    p.updateGun();
    EXPECT_FLOAT_EQ(p.speedY, -0.1f + 0.114f);
    EXPECT_EQ(count(sound.take(), 214), 1);
    // Hit or busy, she does not shoot.
    for (const uint16_t flag : {CTovPlayer::kHit, CTovPlayer::kBusy, CTovPlayer::kDying, CTovPlayer::kLedge}) {
        p.state = flag;
        p.shotCooldown = 0;
        p.updateGun();
        // A shot would have set the cooldown to 10, so 0 shows that none was fired.
        EXPECT_EQ(p.shotCooldown, 0) << flag;
    }
    EXPECT_EQ(count(sound.take(), 214), 0);
}

TEST_F(CTovPlayerFrameTest, FallingTwentyBelowTheFieldKillsHer)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    p.y = -69.9f;
    p.checkFallOut();
    EXPECT_EQ(p.reactionCode, 0);
    p.y = -70.1f;
    p.checkFallOut();
    // Falling past -70 just stores the reaction; the next update acts on it and starts the dying
    // state.
    EXPECT_EQ(p.reactionCode, 0x2001);
    p.update(0);
    EXPECT_TRUE(p.state & CTovPlayer::kDying);
}

TEST_F(CTovPlayerFrameTest, TheArmPointsTheRodAtTheLure)
{
    qx::test::HeroineModelFixture::write(root(), 10);
    load(floorMap());
    CTovPlayer& p = *m_player;
    ASSERT_TRUE(p.model && p.model->additive);
    p.drawX = 0.0f;
    p.drawY = kFeet;
    const rs_ptr<RNodeUtil::RAnimationAdapter> arm = p.model->additive->getAdapter1();
    ASSERT_TRUE(arm);
    arm->setTime(0.5f);
    // setTime takes a fraction while time holds the clip's own units, so twice the time at 0.5 is
    // the whole length and armTime gives a fraction.
    const float whole = arm->time * 2.0f;
    ASSERT_GT(whole, 0.0f);
    const auto armTime = [&] { return arm->time / whole; };
    p.updateArm();
    EXPECT_EQ(p.armPointed, 0);
    p.line.state = CTovLure::kFlying;
    // The fraction follows the lure round her: 0 below, 0.25 ahead, 0.5 above, 0.75 behind,
    // mirrored when she faces left. Reeling adds a wiggle, here from 0.25 to about 0.2365; the
    // phase is set to 0 before each case to keep that repeatable.
    struct Case {
        bool left;
        float dx, dy;
        int32_t reel;
        float time;
    } cases[] = {
        {false, 1.0f, 0.0f, 0, 0.25f}, {false, 0.0f, 2.0f, 0, 0.5f},  {false, -1.0f, 0.0f, 0, 0.75f},
        {true, -1.0f, 0.0f, 0, 0.25f}, {false, 0.0f, -1.0f, 0, 0.0f}, {false, 1.0f, 0.0f, 1, 0.23649541f},
    };
    for (const Case& c : cases) {
        p.state = c.left ? CTovPlayer::kFacingLeft : 0;
        p.wigglePhase = 0;
        p.line.x = p.drawX + c.dx;
        p.line.y = p.drawY + c.dy;
        p.line.reelDirection = int16_t(c.reel);
        p.updateArm();
        EXPECT_EQ(p.armPointed, 1);
        EXPECT_FLOAT_EQ(p.line.rope.endY, p.findBone(u"B:arm_R_03")->getWorldMatrix().getTranslation().y);
        // Taken modulo 1, since a full turn is the same pose as 0.
        EXPECT_NEAR(std::fmod(armTime(), 1.0f), c.time, 1e-4f) << c.dx << " " << c.dy;
    }
    // With this flag the pose follows captureProgress; the lure's last place, straight ahead,
    // would have given about 0.25.
    p.state = CTovPlayer::kReeling;
    p.captureProgress = 0.5f;
    p.updateArm();
    EXPECT_NEAR(armTime(), 0.5f, 1e-5f);
}

TEST_F(CTovPlayerFrameTest, StretchClipsAreTheIdleStretches)
{
    load(floorMap());
    CTovPlayer& p = *m_player;
    for (const char16_t* clip : {u"play_stretch01", u"play_stretch02_L", u"play_stretch03_R"}) {
        p.currentClip = clip;
        EXPECT_TRUE(p.isStretchClip());
    }
    for (const char16_t* clip : {u"play_std", u"play_stretch", u"play_none"}) {
        p.currentClip = clip;
        EXPECT_FALSE(p.isStretchClip());
    }
}

TEST_F(CTovPlayerFrameTest, TheOxygenGaugeShowsUnderWaterWhatAirIsLeft)
{
    QX_REQUIRE_GL_CONTEXT();
    qx::test::Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    load(floorMap());
    CTovPlayer& p = *m_player;
    ASSERT_TRUE(p.oxygenFrame && p.oxygenFill);
    EXPECT_TRUE(p.oxygenFrame->isHidden());
    EXPECT_TRUE(p.oxygenFill->isHidden());
    EXPECT_FLOAT_EQ(p.oxygenFrame->sourceRect[1], 0.0f);
    p.underWater = p.underWaterBefore = 1;
    for (int32_t i = 0; i < 300; ++i)
        p.updateOxygen();
    EXPECT_FALSE(p.oxygenFrame->isHidden());
    EXPECT_FALSE(p.oxygenFill->isHidden());
    // 300 calls leave 900 of 1200 oxygen, three quarters, so the fill is 128 * 0.75 = 96 wide.
    EXPECT_EQ(std::vector<float>(p.oxygenFill->sourceRect, p.oxygenFill->sourceRect + 4),
              (std::vector<float>{0.0f, 16.0f, 96.0f, 16.0f}));
    p.underWater = 0;
    p.updateOxygen();
    EXPECT_TRUE(p.oxygenFill->isHidden());
    EXPECT_FLOAT_EQ(p.oxygenFill->sourceRect[2], 128.0f);
    // She lives in the fixture and would outlast the local screens, so she and her sprites are
    // released while those still exist.
    m_player.reset();
}

} // namespace
