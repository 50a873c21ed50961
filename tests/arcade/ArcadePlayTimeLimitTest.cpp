/*
 * Steps the game with the play-time overlay frame by frame on a simulated cabinet and checks the
 * overlay's states, its display, the saves it causes and the platform calls it makes. The fixture
 * builds the platform, the file tree, the application and the overlays in that order, because the
 * later ones work on the earlier ones. A test sets the remaining play time directly, runs frames
 * until the overlay's state changes, then reads the platform's call log and the requests logged by
 * the loopback server. Two ways of stepping are mixed: frame() here runs the whole application,
 * while the inherited frameUntil() steps just the platform and its managers.
 */
#include "arcade/ArcadeOverlays.h"
#include "arcade/ArcadePlayTimeLimit.h"
#include "arcade/PyneManager.h"

#include "engine/fs/RFileSystem.h"
#include "engine/fs/RPackageCache.h"
#include "engine/fs/RPathResolver.h"
#include "game/app/GameCreditQueries.h"
#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataLayout.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/arcade/PlatformFixture.h"
#include "tests/support/ScreenTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using Limit = ArcadePlayTimeLimit;
using qx::test::GameServerFault;
using qx::test::GameServerUser;
using qx::test::ScreenUiTree;
namespace control = qx::arcadelib::testControl;

// Bits of a player's `buttons` field, as press() puts them in for one frame.
constexpr uint32_t kButtonA = 0x1;
constexpr uint32_t kButtonRight = 0x10000;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeTick = 5;
// The expected log calls spell this id out as text ("Pyne_sendLog(1201, ..."), so both have to
// change together.
constexpr int32_t kUser = 1201;
constexpr GameModeId kGameModeGameOver = 12;
constexpr const char* kSavePath = "/api/user/save";

// The game on the simulated cabinet over the screens' data tree, with the
// arcade overlays installed and set up as the application's set-up does.
class PlayTimeLimitTest : public qx::test::PlatformFixture {
protected:
    void SetUp() override
    {
        PlatformFixture::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        // The working directory belongs to the whole process, so the old one is kept for TearDown;
        // otherwise later tests would start inside this test's folder.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        const std::filesystem::path fsroot = m_dir.path() / "fsroot";
        ScreenUiTree::write(fsroot);
        // These caches are static and can hold entries from an earlier test's folder, so they are
        // emptied before the file system starts on the new tree.
        RPathResolver::clearCache();
        RPackageCache::clear();
        ASSERT_TRUE(m_fs.initialize());
        bench = std::make_unique<qx::test::ScreenTestHarness>();
        bench->recordSound(fsroot);
        // Drops the lookups made since the first clearing, before the application preloads its own
        // caches.
        RPathResolver::clearCache();
        bench->app.preloadCaches();
        makeManager();
        // The defaults: continues on, continue time 0.
        SystemSaveData::reset();
        // A play is on: the sounds are not the attract loop's, muted.
        control::setSequencePlaying(true);
        overlays = &ArcadeOverlays::install();
        overlays->createCreditOverlay();
        overlays->setup();
    }
    // Runs even when SetUp stopped at a failed assertion, which is why each later-built object is
    // tested before use. The order reverses the dependencies: overlays first, then the manager,
    // the application and the file system.
    void TearDown() override
    {
        if (overlays) {
            overlays->teardown();
            // The slot is static and outlives the test, so it must not keep leading to overlays
            // that have been torn down.
            GameOverlayServiceSlot::install(nullptr);
        }
        if (m_manager)
            m_manager->finalize();
        // The base TearDown also finalises the manager; after this reset its null test skips that
        // step.
        m_manager.reset();
        if (bench) {
            // The application belongs to the bench, so its caches have to go before the bench
            // does, and both before the file system shuts down.
            bench->app.releaseCaches();
            bench.reset();
        }
        m_fs.shutdown();
        if (!m_previous.empty())
            std::filesystem::current_path(m_previous);
        PlatformFixture::TearDown();
    }

