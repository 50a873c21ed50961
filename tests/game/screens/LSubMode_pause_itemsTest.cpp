/*
 * Tests the item screen of the pause menu: which items each tab lists, the action menu, making and
 * eating items, and the marks and saving on closing. Items are put in the tables and in the
 * player's counts first, then open() pushes the screen and act() takes one action from the row
 * through question and result back to the list. Eating needs a running game-play mode, which
 * enterGamePlay() sets up with a PlayRecorder as its link. Save data and the mode creators outlive
 * a test, so TearDown puts them back.
 */
#include "game/app/GamePlayLink.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/screens/LSubMode_dialog.h"
#include "game/screens/LSubMode_library.h"
#include "game/screens/LSubMode_pause_items.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "layout/LGameMode.h"
#include "script/TatManager.h"

#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/ScreenTestHarness.h"
#include "tests/support/TopMenuFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qx::test::LibraryFixture;
using qx::test::ScreenTestHarness;
using qx::test::TopMenuFixture;
using Items = std::vector<int32_t>;
using Sounds = std::vector<int32_t>;

constexpr uint32_t kA = 0x1;
constexpr uint32_t kB = 0x80000000u;
constexpr uint32_t kX = 0x8;
constexpr uint32_t kR = 0x40;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
constexpr uint32_t kRight = 0x10000;
constexpr int32_t kItemFlag = LSubMode_library::kItemFlagBase;
// Heard when a decision is refused, for example when nothing can be done with the item or its
// ingredients are short.
constexpr int32_t kSeChime = 4;
constexpr GameModeId kGamePlay = 6;
using Screen = LSubMode_pause_items;

// Takes the place of the running play and only records what the screen asks of it. The eating test
// reads hudUpdates to see that the display was refreshed once; a timer is noted by number without
// its value.
class PlayRecorder : public GamePlayLink {
public:
    void clearPlayerTimers() override {}
    void setPlayerTimer(int32_t timer, int32_t) override { timers.push_back(timer); }
    void updateHud() override { ++hudUpdates; }
    std::vector<int16_t> factoryValues(std::u16string_view) const override { return {}; }

    std::vector<int32_t> timers;
    int32_t hudUpdates = 0;
};

class ItemScreenTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        SystemSaveData::reset();
        SystemSaveData::setFlagNew(Screen::kFirstVisitFlag, false);
        TopMenuFixture::writeSystemUi(root());
        LibraryFixture::writeResultAnimations(root(), 10);
        bench = std::make_unique<ScreenTestHarness>();
        bench->recordSound(root());
        bench->app.preloadCaches();
    }
    void TearDown() override
    {
        if (bench) {
            // The link points at the play member of this fixture, so it is cleared before the
            // harness is taken down.
            bench->playData.gamePlay = nullptr;
            bench->app.releaseCaches();
        }
        bench.reset();
        // The creator was registered for the whole process, so it is removed to keep the mode from
        // leaking into other tests.
        LGameMode::registerCreator(kGamePlay, nullptr);
        SystemSaveData::reset();
        FsTestRoot::TearDown();
    }

    // The game-play mode runs under the screen.
    void enterGamePlay()
    {
        LGameMode::registerCreator(kGamePlay, [] { return new LGameMode(); });
        bench->app.requestChangeMode(kGamePlay);
        // The request alone does not switch modes; the change takes effect at the start of the
        // next frame, which is run here by hand.
        bench->app.modes().beginFrame();
        ASSERT_EQ(bench->app.modes().currentId(), kGamePlay);
        bench->playData.gamePlay = &play;
    }
    // An item of that kind, collected and held `count` times.
    TovItemInfo& own(int32_t item, uint8_t kind, int32_t count)
    {
        TovItemInfo& row = tables.addItem(item, kind);
        SystemSaveData::setFlag(kItemFlag + item, true);
        SystemSaveData::setFlagNew(kItemFlag + item, false);
        bench->playData.itemCounts[size_t(item)] = count;
        return row;
    }
    // A dish made from two of ingredient 1.
    TovItemInfo& recipe(int32_t dish, int32_t count)
    {
        TovItemInfo& row = own(dish, 2, count);
        row.cookable = 1;
        row.ingredients[0] = {1, 2};
        return row;
    }
    Screen& open(int32_t tab = 0)
    {
        screen = new Screen();
        bench->app.pushSubMode(screen);
        // Step 100 means a tab with rows and 110 an empty tab. Both take input, so either one ends
        // the wait.
        for (int32_t i = 0; i < 60 && screen->step != 100 && screen->step != 110; ++i)
            bench->step();
        for (int32_t t = 0; t < tab; ++t)
            settle(kR);
        bench->sounds();
        return *screen;
    }
    void settle(uint32_t buttons)
    {
        bench->press(buttons);
        // Lets the tab change at step 99 finish before the next button is sent.
        for (int32_t i = 0; i < 4 && screen->step == 99; ++i)
            bench->step();
    }
    // Decide on the row, choose the action at `row` of the menu and answer Yes.
    void act(int32_t row)
    {
        // Assumes the cursor is already on the wanted item. An ASSERT failing in here ends only
        // this helper, and the calling test goes on.
        bench->press(kA);
        bench->step();
        for (int32_t r = 0; r < row; ++r)
            bench->press(kDown);
        bench->press(kA);
        bench->step();
        ASSERT_EQ(screen->step, 210);
        // Repeated A presses get through the question and choose Yes, which is selected from the
        // start; a test that wants No has to move the dialog's cursor to 1.
        for (int32_t i = 0; i < 40 && screen->step == 210; ++i)
            bench->press(kA);
        ASSERT_EQ(screen->step, 216);
        // Decide skips the rest of the result animation.
        for (int32_t i = 0; i < 40 && screen->step == 216; ++i)
            bench->press(kA);
        ASSERT_EQ(screen->step, 217);
        bench->press(kA);
        bench->steps(2);
        // The list may have rows (100), still be changing (99), or have lost its last row through
        // the action (110).
        ASSERT_EQ(screen->step == 100 || screen->step == 99 || screen->step == 110, true) << screen->step;
        bench->steps(2);
    }
    int32_t guide() { return bench->playData.guideBar().currentId(); }

    LibraryFixture tables;
    std::unique_ptr<ScreenTestHarness> bench;
    // Members are destroyed in reverse order, so play would go before bench; TearDown has already
    // cleared the link and reset bench by then.
    PlayRecorder play;
    Screen* screen = nullptr;
};

TEST_F(ItemScreenTest, TabsListOwnedAndMakeableCollectedItems)
{
    own(1, 1, 3);
    own(2, 1, 0);
    recipe(3, 0);
    own(4, 3, 1);
    own(5, 2, 0);
    // Has no ingredients and could therefore always be made, but it is not marked collected, so no
    // tab may list it.
    tables.addItem(6, 1).cookable = 1;
    bench->playData.itemCounts[6] = 0;
    // Gathering also adds to the owned count, which is why item 1 ends up with 3 + 2 = 5.
    LibraryFixture::gather(bench->playData, 4, 1);
    LibraryFixture::gather(bench->playData, 1, 2);
    Screen& s = open();
    // The tabs are everything, kinds 1, 2 and 3, and the gathered items. Dish 3 is not held, but
    // its two units of item 1 are there, so it appears on the first tab. Dish 5 has no recipe and
    // is listed only under dishes.
    const std::vector<Items> expected{{1, 3, 4}, {1}, {3, 5}, {4}, {1, 4}};
    for (int32_t tab = 0; tab < Screen::kTabs; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(s.list, expected[size_t(tab)]) << "6 is makeable but never collected";
        settle(kR);
    }
    EXPECT_EQ(s.rows[0].count->text(), u"5") << "back on tab 0 the owned count";
}

