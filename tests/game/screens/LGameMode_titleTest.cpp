/*
 * Drives the title screen one update at a time and checks what it leaves behind: its numbered
 * step, the recorded sounds, the save block, the play data and the next mode. A test calls enter()
 * to build a fresh title, advances it with the stepping helpers to a known step, then presses
 * buttons or lets time pass. Save data, service slots and arcade settings live outside the
 * fixture, so SetUp and TearDown put them in a known state around each test.
 */
#include "game/screens/LGameMode_title.h"

#include "engine/core/RByteReader.h"
#include "game/app/GameCardScreens.h"
#include "game/app/GameDaemonService.h"
#include "game/app/GameSoundState.h"
#include "game/app/SystemSaveData.h"
#include "game/app/SystemSaveDataLayout.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LSubMode_questList.h"
#include "layout/LSsLayer.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScreenTestHarness.h"
#include "tests/support/TitleFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qx::test::ScreenTestHarness;
using Sounds = std::vector<int32_t>;

constexpr uint32_t kStart = 0x800;
constexpr uint32_t kPanel1 = 0x8;
constexpr int32_t kSeEnter = 1;

// While a daemon is installed the title counts as running on a cabinet and keeps its attract mode
// silent. Tests that check the start sound or the music therefore uninstall this one first.
class NoBackupDaemon final : public GameDaemonService {
public:
    void setupBackupRecords(std::span<const uint32_t>) override {}
};


// The title stepped directly over the screens' bench, its animation in a
// fresh data tree; the title is the mode asked for, so its screen takes
// credits. Each step also runs the fade.
class TitleTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        qx::arcadelib::loadSettings(m_settings.path().string());
        qx::arcadelib::testControl::reset();
        bench = std::make_unique<ScreenTestHarness>();
        bench->recordSound(root());
        bench->app.requestChangeMode(kGameModeTitle);
        GameDaemonService::install(&m_daemon);
        SystemSaveData::reset();
    }
    void TearDown() override
    {
        GameCardScreensSlot::install(nullptr);
        GameDaemonService::install(nullptr);
        // The mode is destroyed while the bench it was stepped over still exists.
        m_mode.reset();
        bench.reset();
        qx::arcadelib::loadSettings("");
        FsTestRoot::TearDown();
    }

    void enter(bool withAnimation = true)
    {
        if (withAnimation)
            put(qx::test::kTitleSsPath, qx::test::titleAnimation());
        m_mode = std::make_unique<LGameMode_title>();
        m_mode->enter();
    }
    // Returns the result of update(), which is nonzero once the title is done. The button is held
    // for this one update and then cleared, so a long press takes repeated calls. The fade steps
    // after the update, so a fade begun there already advances in the same call.
    int32_t step(uint32_t buttons = 0, int32_t player = 0)
    {
        bench->players[size_t(player)].buttons = buttons;
        bench->input.sampleStep(true);
        const int32_t done = m_mode->update();
        bench->players[size_t(player)].buttons = 0;
        bench->app.fade().step();
        // The layer can be null, as when the animation file was not put in the tree, so it
        // advances only when present.
        if (m_mode->titleLayer())
            const_cast<LSsLayer*>(m_mode->titleLayer())->update();
        bench->sound->poll();
        return done;
    }
    // Steps until the step is reached; the count, or -1 after `limit`.
    int32_t stepsUntil(int32_t target, int32_t limit = 4000)
    {
        // The target is tested after stepping, so the count includes the update that reached it,
        // and a title already there still takes one step. The -1 fails the callers'
        // greater-than-zero checks.
        for (int32_t n = 1; n <= limit; ++n) {
            step();
            if (m_mode->step() == target)
                return n;
        }
        return -1;
    }
    int32_t stepsUntilDone(int32_t limit = 4000)
    {
        for (int32_t n = 1; n <= limit; ++n) {
            if (step())
                return n;
        }
        return -1;
    }
    // Reads a 32-bit little-endian word at a byte offset. It takes a new copy of the block on each
    // call, so the value is current.
    static int32_t blockWord(uint32_t offset)
    {
        const std::vector<uint8_t> block = SystemSaveData::copyBlock();
        RByteReader reader(block.data(), block.size());
        uint32_t v = 0;
        reader.peekLE(offset, v);
        return static_cast<int32_t>(v);
    }

    qx::test::TempDir m_settings;
    NoBackupDaemon m_daemon;
    std::unique_ptr<ScreenTestHarness> bench;
    std::unique_ptr<LGameMode_title> m_mode;
};