    Limit& limit() { return overlays->playTimeLimit(); }
    LGameData& data() { return bench->playData; }

    // One game frame: the inputs, the per-frame work, the fixed step.
    void frame(uint32_t buttons = 0)
    {
        // Buttons are written anew each frame, so a frame() without an argument releases whatever
        // the previous one held.
        bench->players[0].buttons = buttons;
        bench->input.sampleStep(true);
        bench->app.preUpdate(1.0f, 1.0f);
        bench->app.update();
        bench->sound->poll();
    }
    void press(uint32_t buttons)
    {
        // One frame held and one released, so a following press starts from released buttons
        // again.
        frame(buttons);
        frame();
    }
    // Frames until the condition holds; false after `limit` frames.
    bool framesUntil(const std::function<bool()>& condition, int32_t most = 2000)
    {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // Nothing sleeps here, unlike in frameUntil().
        for (int32_t i = 0; i < most && !condition(); ++i)
            frame();
        return condition();
    }
    bool heard(int32_t se)
    {
        const std::vector<int32_t> played = bench->sounds();
        return std::find(played.begin(), played.end(), se) != played.end();
    }

    // Backup record 0 as the block holds it: the continue-time setting and
    // whether continues are on.
    static void setRecord0(uint8_t continueTime, bool continueOn)
    {
        // Patches two bytes in a copy of the current block and hands the whole block back, so the
        // other settings stay as they were.
        std::vector<uint8_t> block = SystemSaveData::copyBlock();
        block[SystemSaveDataLayout::kWord] = continueTime;
        block[SystemSaveDataLayout::kWord + 2] = continueOn ? 1 : 0;
        ASSERT_TRUE(SystemSaveData::takeStoredBlock(block));
    }
    // The panel runs with `frames` of play time left.
    void setPlayTime(int32_t frames)
    {
        data().showPlayTimer(true);
        // The next frame already takes one off: 10000 set here reads 9999 after a single frame().
        data().playTimer().remaining = frames;
    }
    // The play time runs below 58 frames and the countdown starts.
    void reachCountdown()
    {
        // One frame above the threshold, so that the single frame() below reaches it and the offer
        // opens at once.
        setPlayTime(Limit::kLastFrames + 1);
        frame();
        // A failed ASSERT leaves just this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(limit().state(), Limit::kOffer);
        ASSERT_TRUE(framesUntil([&] { return limit().state() == Limit::kCountdown; }));
    }
    void beginOnlineSequence()
    {
        GameServerUser user;
        user.name = "Estelle";
        user.saveData = "{}";
        m_server->setUser(kUser, user);
        ASSERT_TRUE(frameUntil([&] { return pyne().isServerReached(); }));
        beginOnline(kUser);
        // The platform's play log takes its user id from this record, so without it the expected
        // Pyne_sendLog calls would not carry 1201.
        m_manager->daemonManager().cardRecord().cardId = kUser;
    }
    size_t saves() const { return requests(kSavePath).size(); }

    std::filesystem::path m_previous;
    RFileSystem m_fs;
    std::unique_ptr<qx::test::ScreenTestHarness> bench;
    // Not owned: it points at what install() returned, and stays null if SetUp stops earlier.
    ArcadeOverlays* overlays = nullptr;
};

