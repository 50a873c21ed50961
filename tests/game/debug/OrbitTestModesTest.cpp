/*
 * Checks the test modes whose camera circles a target, both for the orbit they share and for what
 * each one shows. The shared part covers the start values, the pitch limits, the camera's place in
 * the world and the way out through the fade. The rest steps through particle textures, water
 * waves and background colours by single presses. Modes are made and entered by each test itself,
 * and leaving has to give back the world's camera and the clear colour.
 */
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_tel_DeferredLight.h"
#include "game/debug/LGameMode_test_tel_DynamicText.h"
#include "game/debug/LGameMode_test_tel_SwitchParticelTexture.h"
#include "game/debug/LGameMode_test_tel_WaterRipple.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "tests/game/debug/DebugModeFixture.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/model/RscnWriter.h"
#include "tools/model/RxSceneBuilder.h"

#include <cmath>
#include <numbers>

namespace {

using qx::test::DebugModeFixture;

float radians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Works out the camera position again from yaw, pitch and distance around the target. Pitch is
// measured from straight up, so 5 degrees is almost overhead and 85 almost level. With yaw 0,
// pitch 45 and distance 35 the offset is about (24.75, 24.75, 0).
void expectOnOrbit(const LOrbitTestMode& mode)
{
    const LOrbitCamera& o = mode.orbit();
    const float y = radians(o.yaw);
    const float p = radians(o.pitch);
    const RVector3 at = mode.camera()->getTargetPoint();
    const RVector3& pos = mode.camera()->position;
    EXPECT_NEAR(pos.x, at.x + std::cos(y) * std::sin(p) * o.distance, 1e-3f);
    EXPECT_NEAR(pos.y, at.y + std::cos(p) * o.distance, 1e-3f);
    EXPECT_NEAR(pos.z, at.z + std::sin(y) * std::sin(p) * o.distance, 1e-3f);
}

class OrbitTestModesTest : public DebugModeFixture {};

TEST_F(OrbitTestModesTest, StartValuesPlaceTheCameraOnItsOrbitAndPitchStopsAt5And85)
{
    struct Case {
        GameModeId id;
        float yaw, pitch, distance;
    };
    const Case cases[] = {
        {kGameModeTestTelDeferredLight, 0.0f, 45.0f, 35.0f},
        {kGameModeTestTelWaterRipple, 0.0f, 45.0f, 35.0f},
        {kGameModeTestTelDynamicText, 90.0f, 85.0f, 50.0f},
        {kGameModeTestTelSwitchParticleTexture, 0.0f, 45.0f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<LOrbitTestMode> mode = make<LOrbitTestMode>(c.id);
        ASSERT_TRUE(mode);
        mode->enter();
        EXPECT_EQ(GameApp::world()->getCamera(), mode->camera()) << "the test's camera replaces the world's";
        EXPECT_FLOAT_EQ(mode->orbit().yaw, c.yaw);
        EXPECT_FLOAT_EQ(mode->orbit().pitch, c.pitch);
        EXPECT_FLOAT_EQ(mode->orbit().distance, c.distance);
        expectOnOrbit(*mode);
        reachMain(*mode);
        // Forty steps must cover the longest way to the limit, from the 85 degrees at which the
        // text mode starts down to 5, so a step has to turn at least 2 degrees.
        for (int32_t i = 0; i < 40; ++i)
            step(*mode, 0x200000);
        EXPECT_FLOAT_EQ(mode->orbit().pitch, 5.0f);
        expectOnOrbit(*mode);
        for (int32_t i = 0; i < 40; ++i)
            step(*mode, 0x400000);
        EXPECT_FLOAT_EQ(mode->orbit().pitch, 85.0f);
        for (int32_t i = 0; i < 200; ++i)
            step(*mode, 0x1000000);
        // 200 steps of 3 degrees; the value is not brought back into 0 to 360, so a start of 90
        // ends at 690.
        EXPECT_FLOAT_EQ(mode->orbit().yaw, c.yaw + 600.0f) << "yaw has no limit";
        for (int32_t i = 0; i < 400; ++i)
            step(*mode, 0x800000);
        // 400 steps back take 1200 degrees off, which ends 600 below the start: -510 for the mode
        // that began at 90.
        EXPECT_FLOAT_EQ(mode->orbit().yaw, c.yaw - 600.0f);
        expectOnOrbit(*mode);
        // Leaving inside the loop gives the default camera back before the next case enters and
        // puts its own in place.
        mode->exit();
        EXPECT_EQ(GameApp::world()->getCamera().get(), GameApp::worldCamera()) << "the default camera is back";
    }
}

TEST_F(OrbitTestModesTest, BLeavesThroughTheFadeForTheStageMenu)
{
    std::unique_ptr<LOrbitTestMode> mode = make<LOrbitTestMode>(kGameModeTestTelDeferredLight);
    mode->enter();
    reachMain(*mode);
    step(*mode, 0x80000000u);
    // The press only moves the mode to its leaving step. update() returns 1 later, once the fade,
    // which step() advances before each update, covers the screen.
    EXPECT_EQ(mode->step(), 1000);
    int32_t finished = 0;
    for (int32_t i = 0; i < 40 && !finished; ++i)
        finished = step(*mode, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(app->fade().isCovered());
    mode->exit();
}

TEST_F(OrbitTestModesTest, ParticleTextNamesTheEntryInACycleOfFourEvenWithoutEmitters)
{
    std::unique_ptr<LGameMode_test_tel_SwitchParticelTexture> mode =
        make<LGameMode_test_tel_SwitchParticelTexture>(kGameModeTestTelSwitchParticleTexture);
    mode->enter();
    reachMain(*mode);
    step(*mode, 0);
    EXPECT_EQ(mode->info()->text(), u"Null");
    // The fifth press repeats the first name, which shows the wrap from the last entry to entry 0.
    const char16_t* names[] = {u"PT_A", u"PT_B", u"PT_C", u"PT_D", u"PT_A"};
    for (const char16_t* name : names) {
        press(*mode, 0x1);
        EXPECT_EQ(mode->info()->text(), std::u16string(u"Texture name : ") + name + u"\n");
    }
    EXPECT_EQ(mode->emitter(0), nullptr) << "no scene in this tree";
    mode->exit();
}

// With the scene's first emitter only, the odd presses (the second
// emitter's entries) change nothing; each even press hands its entry's
// texture to the first.
TEST_F(OrbitTestModesTest, EachPressHandsItsEntrysTextureToItsEmitter)
{
    RJsonValue scene = RxSceneBuilder::node(u"SCENE", u"PT_test");
    // Only the first emitter is in the scene, so emitter(1) stays null and the entries meant for
    // it have no target.
    RxSceneBuilder::addChild(scene, RxSceneBuilder::emitter(u"PT_test_01", 1.0f));
    putPackage("/spec_win/effect/pt_test/PT_test.rscn",
               RscnWriter::package(RxSceneBuilder::binary(RxSceneBuilder::document(scene)), {}));
    for (const char* name : {"PT_A", "PT_B", "PT_C", "PT_D"}) {
        // The four textures have the same white pixels, so the checks below tell them apart by
        // pointer and not by content.
        const std::vector<uint8_t> bytes =
            qx::tools::LAnimeDataWriter::rtexAtlas(4, 4, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
        put(std::string("/spec_win/effect/pt_test/") + name + ".rtex", std::string(bytes.begin(), bytes.end()));
    }
    using Mode = LGameMode_test_tel_SwitchParticelTexture;
    std::unique_ptr<Mode> mode = make<Mode>(kGameModeTestTelSwitchParticleTexture);
    mode->enter();
    reachMain(*mode);
    ASSERT_NE(mode->emitter(0), nullptr);
    ASSERT_EQ(mode->emitter(1), nullptr);
    for (const auto& entry : Mode::textures)
        ASSERT_NE(entry.texture, nullptr) << "every entry's texture loads";
    const rs_ptr<RTexture> before = mode->emitter(0)->texture();
    // Which entry's texture the first emitter holds after each press. Entries 0 and 2 are its own;
    // entries 1 and 3 belong to the missing emitter and leave it as it was, and the fifth press
    // starts over at entry 0.
    const int32_t expected[] = {0, 0, 2, 2, 0};
    for (int32_t index : expected) {
        press(*mode, 0x1);
        EXPECT_EQ(mode->emitter(0)->texture().get(), Mode::textures[size_t(index)].texture.get());
    }
    // Shows that the first press really replaced a texture and did not find entry 0's already
    // there.
    EXPECT_NE(before.get(), Mode::textures[0].texture.get());
    mode->exit();
}

TEST_F(OrbitTestModesTest, AStartsOneWaveWithinTheFirstSurfacesWidth)
{
    std::unique_ptr<LGameMode_test_tel_WaterRipple> mode =
        make<LGameMode_test_tel_WaterRipple>(kGameModeTestTelWaterRipple);
    mode->enter();
    reachMain(*mode);
    for (int32_t press = 1; press <= 3; ++press) {
        // The loop variable hides the fixture's method, hence the explicit this.
        this->press(*mode, 0x1);
        int32_t active = 0;
        for (const rs_ptr<RWaterRipple::WaveData>& wave : mode->surface(0)->waves()) {
            if (!wave->active)
                continue;
            ++active;
            EXPECT_GE(wave->posX, 0.0f);
            EXPECT_LE(wave->posX, float(LGameMode_test_tel_WaterRipple::surfaceWidth(*mode->surface(0))));
            EXPECT_EQ(wave->posZ, 0.0f);
        }
        // Earlier waves are still running when the next one starts, so the number of active waves
        // equals the number of presses so far.
        EXPECT_EQ(active, press);
        for (const rs_ptr<RWaterRipple::WaveData>& wave : mode->surface(1)->waves())
            EXPECT_FALSE(wave->active) << "the second surface stays calm";
    }
    // With a width of 0 the range check above would accept nothing but x = 0 and say little.
    EXPECT_GT(LGameMode_test_tel_WaterRipple::surfaceWidth(*mode->surface(0)), 0);
    mode->exit();
}

TEST_F(OrbitTestModesTest, NinePressesOfColourReturnToBlackAndLeavingRestoresTheDefault)
{
    std::unique_ptr<LGameMode_test_tel_DynamicText> mode =
        make<LGameMode_test_tel_DynamicText>(kGameModeTestTelDynamicText);
    mode->enter();
    EXPECT_EQ(mode->texts().size(), 3u);
    reachMain(*mode);
    for (int32_t i = 0; i < 9; ++i) {
        press(*mode, 0x10);
        // The index after each press: 1 after the first, 8 after the eighth and 0 again after the
        // ninth.
        EXPECT_EQ(mode->colorIndex(), (i + 1) % 9);
    }
    EXPECT_FLOAT_EQ(graphics().clearColor(0, 0).x, 0.0f);
    press(*mode, 0x10);
    EXPECT_FLOAT_EQ(graphics().clearColor(0, 0).x, 0.5f);
    mode->exit();
    const RVector4& c = graphics().clearColor(0, 0);
    // The parts are not negative in a colour, so a sum of 0 means black; alpha has to be 1 on its
    // own.
    EXPECT_EQ(c.x + c.y + c.z, 0.0f);
    EXPECT_EQ(c.w, 1.0f);
}

}
