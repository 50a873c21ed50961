/*
 * Each frame the application deals with the arcade platform and the card service, and these tests
 * check when that ends the game, saves it or sends a heartbeat. Fakes are installed in global
 * slots and the platform's test control supplies errors, exit requests and switches, while
 * preUpdate drives the frame. The last test covers the rebind key, which updateModes reads from an
 * installed key source.
 */
#include "game/app/GameApp.h"
#include "game/app/GameCardService.h"
#include "game/app/GameDaemonService.h"
#include "game/app/GamePlatformManager.h"

#include "engine/core/RSystem.h"
#include "engine/input/RKeyStateSource.h"
#include "platform/arcade/ArcadeTestControl.h"

#include <gtest/gtest.h>

namespace {

namespace control = qx::arcadelib::testControl;

// Tests set user, online and busy as the answers the application gets, and read the counters to
// see what it asked for.
class FakeCards final : public GameCardService {
public:
    int32_t userId() const override { return user; }
    bool isOnlinePlay() const override { return online; }
    bool isFirstSlotBusy() const override { return busy; }
    void requestEndGame() override { ++endGames; }
    void requestHeartbeat() override { ++heartbeats; }
    void updateRequests() override { ++pumps; }
    void update() override { ++updates; }

    int32_t user = kNoUser;
    bool online = false;
    bool busy = false;
    int32_t endGames = 0;
    int32_t heartbeats = 0;
    int32_t pumps = 0;
    int32_t updates = 0;
};

class GameAppPlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RSystem::initialize();
        control::reset();
        GameCardServiceSlot::install(&cards);
    }
    void TearDown() override
    {
        // The slot points at a member of this fixture, so it is cleared before the fixture is
        // destroyed.
        GameCardServiceSlot::install(nullptr);
        control::reset();
    }

    FakeCards cards;
    GamePlatformManager manager;
    GameApp app;
};

TEST_F(GameAppPlatformTest, RunningFrameCallsThePlatformAndTheCardService)
{
    app.preUpdate(1.0f, 1.0f);
    EXPECT_EQ(control::executeCalls(), 1);
    EXPECT_EQ(cards.updates, 1);
    EXPECT_FALSE(app.isQuitRequested());
    EXPECT_TRUE(control::exitGameCalls().empty());
}

TEST_F(GameAppPlatformTest, ErrorsExitRequestsAndTheTitleSwitchEndTheGame)
{
    // An exit asked for by the platform is only followed in mode 8 and with no sequence playing,
    // while an error ends the game in mode 6 too. The exitFlag is the value handed to the
    // platform's exit call, and among these cases only the cabinet switch passes true.
    struct Case {
        const char* what;
        bool error, exitNeeded, sequence, titleSwitch, exitSwitch;
        GameModeId next;
        bool ends, exitFlag;
    };
    const Case cases[] = {
        {"platform error", true, false, false, false, false, 6, true, false},
        {"exit asked on the title", false, true, false, false, false, 8, true, false},
        {"exit asked in play", false, true, false, false, false, 6, false, false},
        {"exit asked during a sequence", false, true, true, false, false, 8, false, false},
        {"title switch", false, false, false, true, false, 7, true, false},
        {"cabinet exit switch", false, false, false, false, true, 6, true, true},
    };
    for (const Case& c : cases) {
        control::reset();
        // A new application for each case keeps one case's quit from carrying over into the next.
        GameApp game;
        control::setErrorOccurred(c.error);
        control::setExitNeeded(c.exitNeeded);
        control::setSequencePlaying(c.sequence);
        control::setSwitchOn(15, c.titleSwitch);
        control::setSwitchOn(0, c.exitSwitch);
        game.requestChangeMode(c.next);
        // The mode request goes through update before preUpdate decides, because the outcome
        // depends on the mode.
        game.update();
        game.preUpdate(1.0f, 1.0f);
        EXPECT_EQ(game.isQuitRequested(), c.ends) << c.what;
        EXPECT_EQ(control::exitGameCalls(), c.ends ? std::vector<bool>{c.exitFlag} : std::vector<bool>{}) << c.what;
    }
}