TEST_F(PlayTimeLimitTest, StartArmsTheCounterItsDigitsMoveAtTenSeconds)
{
    struct Case {
        bool longLimit;
        int32_t counter;
        const char16_t* text;
        float x;
    };
    // The text shows whole seconds at 60 frames each, after one frame has passed: 3599 / 60 gives
    // 59 and 599 / 60 gives 9. The single digit stands 20 units further right.
    for (const Case& c : {Case{true, 3600, u"59", 864.0f}, Case{false, 600, u"9", 884.0f}}) {
        data().longPlayTime = c.longLimit;
        GameOverlayServiceSlot::get()->startPlayTimeLimit();
        EXPECT_EQ(limit().limitCounter(), c.counter);
        // High enough to keep the end-of-time offer out of this test.
        setPlayTime(10000);
        frame();
        EXPECT_EQ(limit().limitText()->text(), c.text);
        EXPECT_FLOAT_EQ(limit().limitText()->x(), c.x);
        EXPECT_FLOAT_EQ(limit().limitText()->y(), 29.0f);
        EXPECT_TRUE(limit().limitBackground()->isVisible());
        EXPECT_EQ(data().playTimer().remaining, 9999);
    }
    // With both limit flags the display hides and the play time stands.
    data().playTimeLimitState = 1;
    data().longPlayTime = 1;
    frame();
    EXPECT_FALSE(limit().limitText()->isVisible());
    EXPECT_FALSE(limit().limitBackground()->isVisible());
    EXPECT_EQ(data().playTimer().remaining, 9999);
    // The counter started at 600 and lost one in the first frame; still 599 after the second, it
    // has halted together with the play time.
    EXPECT_EQ(limit().limitCounter(), 599);
    GameOverlayServiceSlot::get()->clearPlayTimeLimit();
    EXPECT_EQ(limit().limitCounter(), 0);
    EXPECT_EQ(data().playTimeLimitState + data().longPlayTime, 0);
}

TEST_F(PlayTimeLimitTest, TheDigitsShowTheContinueTimeAndAContinueGrantsIt)
{
    struct Case {
        uint8_t setting;
        int32_t tens, units;
        int32_t granted;
    };
    // A setting past 8 shows 07, and grants what it shows.
    for (const Case& c : {Case{8, 1, 5, 54060}, Case{9, 0, 7, 25260}, Case{0, 0, 7, 25260}}) {
        setRecord0(c.setting, true);
        GameOverlayServiceSlot::get()->applyContinueTimeSetting();
        for (const Limit::Colour colour : {Limit::kBlack, Limit::kGreen, Limit::kWhite}) {
            // The images in the test tree are told apart by size: the width is the digit plus one
            // and the height the colour's index plus one, so a 5 is 6 wide.
            EXPECT_EQ(limit().digit(colour, Limit::kTens)->imageWidth(), c.tens + 1) << int32_t(c.setting);
            EXPECT_EQ(limit().digit(colour, Limit::kUnits)->imageWidth(), c.units + 1) << int32_t(c.setting);
            EXPECT_EQ(limit().digit(colour, Limit::kUnits)->imageHeight(), int32_t(colour) + 1);
        }
        EXPECT_EQ(Limit::grantedFrames(c.setting), c.granted);
    }
}

TEST_F(PlayTimeLimitTest, ACoinRewindsTheCountdownACreditChoosesContinueAndTheContinueReachesThePlatform)
{
    beginOnlineSequence();
    setRecord0(8, true);
    ASSERT_NO_FATAL_FAILURE(reachCountdown());
    EXPECT_TRUE(limit().isActive());
    EXPECT_TRUE(bench->app.isCreditScreen()) << "the offer is a credit screen";
    // Lets the countdown get past position 90, so that the jump back by the coin cannot be
    // mistaken for normal progress.
    for (int32_t i = 0; i < 100; ++i)
        frame();
    ASSERT_GT(limit().countdownLayer()->framePosition(), 90.0f);
    ASSERT_TRUE(control::insertCoin(1));
    frame();
    // The bound lies a little above 10 because the layer may already move on in the frame that
    // rewinds it.
    EXPECT_LE(limit().countdownLayer()->framePosition(), 12.0f) << "back to frame 10";
    EXPECT_EQ(limit().choice(), Limit::kNoChoice) << "one coin makes no credit";
    // The second coin completes a credit, and the choice moves to continue without any button.
    ASSERT_TRUE(control::insertCoin(1));
    frame();
    EXPECT_EQ(limit().choice(), Limit::kContinue);
    bench->sounds();
    press(kButtonA);
    EXPECT_EQ(limit().state(), Limit::kDecided);
    EXPECT_TRUE(heard(kSeEnter));
    const size_t savesBefore = saves();
    ASSERT_TRUE(framesUntil([&] { return limit().state() == Limit::kGranting; }));
    EXPECT_TRUE(called("Sequence_continuePlay({1, 111}, {1, 111, 1}, 1)"));
    EXPECT_TRUE(called("Pyne_sendLog(1201, 1, 1)"));
    ASSERT_TRUE(framesUntil([&] { return limit().state() == Limit::kIdle; }));
    EXPECT_FALSE(limit().isActive());
    // Exactly the grant for setting 8, so no frame has been taken off yet when the state first
    // reads idle.
    EXPECT_EQ(data().playTimer().remaining, 54060);
    EXPECT_TRUE(data().playTimer().shown);
    // Steps the platform without the application, so the game stands still while the upload
    // finishes.
    ASSERT_TRUE(frameUntil([&] { return slotIdle(0); }));
    ASSERT_EQ(saves(), savesBefore + 1) << "the continue save";
    const RJsonValue sent = parseJson(requests(kSavePath).back().json);
    EXPECT_EQ(sent.get(u"control").get(u"end_game").toInt(), 0);
}

