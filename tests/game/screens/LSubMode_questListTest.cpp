/*
 * Checks the quest list in its time-attack and tutorial forms: which quests it shows, how cursor
 * and window move, and what a choice hands on. Quest rows and open flags decide the contents and
 * must be in place before open builds the list and steps it to its input or empty step. Presses
 * then drive it, and the tests read its fields until closes reports it gone; the outcome is left
 * in the static s_result, the play data and the save data.
 */
#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LSubMode_opx3_buttonSetting.h"
#include "game/screens/LSubMode_questList.h"

#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScreenTestHarness.h"
#include "tests/support/TopMenuFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qx::test::ScreenTestHarness;
using qx::test::TopMenuFixture;
using Ids = std::vector<int32_t>;

constexpr uint32_t kA = 0x1;
constexpr uint32_t kB = 0x80000000u;
constexpr uint32_t kStart = 0x800;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
constexpr uint32_t kLeft = 0x8000;
constexpr uint32_t kRight = 0x10000;
constexpr uint32_t kCharacterButton = 0x2;
constexpr int32_t kTimeAttack = LSubMode_questList::kTimeAttackList;
constexpr int32_t kTutorial = LSubMode_questList::kTutorialList;
constexpr size_t kArrows = 14;

class QuestListTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        SystemSaveData::reset();
        TopMenuFixture::writeSystemUi(root());
        bench = std::make_unique<ScreenTestHarness>();
        bench->recordSound(root());
        bench->app.preloadCaches();
        // Closes all time-attack courses, so that a list holds just what the test itself opens.
        for (int32_t id : LSubMode_questList::kTimeAttackIds)
            SystemSaveData::setFlag(LSubMode_questList::openFlag(kTimeAttack, id), false);
    }
    void TearDown() override
    {
        // gtest calls TearDown even when SetUp ended early, and bench is then still null.
        if (bench)
            bench->app.releaseCaches();
        bench.reset();
        SystemSaveData::reset();
        FsTestRoot::TearDown();
    }

    // Time-attack courses of kind 2 (story quests for kind 1), open.
    void openCourses(const Ids& ids, uint8_t kind = 2)
    {
        for (int32_t id : ids) {
            quests.addQuest(id, kind);
            // A course is listed when it has both a quest row and this flag. Clearing the new mark
            // as well keeps badges off rows for which a test sets none.
            SystemSaveData::setFlag(LSubMode_questList::openFlag(kTimeAttack, id), true);
            SystemSaveData::setFlagNew(LSubMode_questList::openFlag(kTimeAttack, id), false);
        }
    }
    // The first n ids of the time-attack table.
    static Ids firstCourses(size_t n)
    {
        return Ids(LSubMode_questList::kTimeAttackIds.begin(), LSubMode_questList::kTimeAttackIds.begin() + n);
    }
    // The list pushed and stepped to its input (or empty-list) step.
    LSubMode_questList& open(int32_t kind)
    {
        list = new LSubMode_questList(kind);
        bench->app.pushSubMode(list);
        // The limit of 40 updates keeps the test from hanging on a list that reaches neither step.
        for (int32_t i = 0; i < 40 && list->step != 100 && list->step != 105; ++i)
            bench->step();
        bench->sounds();
        return *list;
    }
    // Steps until the list has closed; false when it stays.
    bool closes()
    {
        for (int32_t i = 0; i < 60; ++i) {
            if (bench->subModes() == 0)
                return true;
            bench->step();
        }
        return false;
    }
    int32_t guide() { return bench->playData.guideBar().currentId(); }

    TopMenuFixture quests;
    std::unique_ptr<ScreenTestHarness> bench;
    LSubMode_questList* list = nullptr;
};