TEST_F(GameAppPlatformTest, EndOfGameSaveWaitsForItsSlotUntilTheDeadline)
{
    cards.user = 7;
    // The slot stays busy for the whole test, so the wait can only end at the deadline.
    cards.busy = true;
    app.requestGameExit();
    const uint32_t start = RSystem::getMilliseconds();
    app.preUpdate(1.0f, 1.0f);
    const uint32_t waited = RSystem::getMilliseconds() - start;
    EXPECT_EQ(cards.endGames, 1);
    EXPECT_GT(cards.pumps, 0);
    EXPECT_GE(waited, GameApp::kEndGameSaveDeadlineMs);
    // The two extra seconds allow for a slow machine. The game still exits with true after the
    // save has run out of time.
    EXPECT_LT(waited, GameApp::kEndGameSaveDeadlineMs + 2000);
    EXPECT_EQ(control::exitGameCalls(), std::vector<bool>{true});

    control::reset();
    cards.user = GameCardService::kNoUser;
    GameApp game;
    game.requestGameExit();
    game.preUpdate(1.0f, 1.0f);
    // The counter still holds the 1 from the first application, so an unchanged value means that
    // no second save was asked for.
    EXPECT_EQ(cards.endGames, 1) << "no user logged in: nothing to save";
}

TEST_F(GameAppPlatformTest, HeartbeatEveryPeriodWhileOnline)
{
    cards.online = true;
    // Two full periods of frames give exactly two heartbeats.
    for (int32_t i = 0; i < 2 * GameApp::kHeartbeatPeriod; ++i)
        app.preUpdate(1.0f, 1.0f);
    EXPECT_EQ(cards.heartbeats, 2);
    cards.busy = true;
    for (int32_t i = 0; i < GameApp::kHeartbeatPeriod; ++i)
        app.preUpdate(1.0f, 1.0f);
    EXPECT_EQ(cards.heartbeats, 2) << "a busy slot skips it";
    // The slot is freed again, so only being offline can explain the missing heartbeat in the next
    // period.
    cards.busy = false;
    cards.online = false;
    for (int32_t i = 0; i < GameApp::kHeartbeatPeriod; ++i)
        app.preUpdate(1.0f, 1.0f);
    EXPECT_EQ(cards.heartbeats, 2);
}

} // namespace

namespace {

// Gives the same table at each read, so a key stays down until the test changes it.
class HeldKeys final : public RKeyStateSource {
public:
    void read(qx::platform::KeyStateTable& state) override { state = keys; }
    qx::platform::KeyStateTable keys{};
};

class FakeDaemon final : public GameDaemonService {
public:
    void setupBackupRecords(std::span<const uint32_t>) override {}
};

TEST(GameRebindKeyTest, F5LatchesWhileHeldWhereTheGameOwnsTheKey)
{
    RSystem::initialize();
    HeldKeys keys;
    RKeyStateSource::install(&keys);
    GameApp app;
    // 0x74 is the virtual key code of F5. The top bit, 0x80, means that the key is down, and the
    // lowest bit only its toggle state.
    keys.keys[0x74] = 0x80;
    app.updateModes();
    EXPECT_FALSE(app.isRebindLatched()) << "no daemon and no window in the foreground";

    FakeDaemon daemon;
    // With a daemon installed the game owns the key even without a window in the foreground.
    GameDaemonService::install(&daemon);
    app.updateModes();
    EXPECT_TRUE(app.isRebindLatched());
    // A second update with the key still down keeps the latch set and does not flip it.
    app.updateModes();
    EXPECT_TRUE(app.isRebindLatched());
    keys.keys[0x74] = 0x01;
    app.updateModes();
    EXPECT_FALSE(app.isRebindLatched()) << "a toggle bit is not a held key";
    // Both slots point at locals of this test and are cleared before those go out of scope.
    GameDaemonService::install(nullptr);
    RKeyStateSource::install(nullptr);
}

} // namespace
