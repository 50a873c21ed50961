/*
 * Plays through the shop with button presses on a test bench and checks the goods list, the
 * quantity window, the payment, the sounds and the saving on exit. The usual path is open, which
 * waits for the list at step 100, then moveTo, chooseQuantity for step 201, and buy, which answers
 * the dialogs. Money and item counts are read and written in the bench's play data, while flags
 * and saved values go through SystemSaveData. Helpers throw away the sounds they cause, so that a
 * test sees just the sounds of its own presses.
 */
#include "engine/fs/RResourceUtil.h"
#include "game/app/SystemSaveData.h"
#include "game/screens/LSubMode_shop.h"
#include "script/TatManager.h"

#include "tests/support/OptionsFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Goods = std::vector<int32_t>;

constexpr int32_t kTicket = LSubMode_shop::kTicket;
constexpr int32_t kWater = 9;
constexpr int32_t kWaterPrice = 160;
constexpr int32_t kSeTicket = 87;

class ShopTest : public qx::test::OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // While this flag is new the shop runs its first-visit script before the list takes input.
        // The test of the first visit sets it again.
        SystemSaveData::setFlagNew(LSubMode_shop::kSelectShopFlag, false);
        // The ticket is on sale until the second character is unlocked.
        SystemSaveData::setFlag(LSubMode_shop::kEnablePelleFlag, false);
        // Empty scripts, so the events the shop starts find a file but have nothing to run.
        put("/common/script_tat/opx3/sub/firstaction_shop.txt", "");
        put("/common/script_tat/opx3/quest/pelle_001_shop.txt", "");
    }

    LSubMode_shop& open() { return OptionsFixture::open(new LSubMode_shop(), 100); }
    void moveTo(int32_t item)
    {
        // At most one press for each row, so an item that is not on sale ends in the assertion
        // below and not in an endless loop.
        for (size_t i = 0; i < shop->goods.size() && shop->item != item; ++i)
            bench->press(kDown);
        ASSERT_EQ(shop->item, item);
        bench->sounds();
    }
    // A on the cursor row and on to the quantity window.
    void chooseQuantity()
    {
        // Not for the ticket, which goes straight to its confirmation at step 210.
        bench->press(kA);
        bench->step();
        EXPECT_EQ(shop->step, 201);
        bench->sounds();
    }
    // A on the purchase line and Yes in the confirmation, then the message
    // closed.
    void buy()
    {
        // Needs the cursor on option 0, the purchase line. On option 1, A closes the window and
        // there is no dialog to answer.
        bench->press(kA);
        bench->step();
        answer(true);
        answer(false);
    }
    // A reference into the running play data, so tests assign through it. The saved money is a
    // separate value, read with SystemSaveData::getMoney.
    int32_t& money() { return bench->playData.money; }
    int32_t& owned(int32_t item) { return bench->playData.itemCounts[size_t(item)]; }

    // The helpers above work on this pointer, so a test sets it before it calls them.
    LSubMode_shop* shop = nullptr;
};

TEST_F(ShopTest, TheTicketLeadsTheListAndIsBoughtInOneConfirmation)
{
    // Exactly the price of the ticket, so the purchase leaves 0.
    money() = 5000;
    shop = &open();
    EXPECT_EQ(shop->goods, (Goods{kTicket, kWater, 11, 90})) << "shop order, items without an open flag left out";
    EXPECT_EQ(shop->rows[0].count->text(), u"-");
    EXPECT_EQ(shop->rows[1].count->text(), u"0");
    bench->press(kA);
    bench->step();
    EXPECT_EQ(shop->step, 210) << "no quantity window";
    EXPECT_FALSE(shop->quantityWindow->isVisible());
    answer(true);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(owned(kTicket), 1);
    // The purchase sets the flag that keeps the ticket on sale while it is clear, which is why the
    // list at the end begins with the water.
    EXPECT_TRUE(SystemSaveData::getFlag(LSubMode_shop::kEnablePelleFlag));
    const Sounds sounds = bench->sounds();
    EXPECT_NE(std::ranges::find(sounds, kSeTicket), sounds.end());
    answer(false);
    EXPECT_EQ(shop->step, 401);
    EXPECT_EQ(TatManager::nextEventPath(), RResourceUtil::scriptPath(u"quest/pelle_001_shop.txt"));
    EXPECT_TRUE(runDownTo(1)) << "the event and the save flow";
    runTo(*shop, 100);
    EXPECT_EQ(shop->goods, (Goods{kWater, 11, 90}));
}