TEST_F(QuestListTest, TheTimeAttackListHoldsTheOpenRowsInTableOrderWithTheirBadges)
{
    openCourses({192, 142, 143});
    quests.addQuest(145, 2);
    SystemSaveData::setFlag(LSubMode_questList::openFlag(kTimeAttack, 144), true);
    SystemSaveData::setFlagNew(LSubMode_questList::openFlag(kTimeAttack, 143), true);
    LSubMode_questList& l = open(kTimeAttack);
    EXPECT_EQ(l.ids, (Ids{142, 143, 192})) << "144 is open but has no row, 145 has a row but is closed";
    // Badge layers start at index 2, one per row: 143 is row 1, so layer 3 is the one that shows.
    const std::vector<bool> badges{l.ssLayers[2]->isVisible(), l.ssLayers[3]->isVisible(), l.ssLayers[4]->isVisible(),
                                   l.ssLayers[5]->isVisible()};
    EXPECT_EQ(badges, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(guide(), 23);
    EXPECT_FALSE(SystemSaveData::isFlagNew(10)) << "the top menu's time-attack entry is no longer new";
}

TEST_F(QuestListTest, NineEntriesPlayTheFirstPageArrowsFewerHideThem)
{
    // The sizes have to rise, because courses opened in one pass stay open in the next; 9 after 20
    // would still list 20.
    for (size_t n : {size_t(8), size_t(9), size_t(20)}) {
        SCOPED_TRACE(n);
        openCourses(firstCourses(n));
        LSubMode_questList& l = open(kTimeAttack);
        EXPECT_EQ(l.ssLayers[kArrows]->isVisible(), n >= 9);
        if (n >= 9) {
            EXPECT_EQ(l.ssLayers[kArrows]->anime(), 89);
        }
        // With nine rows in view, top can go up to 20 - 9 = 11. The first right gives top 9, a
        // middle page with anime 88; the second stops at 11, the last page with anime 90.
        if (n == 20) {
            bench->press(kRight);
            EXPECT_EQ(l.ssLayers[kArrows]->anime(), 88);
            bench->press(kRight);
            EXPECT_EQ(l.ssLayers[kArrows]->anime(), 90);
        }
        l.exitRequested = 1;
        closes();
    }
}

TEST_F(QuestListTest, PagesStopAtTheEndsAndUpWrapsFromTheFirstEntry)
{
    openCourses(firstCourses(20));
    LSubMode_questList& l = open(kTimeAttack);
    struct Move {
        uint32_t button;
        int32_t cursor;
        int32_t top;
    };
    // The moves run on one list, so each starts where the last one ended. Left and right shift
    // cursor and top by nine and stop at the limits: from cursor 9 and top 9, right gives cursor
    // 18 and top 11 instead of 18, and another right stops at 19. From cursor 10 and top 2, left
    // gives 1 and top 0 instead of -7.
    const Move moves[] = {{kLeft, 0, 0},   {kUp, 19, 11},   {kDown, 0, 0},   {kRight, 9, 9},
                          {kRight, 18, 11}, {kRight, 19, 11}, {kLeft, 10, 2}, {kLeft, 1, 0}, {kLeft, 0, 0}};
    for (const Move& m : moves) {
        bench->press(m.button);
        EXPECT_EQ(l.cursor, m.cursor) << m.button;
        EXPECT_EQ(l.top, m.top) << m.button;
    }
}

TEST_F(QuestListTest, TheCharacterButtonCyclesAndSwitchesBothTimeColumns)
{
    openCourses({142, 143});
    const int32_t p = TovQuestTable::indexOfQuestId(143);
    ASSERT_GE(p, 0);
    constexpr int32_t kNone = LGameData::kNoRecordTime;
    // Times count sixtieths of a second: 59 shows as .98, and 216000 + 3600 + 61 is one hour, one
    // minute, one second and one sixtieth, shown as 01:01:01.01. kNone shows as dashes.
    const int32_t times[3][2] = {{59, kNone}, {kNone, 216000 + 3600 + 61}, {3600, 60}};
    for (int32_t c = 0; c < 3; ++c) {
        bench->playData.bestClearTimes[size_t(c * LGameData::kSlotsPerCategory + p)] = times[c][0];
        bench->playData.rankingScores[size_t(c * LGameData::kSlotsPerCategory + p)] = times[c][1];
    }
    LSubMode_questList& l = open(kTimeAttack);
    struct Want {
        int32_t character;
        std::u16string best;
        std::u16string top;
    };
    const Want wants[] = {{1, u"00:00:00.98", u"--:--:--.--"},
                          {2, u"--:--:--.--", u"01:01:01.01"},
                          {3, u"00:01:00.00", u"00:00:01.00"},
                          {1, u"00:00:00.98", u"--:--:--.--"}};
    for (size_t i = 0; i < std::size(wants); ++i) {
        if (i > 0)
            bench->press(kCharacterButton);
        EXPECT_EQ(l.character, wants[i].character);
        EXPECT_EQ(l.rows[1].best->text(), wants[i].best);
        EXPECT_EQ(l.rows[1].top->text(), wants[i].top);
    }
}

TEST_F(QuestListTest, ACharacterChangeWithAMoveKeepsTheCursorInTheWindow)
{
    openCourses(firstCourses(20));
    LSubMode_questList& l = open(kTimeAttack);
    for (int32_t i = 0; i < 8; ++i)
        bench->press(kDown);
    ASSERT_EQ(l.cursor, 8);
    // Cursor 8 is the last of the nine visible rows, so this down has to scroll; top becomes 1
    // although the character changes in the same step.
    bench->press(kDown | kCharacterButton);
    EXPECT_EQ(l.cursor, 9);
    EXPECT_EQ(l.top, 1);
    EXPECT_EQ(l.character, 2);
    bench->press(kDown);
    EXPECT_EQ(l.top, 2) << "the window moves by one row, not a page";
}

TEST_F(QuestListTest, TheListOpensOnTheLastChosenIdWhenItIsListed)
{
    openCourses({142, 143, 144});
    // 144 is the third listed id, giving cursor 2. 9999 and the closed 145 are not listed, so the
    // cursor falls back to 0.
    for (const auto& [stored, cursor] : std::vector<std::pair<int32_t, int32_t>>{{144, 2}, {9999, 0}, {145, 0}}) {
        SystemSaveData::setLastChosenQuest(kTimeAttack, stored);
        LSubMode_questList& l = open(kTimeAttack);
        EXPECT_EQ(l.cursor, cursor) << stored;
        l.exitRequested = 1;
        closes();
    }
}

TEST_F(QuestListTest, ATutorialRowStartsAtOnceAnotherRowAsksForTheCharacter)
{
    openCourses({142, 143});
    // Turns 142 into a tutorial row with character 3 while play holds character 2; starting it
    // from this list leaves the 2 in place.
    quests.addQuest(142, LSubMode_questList::kTutorialKind, 3);
    bench->playData.questCounter = 2;
    LSubMode_questList& first = open(kTimeAttack);
    EXPECT_FALSE(first.rows[0].best->isVisible()) << "a tutorial row has no time columns";
    EXPECT_TRUE(first.rows[1].best->isVisible());
    bench->press(kA);
    EXPECT_EQ(first.step, 900);
    ASSERT_TRUE(closes());
    // Static, so it outlives the list: 2 means a choice from this list, 1 from the tutorial list
    // and 0 none.
    EXPECT_EQ(LSubMode_questList::s_result, 2);
    EXPECT_EQ(bench->playData.questIndex, 142);
    EXPECT_EQ(bench->playData.questCounter, 2);
    EXPECT_EQ(SystemSaveData::getLastChosenQuest(kTimeAttack), 142);

    LSubMode_questList& l = open(kTimeAttack);
    EXPECT_EQ(l.cursor, 0) << "reopened on the chosen id";
    bench->press(kDown);
    bench->press(kA);
    bench->step();
    EXPECT_EQ(l.step, 801);
    // The selection counts from 0, so 1 is character 2, the one in play; the later down moves it
    // to 2, and play gets character 3.
    EXPECT_EQ(l.selectionCursor, 1);
    EXPECT_TRUE(l.selectionBar->isVisible());
    bench->press(kB);
    bench->step();
    EXPECT_EQ(l.step, 100);
    EXPECT_EQ(l.character, 2);
    EXPECT_EQ(l.cursor, 1);
    EXPECT_EQ(guide(), 23);
    EXPECT_FALSE(l.selectionBar->isVisible());
    bench->press(kA);
    bench->step();
    bench->press(kDown);
    bench->press(kA);
    ASSERT_TRUE(closes());
    EXPECT_EQ(LSubMode_questList::s_result, 2);
    EXPECT_EQ(bench->playData.questIndex, 143);
    EXPECT_EQ(bench->playData.questCounter, 3);
}

TEST_F(QuestListTest, TheTutorialListHandsOverTheRowsOwnCharacter)
{
    quests.addQuest(52, LSubMode_questList::kTutorialKind, 3);
    SystemSaveData::setFlag(LSubMode_questList::openFlag(kTutorial, 52), true);
    LSubMode_questList& l = open(kTutorial);
    EXPECT_EQ(l.ids, Ids{52});
    EXPECT_EQ(guide(), 6);
    // Has no effect on this list; on the time-attack list 3 would go on to 1.
    bench->press(kCharacterButton);
    EXPECT_EQ(l.character, 3);
    bench->press(kA);
    ASSERT_TRUE(closes());
    EXPECT_EQ(LSubMode_questList::s_result, 1);
    EXPECT_EQ(bench->playData.questCounter, 3);
    EXPECT_EQ(SystemSaveData::getLastChosenQuest(kTutorial), 52);
}

TEST_F(QuestListTest, StartOpensTheButtonSettings)
{
    openCourses({142});
    LSubMode_questList& l = open(kTimeAttack);
    bench->press(kStart);
    EXPECT_EQ(bench->subModes(), 2);
    EXPECT_EQ(l.step, 151);
}

TEST_F(QuestListTest, AnEmptyListLeavesOnStartOrBWithNothingChosen)
{
    // SetUp closed the courses and none is opened here, so the list goes to step 105, where A does
    // nothing.
    for (uint32_t button : {kStart, kB}) {
        LSubMode_questList& l = open(kTimeAttack);
        EXPECT_EQ(l.step, 105);
        bench->press(kA);
        EXPECT_EQ(l.step, 105);
        bench->press(button);
        EXPECT_TRUE(closes());
        EXPECT_EQ(LSubMode_questList::s_result, 0);
    }
}

}
