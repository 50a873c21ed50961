/*
 * Drives the library screen through a ScreenTestHarness with button masks and checks its rows,
 * cursor, tabs, detail texts and what it writes on leaving. Tests first fill the item and enemy
 * tables and the collected and new bits in SystemSaveData, then call open(), which pushes the
 * screen and steps it to a step that takes input. Later presses act on that same instance, and the
 * tests read its public members directly. The save data is shared static state, so it is reset
 * before and after a test.
 */
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/screens/LSubMode_library.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "game/screens/LSubMode_tat_event.h"
#include "script/TatManager.h"

#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/ScreenTestHarness.h"
#include "tests/support/TopMenuFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qx::test::LibraryFixture;
using qx::test::ScreenTestHarness;
using qx::test::TopMenuFixture;
using Rows = std::vector<int32_t>;

// Button masks are single bits, so a test can OR two of them to send both buttons in one step.
constexpr uint32_t kB = 0x80000000u;
constexpr uint32_t kX = 0x8;
constexpr uint32_t kL = 0x20;
constexpr uint32_t kR = 0x40;
constexpr uint32_t kDown = 0x4000;
constexpr uint32_t kRight = 0x10000;
// The flag number of a table row is the base plus the row, for the collected bit and the new bit
// alike.
constexpr int32_t kItemFlag = LSubMode_library::kItemFlagBase;
constexpr int32_t kEnemyFlag = LSubMode_library::kEnemyFlagBase;
constexpr int32_t kIngredientTab = 2;
constexpr int32_t kSeSelect = 135;

class LibraryTest : public FsTestRoot {
protected:
    // The first-visit flag is turned off so that the screen goes straight to its list. The UI
    // files are written before the harness exists and before preloadCaches() runs.
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        SystemSaveData::reset();
        SystemSaveData::setFlagNew(LSubMode_library::kFirstVisitFlag, false);
        TopMenuFixture::writeSystemUi(root());
        bench = std::make_unique<ScreenTestHarness>();
        bench->recordSound(root());
        bench->app.preloadCaches();
    }
    void TearDown() override
    {
        // bench is still null when SetUp ended before creating it, so the caches are released only
        // when it exists.
        if (bench)
            bench->app.releaseCaches();
        bench.reset();
        SystemSaveData::reset();
        FsTestRoot::TearDown();
    }

    // Ingredients 1..count, collected when `collected`, none new.
    void addIngredients(int32_t count, bool collected)
    {
        // Rows start at 1 because the screen's list uses 0 to mark a locked row. Kind 1 puts the
        // items on the ingredient tab.
        for (int32_t row = 1; row <= count; ++row) {
            tables.addItem(row, 1);
            SystemSaveData::setFlag(kItemFlag + row, collected);
            SystemSaveData::setFlagNew(kItemFlag + row, false);
        }
    }
    // The screen pushed and stepped to its input step on `tab`.
    LSubMode_library& open(int32_t tab = kIngredientTab)
    {
        // The fixture keeps only a raw pointer to read the screen's state and never deletes it
        // itself.
        library = new LSubMode_library();
        bench->app.pushSubMode(library);
        // Input starts at step 100 on a tab with rows and at 110 on an empty one. The limit of 60
        // steps lets a screen that never gets there fail its checks instead of hanging the run.
        for (int32_t i = 0; i < 60 && library->step != 100 && library->step != 110; ++i)
            bench->step();
        // The screen opens on tab 0, so the tab number equals the number of R presses.
        for (int32_t t = 0; t < tab; ++t)
            pressAndSettle(kR);
        // Reading the recorded sounds also drops them, so a test hears only what follows open().
        bench->sounds();
        return *library;
    }
    // Step 99 is the passage between tabs. Waiting for it to end keeps the next press from landing
    // in the middle of a tab change.
    void pressAndSettle(uint32_t buttons)
    {
        bench->press(buttons);
        for (int32_t i = 0; i < 4 && library->step == 99; ++i)
            bench->step();
    }
    // Leaves the screen and reports whether the save flow was pushed.
    bool leaveSaves()
    {
        bench->press(kB);
        for (int32_t i = 0; i < 40 && library->step != 1000; ++i)
            bench->step();
        // EXPECT is used because an ASSERT cannot appear in a function that returns a value.
        EXPECT_EQ(library->step, 1000);
        return dynamic_cast<LSubMode_saveData_confData*>(bench->app.modes().topMode()) != nullptr;
    }

    LibraryFixture tables;
    std::unique_ptr<ScreenTestHarness> bench;
    LSubMode_library* library = nullptr;
};

