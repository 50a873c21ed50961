/*
 * Steps the boot logo mode by hand and checks when its logos change, what the A and Start buttons
 * do, and which mode is asked for at the end. The fixture owns the graphics context, input,
 * application and play data, while the modes themselves are not run by the application. One call
 * to step() is one frame: it sets the buttons, samples the input and updates the mode. Logo files
 * are written only by the tests that call putLogos(), and without them the mode idles.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/RSystem.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "game/app/GameApp.h"
#include "game/app/GameDaemonService.h"
#include "game/app/LGameData.h"
#include "game/screens/LGameMode_boot_logo.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "script/TatManager.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ScriptedInput.h"
#include "tools/anime/LAnimeDataWriter.h"

namespace {

constexpr uint32_t kA = 0x1;
constexpr uint32_t kStart = 0x800;

// An installed daemon is what lets a credit count for Start in these tests, so the one function it
// must implement can stay empty.
class NoBackupDaemon : public GameDaemonService {
public:
    void setupBackupRecords(std::span<const uint32_t>) override {}
};

// The boot logo stepped directly, with the application (not started) for
// its fades and mode requests, the logos in a fresh data tree and player 0
// scripted. The boot logo is the mode asked for, so its screen takes credits.
class BootLogoTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        FsTestRoot::SetUp();
        RSystem::initialize();
        // Settings come from a temporary folder of this test, so no settings of the machine can
        // change the credit rules.
        qx::arcadelib::loadSettings(m_settings.path().string());
        m_context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
        m_context.setupPipeline();
        m_input.registerPlayer(0, &m_pad);
        m_app.emplace();
        m_data.emplace();
        // The mode reaches the play data through this global pointer, so it is set before a test
        // calls enter().
        LGameData::setInstance(&*m_data);
        m_app->requestChangeMode(kGameModeBootLogo);
    }
    void TearDown() override
    {
        // The global pointers are cleared before the objects behind them go, and the application
        // goes before the graphics pipeline.
        GameDaemonService::install(nullptr);
        LGameData::setInstance(nullptr);
        m_data.reset();
        m_app.reset();
        m_context.releasePipeline();
        RShader::releaseAll();
        qx::arcadelib::loadSettings("");
        FsTestRoot::TearDown();
    }

    void putLogos()
    {
        // An 8 by 8 white image is enough, since the tests look at the layers and the timing and
        // not at the picture.
        const std::vector<uint8_t> logo = qx::tools::LAnimeDataWriter::rtexAtlas(8, 8, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
        for (const char* path : {"/spec_win/ui/logo/lumo_logo_720p.rtex", "/spec_win/ui/logo/qmd_logo720p.rtex"})
            put(path, std::string(logo.begin(), logo.end()));
    }

    // One fixed step with the buttons held (pressed when they were not in
    // the step before).
    int32_t step(uint32_t buttons = 0)
    {
        m_pad.buttons = buttons;
        // Presses are found by comparing with the step before, so holding a button over two steps
        // gives one press.
        m_input.sampleStep(true);
        // The result is 1 on the step in which the mode has asked for the next mode, and 0 while
        // it goes on.
        return m_mode.update();
    }
    // Steps until the mode reaches `target` (at most `limit`); the count.
    int32_t stepsUntil(int32_t target, int32_t limit = 1000)
    {
        // A step is made before the first check, so the count starts at 1 even if the target is
        // already current. A result of -1 means the limit ran out.
        for (int32_t n = 1; n <= limit; ++n) {
            step();
            if (m_mode.step() == target)
                return n;
        }
        return -1;
    }

    qx::test::TempDir m_settings;
    RGraphicContext m_context;
    RInputManager m_input;
    qx::test::ScriptedInput m_pad;
    std::optional<GameApp> m_app;
    std::optional<LGameData> m_data;
    LGameMode_boot_logo m_mode;
};

TEST_F(BootLogoTest, EachLogoLasts360FramesAndThePrologueFollows)
{
    putLogos();
    put("/common/script_tat/opx3/quest/prologue.txt", "end\n");
    m_mode.enter();
    ASSERT_EQ(m_mode.step(), 0);
    EXPECT_TRUE(m_app->fade().isCovered()) << "black at once";
    // Steps 1001 and 1011 show the two logos, 1010 is the change between them, and 3000 is the
    // end, where the next update asks for the following mode.
    EXPECT_EQ(stepsUntil(1001), 2);
    ASSERT_TRUE(m_mode.logoLayer());
    EXPECT_TRUE(m_app->fade().isFading()) << "fading in";
    EXPECT_EQ(stepsUntil(1010), LGameMode_boot_logo::kLogoFrames);
    EXPECT_TRUE(m_app->fade().isCovered()) << "the white cover";
    const LImageLayer* first = m_mode.logoLayer();
    EXPECT_EQ(stepsUntil(1011), 1);
    EXPECT_NE(m_mode.logoLayer(), first);
    EXPECT_EQ(stepsUntil(3000), LGameMode_boot_logo::kLogoFrames);
    EXPECT_EQ(step(), 1);
    // With the script file present the event mode is asked for, and the path to run is left with
    // the script manager.
    EXPECT_EQ(m_app->modes().nextId(), kGameModeTatEvent);
    EXPECT_EQ(TatManager::nextEventPath(), u"/common/script_tat/opx3/quest/prologue.txt");
}

TEST_F(BootLogoTest, MissingPrologueGoesToTheTitle)
{
    putLogos();
    m_mode.enter();
    // The logos run their full time as before; the missing script file alone turns the end towards
    // the title.
    stepsUntil(3000);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(m_app->modes().nextId(), kGameModeTitle);
}

TEST_F(BootLogoTest, AFromFrame35EndsTheLogo60FramesLater)
{
    struct Case {
        int32_t pressAt;
        int32_t lastFrame;
    };
    putLogos();
    // A press on frame 34 is too early and the logo runs its full 360 frames. On frame 35 it ends
    // at 35 + 60 = 95. A press on frame 299 still gains one frame: 299 + 60 = 359.
    const Case cases[] = {{34, 360}, {35, 95}, {299, 359}};
    for (const Case& c : cases) {
        // The same mode object is entered again for each case, so enter() must bring back the
        // starting state.
        m_mode.enter();
        stepsUntil(1001);
        int32_t frames = 0;
        while (m_mode.step() == 1001 && frames < 1000) {
            ++frames;
            // Frames count from 1 after the logo step is reached, and A is down for a single
            // frame.
            step(frames == c.pressAt ? kA : 0);
        }
        EXPECT_EQ(frames, c.lastFrame) << c.pressAt;
    }
}

TEST_F(BootLogoTest, StartLeadsToTheTitleOnlyWithACredit)
{
    putLogos();
    m_mode.enter();
    stepsUntil(1001);
    EXPECT_EQ(step(kStart), 0) << "no daemon, no credit";
    EXPECT_FALSE(m_data->isStartRequested());
    EXPECT_EQ(m_mode.step(), 1001);
    // Releases Start, as the button would otherwise count as held and the next step(kStart) would
    // not be a press.
    step();

    NoBackupDaemon daemon;
    GameDaemonService::install(&daemon);
    qx::arcadelib::Control_addCredit(1);
    EXPECT_EQ(step(kStart), 1);
    EXPECT_TRUE(m_data->isStartRequested());
    EXPECT_EQ(m_app->modes().nextId(), kGameModeTitle);
}

TEST_F(BootLogoTest, MissingLogoIdlesUntilStartWithACredit)
{
    // putLogos() is left out on purpose, so entering finds no image and goes straight to the idle
    // step.
    m_mode.enter();
    EXPECT_EQ(m_mode.step(), LGameMode_boot_logo::kIdleStep);
    EXPECT_FALSE(m_app->fade().isCovered()) << "the screen stays uncovered";
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_EQ(step(), 0);
    EXPECT_EQ(m_mode.step(), LGameMode_boot_logo::kIdleStep);
    NoBackupDaemon daemon;
    GameDaemonService::install(&daemon);
    qx::arcadelib::Control_addCredit(1);
    EXPECT_EQ(step(kStart), 1);
    EXPECT_EQ(m_app->modes().nextId(), kGameModeTitle);
}

}