TEST_F(ShopTest, RightRaisesTheQuantityWhileTheMoneyCoversOneMore)
{
    // 480 covers three at 160. The quantity starts at 1, so two of the four presses raise it and
    // the other two do nothing, without a sound.
    money() = 3 * kWaterPrice;
    shop = &open();
    moveTo(kWater);
    chooseQuantity();
    for (int32_t i = 0; i < 4; ++i)
        bench->press(kRight);
    EXPECT_EQ(shop->quantity, 3);
    EXPECT_EQ(bench->sounds(), (Sounds{kSeSelectNew, kSeSelectNew}));
    // From 3 the first two presses reach 1 and the third has no effect.
    bench->press(kLeft);
    bench->press(kLeft);
    bench->press(kLeft);
    EXPECT_EQ(shop->quantity, 1) << "at least one";
    bench->press(kRight);
    bench->press(kRight);
    buy();
    EXPECT_EQ(money(), 0) << "money equal to the total leaves 0";
    EXPECT_EQ(owned(kWater), 3);
    EXPECT_EQ(shop->rows[1].count->text(), u"3");
}

TEST_F(ShopTest, TheQuantityStopsAtTheCountLimitAndAFullCountIsRefused)
{
    money() = 1000000;
    // 995 leaves room for 4 up to the limit of 999, so three of the eight presses count: 1 to 4.
    // The money would pay for far more, which leaves the count as the limit under test.
    owned(kWater) = 995;
    shop = &open();
    moveTo(kWater);
    chooseQuantity();
    for (int32_t i = 0; i < 8; ++i)
        bench->press(kRight);
    EXPECT_EQ(shop->quantity, 4);
    buy();
    EXPECT_EQ(owned(kWater), 999);
    EXPECT_EQ(money(), 1000000 - 4 * kWaterPrice) << "only what fits is paid";
    bench->sounds();
    // At 999 the row itself refuses: A chimes and opens a message over the shop, and the quantity
    // window stays out of it.
    bench->press(kA);
    EXPECT_EQ(bench->sounds(), Sounds{kSeChime});
    EXPECT_EQ(shop->step, 100);
    EXPECT_EQ(bench->subModes(), 2) << "the error message";
    answer(false);
    EXPECT_EQ(money(), 1000000 - 4 * kWaterPrice);
}

TEST_F(ShopTest, TooLittleMoneyChimesAndShowsTheError)
{
    // One short of the price for a single item.
    money() = kWaterPrice - 1;
    shop = &open();
    moveTo(kWater);
    bench->press(kA);
    EXPECT_EQ(bench->sounds(), Sounds{kSeChime});
    EXPECT_EQ(bench->subModes(), 2);
    answer(false);
    EXPECT_EQ(shop->step, 100);
    EXPECT_EQ(money(), kWaterPrice - 1);
}

TEST_F(ShopTest, CloseEndsWithoutADialogOrAPurchase)
{
    money() = 1000;
    shop = &open();
    moveTo(kWater);
    chooseQuantity();
    // Down moves from the purchase line to the close line.
    bench->press(kDown);
    EXPECT_EQ(shop->option, 1);
    EXPECT_FLOAT_EQ(shop->quantityBar->height, 32.0f);
    bench->press(kA);
    bench->step();
    EXPECT_EQ(bench->subModes(), 1) << "no dialog";
    EXPECT_EQ(shop->step, 100);
    EXPECT_FALSE(shop->quantityWindow->isVisible());
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(owned(kWater), 0);
}