// A row that is not collected stays in the list as 0, takes the name of item 0 and is drawn at
// half alpha. The rate is padded to three places, so zero has two leading spaces.
TEST_F(LibraryTest, NothingCollectedShowsLockedRowsAndRateZero)
{
    addIngredients(3, false);
    LSubMode_library& l = open();
    EXPECT_EQ(l.list, (Rows{0, 0, 0}));
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(l.rowNames[size_t(k)]->text(), TextTable::getItemName(0));
        EXPECT_FLOAT_EQ(l.rowNames[size_t(k)]->color().a, 128.0f / 255.0f);
    }
    EXPECT_EQ(l.collectionRatePercent, 0);
    EXPECT_NE(l.rateText->text().find(u"  0％"), std::u16string::npos);
    EXPECT_FALSE(l.thumbnail->isVisible()) << "a locked row shows no picture";
}

TEST_F(LibraryTest, TheRateTruncatesAndSurvivesEmptyTables)
{
    struct Case {
        int32_t items, enemies, owned, seen, rate;
    };
    // The first case has 10 + 5 = 15 of 78 + 66 = 144 rows, or 10.4 percent, shown as 10. The
    // second has nothing to divide by and must give 0. The third has 3 of 3 and gives 100.
    for (const Case c : {Case{78, 66, 10, 5, 10}, Case{0, 0, 0, 0, 0}, Case{2, 1, 2, 1, 100}}) {
        SCOPED_TRACE(c.items);
        LibraryFixture rows;
        SystemSaveData::reset();
        for (int32_t r = 1; r <= c.items; ++r) {
            rows.addItem(r, uint8_t(1 + r % 4));
            SystemSaveData::setFlag(kItemFlag + r, r <= c.owned);
        }
        for (int32_t r = 1; r <= c.enemies; ++r) {
            rows.addEnemy(r, uint16_t(1 + r % 2));
            SystemSaveData::setFlag(kEnemyFlag + r, r <= c.seen);
        }
        // Rows without a picture or without a kind do not count.
        rows.addItem(150, 0);
        rows.item(151).kind = 1;
        // Both rows are marked collected so that counting them would show. With otherwise empty
        // tables they would make 2 of 2, or 100 percent, where 0 is expected.
        SystemSaveData::setFlag(kItemFlag + 150, true);
        SystemSaveData::setFlag(kItemFlag + 151, true);
        EXPECT_EQ(LSubMode_library::collectionRate(), c.rate);
    }
}

// Sorted by key, the rows come as 5 (key 0), 2 and 4 (key 1), then 1 and 3 (key 5). Row 3 is
// locked, so its place at the end holds 0: locked rows are sorted like the others.
TEST_F(LibraryTest, RowsFollowTheSortKeyAndEqualKeysKeepRowOrder)
{
    const std::vector<uint16_t> keys{5, 1, 5, 1, 0};
    for (int32_t row = 1; row <= 5; ++row) {
        tables.addItem(row, 1, keys[size_t(row - 1)]);
        SystemSaveData::setFlag(kItemFlag + row, row != 3);
    }
    tables.addItem(6, 2);
    SystemSaveData::setFlag(kItemFlag + 6, true);
    EXPECT_EQ(open().list, (Rows{5, 2, 4, 1, 0})) << "row 3 is locked; the dish is on another tab";
}

