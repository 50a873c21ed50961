/*
 * Runs the top menu inside the application's own mode stack, with the time-attack list and the
 * quit question opening above it as sub modes. enter() requests the menu and waits for the list;
 * awaitList(), press() and reach() then carry control between list and menu, whose numbered steps
 * the tests check. The menu works on shared state: save flags and records, play data, the script
 * manager's named values and the static s_lastEntry. SetUp closes the time-attack courses, so the
 * list is empty until a test opens one.
 */
#include "game/app/GameAppServices.h"
#include "game/app/GameScriptData.h"
#include "game/app/SystemSaveData.h"
#include "game/play/TovFieldLoader.h"
#include "game/screens/LGameMode_topMenu.h"
#include "game/screens/LSubMode_dialog.h"
#include "game/screens/LSubMode_questList.h"
#include "script/TatManager.h"

#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScreenTestHarness.h"
#include "tests/support/TopMenuFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qx::test::ScreenTestHarness;
using qx::test::TopMenuFixture;
using Sounds = std::vector<int32_t>;

constexpr uint32_t kA = 0x1;
constexpr uint32_t kB = 0x80000000u;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
constexpr uint32_t kLeft = 0x8000;
constexpr int32_t kSeSelectNew = 135;
constexpr int32_t kTimeAttack = LSubMode_questList::kTimeAttackList;
constexpr int32_t kEnableTimeAttack = 4;
// The quest rows name this script as quest/q.txt; the menu is expected to put the leading folders
// in front when it hands the path to the script manager.
constexpr const char* kScript = "/common/script_tat/opx3/quest/q.txt";

// Counts the starts of the play-time limit; the rest of the overlays is not there.
class LimitStarts final : public GameOverlayService {
public:
    void setup() override {}
    void teardown() override {}
    void createCreditOverlay() override {}
    void updateCreditOverlay() override {}
    void updateCardServiceNotice() override {}
    void updateClosingTimeNotice() override {}
    void updatePlayTimeLimit() override {}
    void applyContinueTimeSetting() override {}
    void startPlayTimeLimit() override { ++starts; }
    void clearPlayTimeLimit() override {}

    // Counts up across entries; a test that expects an exact number over several rounds sets it
    // back to 0 itself.
    int32_t starts = 0;
};

class TopMenuTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        SystemSaveData::reset();
        // The interface files and the script go into the tree before the bench exists, because
        // preloadCaches() below reads from that tree.
        TopMenuFixture::writeSystemUi(root());
        put(kScript, "end\n");
        bench = std::make_unique<ScreenTestHarness>();
        bench->recordSound(root());
        bench->app.preloadCaches();
        manager = new TatManager(scriptData);
        TatManager::setInstance(manager.get());
        setField(R"([{"id": 1000}])");
        // Leaves no course open, so a test sees just the ones it opens with openCourse().
        for (int32_t id : LSubMode_questList::kTimeAttackIds)
            SystemSaveData::setFlag(LSubMode_questList::openFlag(kTimeAttack, id), false);
        LGameMode_topMenu::install();
        GameOverlayServiceSlot::install(&limit);
    }
    void TearDown() override
    {
        GameOverlayServiceSlot::install(nullptr);
        // TearDown also runs when SetUp ended early, and the bench may not have been made then.
        if (bench)
            bench->app.releaseCaches();
        bench.reset();
        // setInstance() was given a raw pointer, so it is cleared before the fixture drops its own
        // reference.
        TatManager::setInstance(nullptr);
        manager = nullptr;
        TovFieldLoader::setInstance(nullptr);
        SystemSaveData::reset();
        FsTestRoot::TearDown();
    }

    // Wraps the JSON text in a block of exactly its length, with no terminating zero, and makes
    // the parsed loader the current instance.
    static void setField(const std::string& json)
    {
        rs_ptr<TovFieldLoader> loader = new TovFieldLoader();
        rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(json.size()), 4);
        std::copy(json.begin(), json.end(), block->data());
        loader->parse(block);
        TovFieldLoader::setInstance(loader);
    }
    // A course needs both its quest row and its open flag here, since SetUp cleared the flags.
    void openCourse(int32_t id, uint8_t kind, int16_t character = 1)
    {
        quests.addQuest(id, kind, character);
        SystemSaveData::setFlag(LSubMode_questList::openFlag(kTimeAttack, id), true);
    }
    // One fixed step of the application's modes with player 0 holding the buttons.
    void step(uint32_t buttons = 0)
    {
        bench->players[0].buttons = buttons;
        bench->input.sampleStep(true);
        bench->app.modes().beginFrame();
        bench->app.updateModes();
        if (bench->sound)
            bench->sound->poll();
    }
    // The second step releases the buttons, so the next press() is seen as a new press and not as
    // a held button.
    void press(uint32_t buttons)
    {
        step(buttons);
        step();
    }
    // The menu made by the application and stepped until it shows the list.
    LGameMode_topMenu& enter()
    {
        bench->app.requestChangeMode(LGameMode_topMenu::kModeId);
        for (int32_t i = 0; i < 20 && bench->subModes() == 0; ++i)
            step();
        menu = dynamic_cast<LGameMode_topMenu*>(bench->app.modes().currentMode());
        // The cast gives null both for no mode and for a mode of another type. A throw is used
        // because the function returns a reference, and the ASSERT macros work only in functions
        // returning void.
        if (!menu)
            throw std::runtime_error("no top menu");
        return *menu;
    }
    // Null whenever the topmost mode is not a quest list, for example while a dialog covers it.
    LSubMode_questList* shownList() const { return dynamic_cast<LSubMode_questList*>(bench->app.modes().topMode()); }
    // Steps until the list is up and in its input step (or empty-list step).
    void awaitList()
    {
        for (int32_t i = 0; i < 60; ++i) {
            LSubMode_questList* list = shownList();
            if (list && (list->step == 100 || list->step == 105))
                return;
            step();
        }
        ADD_FAILURE() << "no list";
    }
    // Steps until the menu reaches the step (at most `limit` steps).
    bool reach(int32_t menuStep, int32_t limit = 200)
    {
        // The state is tested before each step, so a menu already there costs none, while a step
        // reached by the very last update is not noticed. Sub modes must be gone too, because the
        // menu keeps its step number while one lies above it.
        for (int32_t i = 0; i < limit; ++i) {
            if (bench->subModes() == 0 && menu->step == menuStep)
                return true;
            step();
        }
        return false;
    }
    // Out of an empty list to the menu's choosing step.
    void backToMenu()
    {
        awaitList();
        press(kB);
        ASSERT_TRUE(reach(100));
        bench->sounds();
    }

    LimitStarts limit;
    TopMenuFixture quests;
    GameScriptData scriptData;
    rs_ptr<TatManager> manager;
    std::unique_ptr<ScreenTestHarness> bench;
    // Borrowed from the application's mode stack: set by enter() and no longer valid once the menu
    // finishes or is replaced.
    LGameMode_topMenu* menu = nullptr;
};

TEST_F(TopMenuTest, EnteringOpensTheTimeAttackListAtOnce)
{
    // The static outlives a single test. Setting it to 0 keeps an earlier quest start from
    // supplying the cursor value 1 expected below.
    LGameMode_topMenu::s_lastEntry = 0;
    LGameMode_topMenu& m = enter();
    ASSERT_NE(shownList(), nullptr);
    EXPECT_EQ(shownList()->kind, kTimeAttack);
    EXPECT_EQ(m.step, 202);
    EXPECT_EQ(m.cursor, 1);
    EXPECT_EQ(bench->app.modes().nextId(), kGameModeNone);
    EXPECT_EQ(limit.starts, 1) << "the list arms the play-time limit";
}

TEST_F(TopMenuTest, BackingOutPlaysTheIntroTextsAppearAsTheirLayersPassTheirFrames)
{
    LGameMode_topMenu& m = enter();
    awaitList();
    press(kB);
    ASSERT_TRUE(reach(1, 40));
    // A value of -1 means the text has not been seen yet, so just the first frame of each text is
    // kept.
    std::vector<int32_t> shownAt(3, -1);
    for (int32_t i = 0; i < 200 && m.step == 1; ++i) {
        // The menu reads the frame its layer shows before the layers move on.
        std::vector<int32_t> frames;
        for (size_t e = 0; e < 3; ++e)
            frames.push_back(static_cast<int32_t>(m.layers[3 + e]->framePosition()));
        step();
        for (size_t e = 0; e < 3; ++e) {
            if (shownAt[e] < 0 && m.texts[e]->isVisible())
                shownAt[e] = frames[e];
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int32_t>{37, 40, 43}));
    ASSERT_TRUE(reach(100, 5));
    for (const rs_ptr<LTextLayer>& text : m.texts)
        EXPECT_TRUE(text->isVisible());
}