TEST_F(ItemScreenTest, AQuestOtherThanTheStoryDropsDishesAndUnownedItems)
{
    own(1, 1, 3);
    recipe(3, 1);
    // Changed to kind 1, this is an item that can be made but is not owned, so it tests the
    // ownership rule apart from the rule for dishes.
    recipe(4, 0).kind = 1;
    struct Case {
        bool gamePlay;
        uint8_t questKind;
        Items list;
    };
    enterGamePlay();
    bench->playData.questRunning = 1;
    // Kind 2 leaves just item 1, while kind 1, the story, keeps the held dish 3 and the makeable
    // item 4 as well.
    for (const Case& c : {Case{true, 2, {1}}, Case{true, 1, {1, 3, 4}}}) {
        SCOPED_TRACE(int32_t(c.questKind));
        bench->playData.questKind = c.questKind;
        Screen& s = open();
        EXPECT_EQ(s.list, c.list);
        // Closes the screen directly, so the next case opens a new one that builds its list under
        // the other quest kind.
        s.exitRequested = 1;
        bench->step();
    }
}

TEST_F(ItemScreenTest, AnEmptyTabShowsNothingAndTakesOnlyTabKeysAndCancel)
{
    own(1, 1, 1);
    Screen& s = open(3);
    EXPECT_TRUE(s.list.empty());
    EXPECT_EQ(s.step, 110);
    // The row slots exist whatever the list holds, so on an empty tab their texts have to be
    // hidden.
    for (const Screen::Row& row : s.rows)
        EXPECT_FALSE(row.name->isVisible());
    EXPECT_FALSE(s.anims[1]->isVisible()) << "no list cursor";
    EXPECT_NE(s.anims[13]->getPlayState(), 1);
    bench->press(kA);
    bench->press(kDown);
    EXPECT_EQ(s.step, 110);
    EXPECT_TRUE(bench->sounds().empty());
    settle(kR);
    EXPECT_EQ(s.tab, 4);
    bench->press(kB);
    EXPECT_EQ(s.step, 901);
}

TEST_F(ItemScreenTest, UpWrapsAndRightPagesByNineToTheLastRow)
{
    for (int32_t item = 1; item <= 12; ++item)
        own(item, 1, 1);
    Screen& s = open();
    bench->press(kUp);
    EXPECT_EQ(s.cursor, 11);
    // Three more presses go from 11 to 8. Right would then reach 17 and stops at the last row, 11,
    // with the top at 12 - 9 = 3.
    bench->press(kUp);
    bench->press(kUp);
    bench->press(kUp);
    EXPECT_EQ(s.cursor, 8);
    bench->press(kRight);
    EXPECT_EQ(s.cursor, 11);
    EXPECT_EQ(s.top, 3);
    EXPECT_EQ(s.anims[13]->anime(), 76) << "the last page";
}

TEST_F(ItemScreenTest, TheActionMenuFollowsThePlayAndTheItem)
{
    // Item 1 is food and 6 a drink. Four units of item 1 are enough for the two that dish 20
    // needs, so the dish can be made.
    own(1, 1, 4).edible = 1;
    own(6, 1, 1).edible = 1;
    recipe(20, 0).edible = 1;
    Screen& s = open(2);
    ASSERT_EQ(s.list, (Items{20}));
    bench->press(kA);
    bench->step();
    EXPECT_EQ(s.menuKind, 1) << "made once, count 0: Make and Close";
    EXPECT_EQ((std::vector<int32_t>{s.menuActions[0], s.menuActions[1]}), (std::vector<int32_t>{1, 2}));
    bench->press(kB);
    bench->step();
    // Three presses lead from tab 2 over 3 and 4 back to tab 0, where the edible items are listed
    // with the dish.
    settle(kR);
    settle(kR);
    settle(kR);
    ASSERT_EQ(s.list, (Items{1, 6, 20}));
    bench->sounds();
    bench->press(kA);
    bench->step();
    EXPECT_EQ(s.menuKind, Screen::kNoMenu) << "outside the play nothing is eaten";
    EXPECT_EQ(bench->sounds(), (Sounds{kSeChime}));

    // The first screen is closed before the play starts, and the next one is opened with the link
    // already set.
    s.exitRequested = 1;
    bench->step();
    enterGamePlay();
    Screen& inPlay = open();
    bench->press(kDown);
    bench->press(kA);
    bench->step();
    EXPECT_EQ(inPlay.menuKind, 0);
    EXPECT_EQ(inPlay.menuActions[0], Screen::kDrink);
    EXPECT_EQ(inPlay.menuTexts[0]->text(), TextTable::getUiText(u"ITEM_LIST:DIALOG_DRINK"));
}