// A page is nine rows. With 12 rows the first Right goes from 0 to 9, and the second would reach
// 18 but stops at 11, with the top row at 12 - 9 = 3.
TEST_F(LibraryTest, CursorWrapsDownStopsOnTheLastPageAndResetsOnATabChange)
{
    addIngredients(12, true);
    // Two dishes that are not collected give the next tab rows of its own, so the reset is checked
    // on a list that is not empty.
    tables.addItem(20, 2);
    tables.addItem(21, 2);
    LSubMode_library& l = open();
    bench->press(kRight);
    EXPECT_EQ(l.cursor, 9);
    bench->press(kRight);
    EXPECT_EQ(l.cursor, 11) << "right on the last page stops at the last row";
    EXPECT_EQ(l.top, 3);
    bench->press(kDown);
    EXPECT_EQ(l.cursor, 0) << "down on the last row wraps";
    EXPECT_EQ(l.top, 0);
    // Moves the cursor off 0 first, otherwise the reset to 0 after the tab change would prove
    // nothing.
    bench->press(kDown);
    pressAndSettle(kR);
    EXPECT_EQ(l.tab, 3);
    EXPECT_EQ(l.cursor, 0);
    EXPECT_EQ(l.list, (Rows{0, 0}));
}

// The three rows are added with the same kind and edible value, yet 3 is tagged as food and 6 and
// 9 as drinks, so the item number decides the tag.
TEST_F(LibraryTest, EdibleItemsCarryDrinkOrFoodAndAMissingThumbnailHidesOnlyIt)
{
    for (const int32_t row : {3, 6, 9}) {
        tables.addItem(row, 1).edible = 1;
        SystemSaveData::setFlag(kItemFlag + row, true);
    }
    tables.writeThumbnail(root(), 3);
    LSubMode_library& l = open();
    ASSERT_EQ(l.list, (Rows{3, 6, 9}));
    const std::vector<std::u16string> tags{u"ITEM_LIST:TAG_EAT", u"ITEM_LIST:TAG_DRINK", u"ITEM_LIST:TAG_DRINK"};
    for (size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.tagTexts[1]->text(), TextTable::getUiText(tags[i]));
        EXPECT_TRUE(l.tagTexts[1]->isVisible());
        EXPECT_EQ(l.thumbnail->isVisible(), i == 0) << "only row 3 has its picture";
        EXPECT_TRUE(l.detailA[1]->isVisible()) << "the description stays";
        EXPECT_EQ(l.detailA[1]->text(), TextTable::getItemDesc(l.list[i]));
        bench->press(kDown);
    }
}

TEST_F(LibraryTest, TheInfoButtonSwitchesPagesOnlyWithARecipe)
{
    tables.addItem(1, 1);
    TovItemInfo& dish = tables.addItem(2, 1);
    dish.cookable = 1;
    // An ingredient is a pair of item number and needed amount. With the counts set below, item 1
    // is short with 2 of 3, while item 4 has the 1 it needs.
    dish.ingredients[0] = {1, 3};
    dish.ingredients[1] = {4, 1};
    for (const int32_t row : {1, 2})
        SystemSaveData::setFlag(kItemFlag + row, true);
    bench->playData.itemCounts[1] = 2;
    bench->playData.itemCounts[4] = 1;
    LSubMode_library& l = open();
    const std::u16string description = l.detailA[1]->text();
    bench->press(kX);
    EXPECT_TRUE(bench->sounds().empty()) << "no recipe: the info button does nothing";
    EXPECT_EQ(l.detailA[1]->text(), description);

    bench->press(kDown);
    // Drops the cursor sound so that the next check sees only the sound of the info button.
    bench->sounds();
    EXPECT_EQ(bench->playData.guideBar().currentId(), 12);
    EXPECT_EQ(l.detailA[1]->text(), TextTable::getItemName(1)) << "the recipe page comes first";
    EXPECT_EQ(l.detailB[1]->text(), u"2/  3");
    EXPECT_FLOAT_EQ(l.detailB[1]->color().r, 224.0f / 255.0f) << "short of the ingredient";
    EXPECT_FLOAT_EQ(l.detailB[2]->color().r, 16.0f / 255.0f);
    bench->press(kX);
    EXPECT_EQ(bench->sounds(), (std::vector<int32_t>{kSeSelect}));
    EXPECT_EQ(l.detailA[1]->text(), TextTable::getItemDesc(2));
    bench->press(kX);
    EXPECT_EQ(l.detailA[1]->text(), TextTable::getItemName(1));
}