TEST_F(ShopTest, TheQuantityWindowOpensBelowRowsUpTo480AndAboveLowerOnes)
{
    // The extra goods make the list eleven rows long, enough to have rows on both sides of the
    // limit.
    for (int32_t item : {1, 2, 4, 5, 6, 7, 8})
        SystemSaveData::setFlag(LSubMode_shop::kOpenFlagBase + item, true);
    money() = 1000;
    shop = &open();
    ASSERT_EQ(shop->goods, (Goods{kTicket, 1, 2, 4, 5, 6, 7, 8, kWater, 11, 90}));
    // Item 7 has its row at 466, not past 480, so the centre is 466 + 80 = 546. Item 8 is at 490,
    // so the window moves up by 154 and its centre is 490 - 154 + 80 = 416.
    for (const auto& [item, centreY] : {std::pair{7, 466.0f + 80.0f}, std::pair{8, 490.0f - 154.0f + 80.0f}}) {
        SCOPED_TRACE(item);
        moveTo(item);
        chooseQuantity();
        EXPECT_FLOAT_EQ(shop->quantityWindow->y(), centreY);
        bench->press(kB);
        EXPECT_EQ(shop->step, 100);
    }
}

TEST_F(ShopTest, LeavingSavesOnlyAfterAPurchase)
{
    // The pass without a purchase has to come first, while the saved count and money are still 0.
    // The second pass saves 1 and 1000 - 160 = 840.
    for (const bool purchase : {false, true}) {
        SCOPED_TRACE(purchase);
        money() = 1000;
        shop = &open();
        if (purchase) {
            moveTo(kWater);
            chooseQuantity();
            buy();
        }
        bench->sounds();
        bench->press(kB);
        EXPECT_EQ(bench->sounds(), Sounds{kSeCancel});
        runTo(*shop, 1000);
        EXPECT_EQ(bench->subModes(), purchase ? 2 : 1) << "the save flow";
        EXPECT_EQ(SystemSaveData::getItemCount(kWater), purchase ? 1 : 0);
        EXPECT_EQ(SystemSaveData::getMoney(), purchase ? 1000 - kWaterPrice : 0);
        EXPECT_TRUE(runDownTo(0));
    }
}

TEST_F(ShopTest, WithoutGoodsTheCursorStaysOffScreenAndOnlyStartOrBAct)
{
    for (const uint32_t leave : {kStart, kB}) {
        SCOPED_TRACE(leave);
        // open would wait for step 100, but a shop without goods stops at step 110, so it is
        // pushed by hand.
        shop = new LSubMode_shop();
        bench->app.pushSubMode(shop);
        // The goods are emptied once the opening counter has reached 20, before the shop settles
        // on a step. The limit of 100 keeps the loop finite if the counter stands still.
        for (int32_t i = 0; i < 100 && shop->openingCounter < 20; ++i)
            bench->step();
        shop->goods.clear();
        runTo(*shop, 110);
        EXPECT_FLOAT_EQ(shop->cursorY, 800.0f) << "the cursor row is off-screen";
        for (const uint32_t other : {kA, kUp, kDown, kLeft, kRight})
            bench->press(other);
        EXPECT_EQ(shop->step, 110);
        EXPECT_EQ(bench->sounds(), Sounds{});
        bench->press(leave);
        EXPECT_EQ(bench->sounds(), Sounds{kSeCancel});
        EXPECT_TRUE(runDownTo(0));
    }
}

TEST_F(ShopTest, TheFirstVisitRunsItsScriptOnceAndTheListGoesOn)
{
    // Has to be set before the shop is pushed, against the cleared flag from SetUp.
    SystemSaveData::setFlagNew(LSubMode_shop::kSelectShopFlag, true);
    shop = new LSubMode_shop();
    bench->app.pushSubMode(shop);
    runTo(*shop, 301);
    EXPECT_EQ(bench->subModes(), 3);
    // The flag is used up as soon as the script starts, not when it ends.
    EXPECT_FALSE(SystemSaveData::isFlagNew(LSubMode_shop::kSelectShopFlag));
    EXPECT_EQ(TatManager::nextEventPath(), RResourceUtil::scriptPath(u"sub/firstaction_shop.txt"));
    EXPECT_TRUE(runDownTo(1));
    bench->step();
    EXPECT_EQ(shop->step, 100);
    EXPECT_EQ(guide(), 6);
    // The ticket is on row 0, so one down lands on the water and proves that the list takes input
    // again.
    bench->press(kDown);
    EXPECT_EQ(shop->item, kWater);
    EXPECT_EQ(bench->subModes(), 1) << "the script ran once";
}

}