TEST_F(TitleTest, StartByAnyPlayerPreparesAFreshPlayAndAsksForTheCardReader)
{
    using namespace SystemSaveDataLayout;
    GameDaemonService::install(nullptr); // off the cabinet: no attract silence
    for (int32_t player = 0; player < 4; ++player) {
        SystemSaveData::reset();
        SystemSaveData::setLastChosenQuest(LSubMode_questList::kTimeAttackList, 7);
        // These values differ from the expected ones, so the checks below can tell that the start
        // really reset them.
        bench->playData.bestClearTimes.fill(1234);
        bench->playData.questCounter = 3;
        enter();
        ASSERT_EQ(m_mode->titleLayer()->getPlayState(), 4) << "stopped until played";
        EXPECT_FALSE(m_mode->titleLayer()->isVisible());
        ASSERT_GT(stepsUntil(2), 0);
        // The first update in step 2 is its entry, so the press comes one update later.
        step();
        // Reading the sounds empties the record, which leaves just the start's sound for the next
        // check.
        bench->sounds();
        EXPECT_EQ(step(kStart, player), 0);
        EXPECT_EQ(m_mode->step(), 5) << "player " << player;
        EXPECT_EQ(bench->sounds(), Sounds{kSeEnter});
        EXPECT_GT(stepsUntilDone(), 30) << "after the 30-frame fade";
        EXPECT_EQ(bench->app.modes().nextId(), kGameModeCardReader);
        EXPECT_EQ(blockWord(kCounters + 4), 0) << "the last time-attack entry";
        // A quest's flag number is its id plus 40, so an id of 142 uses flag 182.
        for (const int32_t id : TovQuestTable::questIds()) {
            EXPECT_TRUE(SystemSaveData::getFlag(id + 40));
            EXPECT_TRUE(SystemSaveData::isFlagNew(id + 40));
        }
        for (const int32_t time : bench->playData.bestClearTimes)
            ASSERT_EQ(time, 21599999);
        EXPECT_EQ(bench->playData.questCounter, 1);
        // The finished title left the card reader as the next mode. The title has to be asked for
        // again before the next player's round.
        bench->app.requestChangeMode(kGameModeTitle);
    }
}

TEST_F(TitleTest, StartClearsTheCountsOfEveryRecordButKeepsTheBestTimes)
{
    using namespace SystemSaveDataLayout;
    enter();
    ASSERT_GT(stepsUntil(2), 0);
    step();
    std::vector<uint8_t> block = SystemSaveData::copyBlock();
    // The loop runs over four 32-bit words per record and writes the lowest byte of each. The
    // first three words are the counts; the fourth, at offset 12, is the best time.
    for (uint32_t i = 0; i < kRecordCount * 4; ++i)
        block[kRecords + 4 * i] = 9;
    // The edits were made on a copy, so they take effect only when the block is handed back.
    ASSERT_TRUE(SystemSaveData::takeStoredBlock(block));
    const int32_t bestTime = blockWord(kRecords + 12);
    step(kStart);
    ASSERT_EQ(m_mode->step(), 5);
    for (const uint32_t record : {0u, 450u, 899u}) {
        for (uint32_t word = 0; word < 3; ++word)
            EXPECT_EQ(blockWord(kRecords + kRecordSize * record + 4 * word), 0) << record << "/" << word;
        EXPECT_EQ(blockWord(kRecords + kRecordSize * record + 12), bestTime) << "the best time stays";
    }
}

TEST_F(TitleTest, TheTitleComesInFor129FramesAndStartWithACreditCutsItShort)
{
    enter();
    ASSERT_EQ(stepsUntil(1), 11) << "the 10-frame fade in";
    EXPECT_EQ(stepsUntil(2), 130) << "entry, then 129 counting frames";

    qx::arcadelib::Control_addCredit(1);
    enter();
    ASSERT_GT(stepsUntil(1), 0);
    step();
    // With a credit the loop animation starts within this update, but the step number stays 1
    // until the following one. Without the press, step 1 would last 130 updates.
    step(kStart);
    EXPECT_TRUE(bench->playData.isStartRequested());
    EXPECT_EQ(m_mode->titleLayer()->anime(), 1) << "the loop in the same update";
    EXPECT_EQ(m_mode->step(), 1);
    step();
    EXPECT_EQ(m_mode->step(), 2);
}

TEST_F(TitleTest, PanelButtonOneHeldOpensTheAccessCodeOnlyWithTheCardService)
{
    qx::test::FakeCardScreens cards;
    GameCardScreensSlot::install(&cards);
    for (const bool up : {false, true}) {
        cards.up = up;
        enter();
        ASSERT_GT(stepsUntil(2), 0);
        step();
        // The press is held for 59 updates, one short of the threshold. The 60th brings the
        // counter to 60 and opens step 6 if the card service is up; otherwise the step stays 2 and
        // one update without the button returns the counter to 0.
        for (int32_t n = 0; n < 59; ++n)
            step(kPanel1, 1);
        EXPECT_EQ(m_mode->step(), 2);
        step(kPanel1, 1);
        EXPECT_EQ(m_mode->holdCounter(), 60);
        EXPECT_EQ(m_mode->step(), up ? 6 : 2);
        if (!up) {
            step();
            EXPECT_EQ(m_mode->holdCounter(), 0) << "released";
            continue;
        }
        EXPECT_GT(stepsUntilDone(), 0);
        EXPECT_EQ(bench->app.modes().nextId(), kGameModeCardAccessCodeConfirm);
    }
}

TEST_F(TitleTest, AfterTheAttractTimeTheTitleFadesToTheBootLogo)
{
    enter();
    ASSERT_GT(stepsUntil(2), 0);
    EXPECT_EQ(stepsUntil(3), LGameMode_title::kAttractFrames + 1) << "the entry, then 1800 frames";
    // The first update in step 3 starts the fade, 30 more reach step 4, and the next one reports
    // done.
    step();
    EXPECT_TRUE(bench->app.fade().isFading());
    EXPECT_EQ(stepsUntil(4), 30);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(bench->app.modes().nextId(), kGameModeBootLogo);
}

TEST_F(TitleTest, WithoutTheTitleAnimationTheMusicPlaysAndTheBootLogoFollows)
{
    GameDaemonService::install(nullptr); // off the cabinet: no attract silence
    enter(false);
    // The music is checked before any step, so enter() itself must have started it.
    EXPECT_EQ(GameSound::detail::state().currentBgmId, LGameMode_title::kMusicId);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(bench->app.modes().nextId(), kGameModeBootLogo);
}

} // namespace