TEST_F(TopMenuTest, UpAndDownWrapOverTheThreeEntries)
{
    LGameMode_topMenu& m = enter();
    backToMenu();
    struct Move {
        uint32_t button;
        int32_t cursor;
    };
    // The cursor starts at 1. Up gives 0 and then wraps to 2; Down wraps to 0 and goes on to 1 and
    // 2.
    for (const Move& move : {Move{kUp, 0}, Move{kUp, 2}, Move{kDown, 0}, Move{kDown, 1}, Move{kDown, 2}}) {
        press(move.button);
        EXPECT_EQ(m.cursor, move.cursor);
        EXPECT_EQ(bench->sounds(), Sounds{kSeSelectNew});
    }
}

TEST_F(TopMenuTest, AnOpenCourseEnablesTimeAttackWithItsNewMark)
{
    for (bool open : {false, true}) {
        // Flag and new mark are both cleared first, so a set value must come from the menu's own
        // look at the open courses.
        SystemSaveData::setFlag(kEnableTimeAttack, false);
        SystemSaveData::setFlagNew(kEnableTimeAttack, false);
        SystemSaveData::setFlag(LSubMode_questList::openFlag(kTimeAttack, 267), open);
        enter();
        EXPECT_EQ(SystemSaveData::getFlag(kEnableTimeAttack), open);
        EXPECT_EQ(SystemSaveData::isFlagNew(kEnableTimeAttack), open);
        // Moves on to the title and lets the open list close, so the next round gets a new menu.
        bench->app.requestChangeMode(kGameModeTitle);
        for (int32_t i = 0; i < 100 && bench->subModes() > 0; ++i)
            step();
    }
}

TEST_F(TopMenuTest, AQuestStartCountsTheAttemptSetsTheItemsAndRecordsTheScript)
{
    struct Case {
        uint8_t kind;
        int32_t category;
        bool itemsCleared;
        int32_t nextMode;
    };
    const Case cases[] = {{1, 0, false, 6}, {2, 1, true, 6}, {3, 1, true, 6}, {4, 1, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int32_t(c.kind));
        constexpr int32_t q = 142;
        openCourse(q, c.kind);
        SystemSaveData::setFlagNew(q + 40, true);
        bench->playData.questCounter = 2;
        // Records come in groups of 300 per category: quest 142 uses record 142 in category 0 and
        // 442 in category 1.
        const int32_t record = c.category * 300 + q;
        SystemSaveData::setQuestRecordWord(record, 0, 4);
        SystemSaveData::setItemCount(7, 5);
        // The 9 marks untouched values. After the start, 40 is 1, the 31 values 41 to 71 are 0 and
        // the four values 72 to 75 are 1, while the neighbours 39 and 76 must still hold 9.
        manager->namedValues.fill(9);
        limit.starts = 0;
        enter();
        // Three is neither possible result: a start that clears the items leaves 0, and the others
        // bring back the saved count of 5.
        bench->playData.itemCounts[7] = 3;
        awaitList();
        press(kA);
        // Every kind but 4 takes a second press of A before the quest starts.
        if (c.kind != 4) {
            step();
            press(kA);
        }
        ASSERT_TRUE(reach(211, 80));
        // Stops at the first mode request, so the checks see the state the start has just left.
        for (int32_t i = 0; i < 60 && bench->app.modes().nextId() == kGameModeNone; ++i)
            step();
        EXPECT_EQ(bench->app.modes().nextId(), kGameModeTatEvent);
        EXPECT_EQ(TatManager::nextEventPath(), u"/common/script_tat/opx3/quest/q.txt");
        EXPECT_EQ(TatManager::nextEventMode(), c.nextMode);
        EXPECT_EQ(SystemSaveData::getQuestRecordWord(record, 0), 5);
        EXPECT_EQ(bench->playData.itemCounts[7], c.itemsCleared ? 0 : 5);
        EXPECT_EQ(bench->playData.longPlayTime, 1);
        EXPECT_FALSE(SystemSaveData::isFlagNew(q + 40));
        EXPECT_EQ(bench->playData.questRunning, 1);
        EXPECT_EQ(bench->playData.questIndex, q);
        const auto& values = manager->namedValues;
        EXPECT_EQ(values[40], 1);
        EXPECT_EQ(std::count(values.begin() + 41, values.begin() + 72, 0), 31);
        EXPECT_EQ(std::count(values.begin() + 72, values.begin() + 76, 1), 4);
        EXPECT_EQ(values[39], 9);
        EXPECT_EQ(values[76], 9);
        EXPECT_EQ(LGameMode_topMenu::s_lastEntry, 1);
        EXPECT_EQ(bench->app.modes().currentMode(), nullptr) << "the menu finished";
        EXPECT_EQ(limit.starts, 2) << "armed by the list, started again with the quest";
        bench->app.requestChangeMode(kGameModeTitle);
        for (int32_t i = 0; i < 100 && bench->subModes() > 0; ++i)
            step();
    }
}