TEST_F(ItemScreenTest, TheMenuOpensBelowHighRowsAndAboveLowOnes)
{
    // Nine items fill one page exactly, so the cursor row is also the row's place on the screen.
    for (int32_t item = 1; item <= 9; ++item)
        recipe(item, 1);
    // The direction changes between rows 6 and 7: the frame is at 546 when the menu opens below
    // row 6 and at 416 when it opens above row 7.
    for (const auto& [row, frameY] : {std::pair{6, 450.0f + 16.0f + 80.0f}, std::pair{7, 490.0f - 154.0f + 80.0f}}) {
        SCOPED_TRACE(row);
        Screen& s = open();
        for (int32_t r = 0; r < row; ++r)
            bench->press(kDown);
        bench->press(kA);
        bench->step();
        ASSERT_EQ(s.step, 201);
        EXPECT_FLOAT_EQ(s.menuFrame->y(), frameY);
        s.exitRequested = 1;
        bench->step();
    }
}

TEST_F(ItemScreenTest, AShortRecipeChimesAndNoReturnsToTheList)
{
    own(1, 1, 1);
    recipe(20, 0);
    Screen& s = open(2);
    bench->press(kA);
    bench->step();
    bench->sounds();
    // Make is chosen with one unit of the two that are needed. The screen chimes, shows a message
    // and is back at step 100 without asking the question.
    bench->press(kA);
    bench->step();
    EXPECT_EQ(bench->sounds().front(), kSeChime);
    EXPECT_NE(dynamic_cast<LSubMode_dialog*>(bench->app.modes().topMode()), nullptr) << "the not-enough message";
    EXPECT_EQ(s.step, 100);

    bench->playData.itemCounts[1] = 2;
    for (int32_t i = 0; i < 40 && bench->subModes() > 1; ++i)
        bench->press(kA);
    ASSERT_EQ(bench->subModes(), 1);
    // The details switch redraws the row with the new count.
    bench->press(kX);
    // Taken before the menu and the question open, as the size the guide bar stack must return to.
    const size_t guides = bench->playData.guideBar().stack().size();
    bench->press(kA);
    bench->step();
    bench->press(kA);
    bench->step();
    ASSERT_EQ(s.step, 210);
    auto* question = dynamic_cast<LSubMode_dialog*>(bench->app.modes().topMode());
    ASSERT_NE(question, nullptr);
    // The answer can be picked only once the dialog is choosing, so the cursor is not set before
    // that.
    for (int32_t i = 0; i < 40 && question->step != LSubMode_dialog::kChoosing; ++i)
        bench->step();
    question->cursor = 1;
    for (int32_t i = 0; i < 40 && s.step == 210; ++i)
        bench->press(kA);
    EXPECT_EQ(s.step, 100);
    EXPECT_EQ(bench->playData.guideBar().stack().size(), guides) << "No pops the guide bar";
    EXPECT_EQ(bench->playData.itemCount(20), 0);
}

TEST_F(ItemScreenTest, MakingUsesHeldUnitsBeforeGatheredOnesAndCapsAt999)
{
    own(1, 1, 0);
    LibraryFixture::gather(bench->playData, 1, 2);
    // Set after gathering, because gathering adds to the count. The player now owns 5, of which 2
    // are gathered stock.
    bench->playData.itemCounts[1] = 5;
    TovItemInfo& dish = recipe(20, 0);
    dish.ingredients[0] = {1, 4};
    Screen& s = open(2);
    // Four of the 5 units are used, which leaves 1. The three that were not gathered go first,
    // then one gathered unit, so the stock falls from 2 to 1.
    act(0);
    EXPECT_EQ(bench->playData.itemCount(20), 1);
    EXPECT_EQ(bench->playData.itemCount(1), 1);
    EXPECT_EQ(bench->playData.getBackpack()->getStock(1), 1) << "the stock drops once owned equals it";
    EXPECT_EQ(s.rows[0].count->text(), u"1");

    bench->playData.itemCounts[1] = 4;
    bench->playData.itemCounts[20] = 999;
    // Switching the details redraws the row with the counts written behind the screen's back, so
    // that the dish can be made again.
    bench->press(kX);
    act(0);
    EXPECT_EQ(bench->playData.itemCount(20), 999);
}