// Both buttons arrive in the same step. If cancel won, the screen would leave; instead R moves to
// the empty tab 3 (step 110) and L moves back to tab 2 (step 100).
TEST_F(LibraryTest, ATabKeyWithCancelChangesTheTabAndStays)
{
    addIngredients(2, true);
    LSubMode_library& l = open();
    bench->step(kR | kB);
    for (int32_t i = 0; i < 4; ++i)
        bench->step();
    EXPECT_EQ(l.tab, 3);
    EXPECT_EQ(l.step, 110);
    bench->press(kL | kB);
    bench->steps(4);
    EXPECT_EQ(l.tab, 2);
    EXPECT_EQ(l.step, 100);
}

// The cursor rests on the locked creature on tab 0 and then on ingredient 1 on tab 2. Only the
// ingredient loses its new bit, since a locked row must not use up the mark of something the
// player has not seen.
TEST_F(LibraryTest, LeavingClearsTheNewBitsOfSelectedRowsOnlyThenSaves)
{
    addIngredients(3, true);
    tables.addEnemy(7, 1);
    for (const int32_t flag : {kItemFlag + 1, kItemFlag + 3, kEnemyFlag + 7})
        SystemSaveData::setFlagNew(flag, true);
    LSubMode_library& l = open(0);
    EXPECT_EQ(l.list, (Rows{0}));
    pressAndSettle(kR);
    pressAndSettle(kR);
    EXPECT_TRUE(l.ssLayers[2]->isVisible()) << "row 1's NEW mark";
    EXPECT_TRUE(leaveSaves());
    EXPECT_FALSE(SystemSaveData::isFlagNew(kItemFlag + 1));
    EXPECT_TRUE(SystemSaveData::isFlagNew(kItemFlag + 3)) << "never selected";
    EXPECT_TRUE(SystemSaveData::isFlagNew(kEnemyFlag + 7)) << "the locked creature row hides which one it is";
}

// The cursor stays on row 1, which is not new. No bit changes, so there is nothing to save and the
// screen leaves without the save flow.
TEST_F(LibraryTest, LeavingWithoutANewRowSelectedPushesNothing)
{
    addIngredients(3, true);
    SystemSaveData::setFlagNew(kItemFlag + 2, true);
    open();
    EXPECT_FALSE(leaveSaves());
    EXPECT_TRUE(SystemSaveData::isFlagNew(kItemFlag + 2));
}

TEST_F(LibraryTest, TheFirstVisitSavesThenRunsItsEventBeforeTheList)
{
    addIngredients(2, true);
    LibraryFixture::writeScript(root(), u"sub/firstaction_library.txt");
    SystemSaveData::setFlagNew(LSubMode_library::kFirstVisitFlag, true);
    library = new LSubMode_library();
    bench->app.pushSubMode(library);
    // open() is no use here because it waits for an input step, while a first visit stops at 301
    // with other modes on top.
    for (int32_t i = 0; i < 60 && library->step != 301; ++i)
        bench->step();
    ASSERT_EQ(library->step, 301);
    EXPECT_FALSE(SystemSaveData::isFlagNew(LSubMode_library::kFirstVisitFlag));
    EXPECT_EQ(TatManager::nextEventPath(), RResourceUtil::scriptPath(u"sub/firstaction_library.txt"));
    EXPECT_NE(dynamic_cast<LSubMode_saveData_confData*>(bench->app.modes().topMode()), nullptr);
    EXPECT_EQ(bench->subModes(), 3);
    // Down is sent in every step until the save flow closes, so a list that took input too early
    // would show a moved cursor.
    for (int32_t i = 0; i < 20 && bench->subModes() == 3; ++i)
        bench->step(kDown);
    EXPECT_NE(dynamic_cast<LSubMode_tat_event*>(bench->app.modes().topMode()), nullptr) << "the event follows";
    EXPECT_EQ(library->cursor, 0) << "the list takes no input meanwhile";
}

}