TEST_F(TopMenuTest, AStartWithoutScriptOrRowGoesBackToStepZeroAndReopensTheList)
{
    for (bool emptyRow : {false, true}) {
        SCOPED_TRACE(emptyRow);
        quests.addQuest(142, 4, 1, emptyRow ? u"quest/q.txt" : u"quest/missing.txt");
        SystemSaveData::setFlag(LSubMode_questList::openFlag(kTimeAttack, 142), true);
        LGameMode_topMenu& m = enter();
        awaitList();
        press(kA);
        ASSERT_TRUE(reach(211, 80));
        // The row is valid when the quest is picked. Changing the index at step 211 makes the
        // start look for quest 150, which this test never added; the other round has its row but
        // no script file.
        if (emptyRow)
            bench->playData.questIndex = 150;
        for (int32_t i = 0; i < 60 && m.step == 211; ++i)
            step();
        EXPECT_EQ(bench->app.modes().nextId(), kGameModeNone);
        EXPECT_EQ(m.step, 0);
        // From step 0, two updates are enough to bring the list up again.
        step();
        step();
        ASSERT_NE(shownList(), nullptr);
        EXPECT_EQ(shownList()->kind, kTimeAttack);
        bench->app.requestChangeMode(kGameModeTitle);
        for (int32_t i = 0; i < 100 && bench->subModes() > 0; ++i)
            step();
    }
}

TEST_F(TopMenuTest, QuitYesRunsThePlayTimeOutNoReturnsToTheMenu)
{
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        LGameMode_topMenu& m = enter();
        backToMenu();
        bench->playData.playTimer().remaining = 5000;
        // The cursor goes from 1 to 2, the quit entry, and A opens the question as a sub mode.
        press(kDown);
        press(kA);
        EXPECT_EQ(m.step, 901);
        ASSERT_EQ(bench->subModes(), 1) << "the question is up";
        // Gives the dialog time to get past its opening wait, so the presses below are not lost.
        for (int32_t i = 0; i < 20; ++i)
            step();
        // The question starts on No, so Left is needed to answer Yes and a plain A answers No.
        if (yes)
            press(kLeft);
        press(kA);
        for (int32_t i = 0; i < 40 && bench->subModes() > 0; ++i)
            step();
        // The dialog is gone by now; one more update lets the menu act on the answer.
        step();
        EXPECT_EQ(m.step, yes ? 905 : 100);
        EXPECT_EQ(bench->playData.playTimer().remaining, yes ? 60 : 5000);
        for (int32_t i = 0; i < 30; ++i)
            step();
        EXPECT_EQ(m.step, yes ? 905 : 100) << "the menu idles";
        bench->app.requestChangeMode(kGameModeTitle);
    }
}

TEST_F(TopMenuTest, ExitClearsTheInputManagersFirstPauseFlag)
{
    LGameMode_topMenu& m = enter();
    // Set beforehand, so the false seen after exit() shows that exit() cleared it.
    bench->input.setRandomInputBlocked(true);
    m.exit();
    EXPECT_FALSE(bench->input.randomInputBlocked());
}

}