TEST_F(ItemScreenTest, EatingRaisesGaugesAndBuffsOnlyInThePlay)
{
    TovItemInfo& fish = own(1, 1, 3);
    fish.edible = 1;
    // A gain is worth twelve times its number: 10 raises 100 to 220 and 1 gives 12. The second
    // gauge would reach 100 + 7200 and stops at 6000, while a gain of 0 leaves 5990 alone.
    fish.gaugeGains = {10, 600, 0, 1, 0};
    fish.buffKind = 7;
    LibraryFixture::gather(bench->playData, 1, 1);
    // Three are owned but only one is gathered stock. Eating on the gathered tab takes that one,
    // so the tab becomes empty while two units are still owned.
    bench->playData.itemCounts[1] = 3;
    bench->playData.gauges = {100.0f, 100.0f, 0.0f, 0.0f, 5990.0f};
    enterGamePlay();
    Screen& s = open(4);
    ASSERT_EQ(s.list, (Items{1}));
    EXPECT_TRUE(s.buffText->isVisible());
    EXPECT_EQ(s.buffText->text(), TextTable::getUiText(u"ITEM_INFO:Buff_WalkingSpeedUp"));
    EXPECT_TRUE(s.buffIcon->isVisible());
    act(0);
    EXPECT_EQ(bench->playData.gauges, (std::array<float, 5>{220.0f, 6000.0f, 0.0f, 12.0f, 5990.0f}));
    EXPECT_EQ(bench->playData.currentItem, 1);
    EXPECT_EQ(play.hudUpdates, 1);
    EXPECT_EQ(bench->playData.itemCount(1), 2);
    EXPECT_TRUE(s.list.empty()) << "the last gathered unit was eaten";
}

TEST_F(ItemScreenTest, ClosingClearsTheMarksOfShownItemsAndSaves)
{
    for (int32_t item = 1; item <= 3; ++item) {
        own(item, 1, 1);
        SystemSaveData::setFlagNew(kItemFlag + item, true);
    }
    Screen& s = open();
    // Item 1 is shown on opening and item 2 after this press. The cursor never reaches item 3, so
    // its mark must remain.
    bench->press(kDown);
    bench->press(kB);
    for (int32_t i = 0; i < 40 && s.step != 1000; ++i)
        bench->step();
    EXPECT_NE(dynamic_cast<LSubMode_saveData_confData*>(bench->app.modes().topMode()), nullptr);
    EXPECT_FALSE(SystemSaveData::isFlagNew(kItemFlag + 1));
    EXPECT_FALSE(SystemSaveData::isFlagNew(kItemFlag + 2));
    EXPECT_TRUE(SystemSaveData::isFlagNew(kItemFlag + 3)) << "never shown";
}

TEST_F(ItemScreenTest, TheFirstVisitSavesThenRunsItsEventBeforeTheList)
{
    own(1, 1, 1);
    LibraryFixture::writeScript(root(), u"sub/firstaction_items.txt");
    SystemSaveData::setFlagNew(Screen::kFirstVisitFlag, true);
    screen = new Screen();
    bench->app.pushSubMode(screen);
    // Waits for step 301 directly, because open() would wait for an input step that a first visit
    // does not reach while other modes are on top.
    for (int32_t i = 0; i < 60 && screen->step != 301; ++i)
        bench->step();
    ASSERT_EQ(screen->step, 301);
    EXPECT_FALSE(SystemSaveData::isFlagNew(Screen::kFirstVisitFlag));
    EXPECT_EQ(TatManager::nextEventPath(), RResourceUtil::scriptPath(u"sub/firstaction_items.txt"));
    EXPECT_NE(dynamic_cast<LSubMode_saveData_confData*>(bench->app.modes().topMode()), nullptr);
    // The save flow is on top, with two modes below it: the event that runs next and the item
    // screen.
    EXPECT_EQ(bench->subModes(), 3);
}

}