TEST_F(PlayTimeLimitTest, UnderFreePlayOnlyTheCountdownRunningOutGivesUp)
{
    control::setFreePlay(true);
    ASSERT_NO_FATAL_FAILURE(reachCountdown());
    // Under free play no coin is needed: one frame of the countdown is enough to choose continue.
    frame();
    EXPECT_EQ(limit().choice(), Limit::kContinue);
    press(kButtonRight);
    EXPECT_EQ(limit().choice(), Limit::kContinue) << "the inputs cannot give up";
    bench->sounds();
    // The bound of 700 frames also checks that the countdown ends by itself within that time.
    ASSERT_TRUE(framesUntil([&] { return limit().state() == Limit::kDecided; }, 700));
    EXPECT_EQ(limit().choice(), Limit::kGiveUp);
    EXPECT_TRUE(heard(kSeTick)) << "a tick every 60 frames";
    ASSERT_TRUE(framesUntil([&] { return limit().state() == Limit::kIdle; }));
    EXPECT_EQ(bench->app.modes().nextId(), kGameModeGameOver);
    EXPECT_FALSE(data().playTimer().shown);
}

TEST_F(PlayTimeLimitTest, WithContinuesOffTheEndSaveGoesAndGameOverFollows)
{
    beginOnlineSequence();
    setRecord0(0, false);
    // Makes the end save fail, so the test can follow the failure screen and what comes after it.
    m_server->queueFault(kSavePath, GameServerFault::httpStatus(500));
    const size_t savesBefore = saves();
    setPlayTime(Limit::kLastFrames + 1);
    frame();
    EXPECT_EQ(limit().state(), Limit::kEndSave) << "no countdown";
    EXPECT_FALSE(limit().isOfferShown());
    // The reply arrives in real time while framesUntil() does not sleep, hence a higher limit than
    // the default 2000.
    ASSERT_TRUE(framesUntil([&] { return bench->subModes() == 1; }, 5000)) << "the upload failure";
    EXPECT_EQ(saves(), savesBefore + 1);
    int32_t shown = 0;
    // Counts how long the failure screen stays up, about ten seconds at 60 frames each. The limit
    // of 1000 ends the loop if the screen does not close.
    while (bench->subModes() == 1 && shown < 1000) {
        frame();
        ++shown;
    }
    EXPECT_GE(shown, 600);
    EXPECT_LE(shown, 615);
    ASSERT_TRUE(framesUntil([&] { return limit().state() == Limit::kIdle; }));
    // The sequence end, the play log and game over all follow although the save failed.
    EXPECT_TRUE(called("Sequence_endPlay({1, 111, 1}"));
    EXPECT_TRUE(called("Pyne_sendLog(1201, 2, 0)"));
    EXPECT_EQ(bench->app.modes().nextId(), kGameModeGameOver);
}

} // namespace
