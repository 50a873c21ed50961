/*
 * Enters the result screen with a cleared quest prepared in the game data and checks what it does
 * on entry: comparing the best time, paying rewards and bonus money, and laying out the reward
 * rows. clear() builds a fresh bench and fills in quest, character and clock; a test then adds its
 * own values and calls enter(). The last tests follow the screen on to the top menu.
 */
#include "game/screens/LGameMode_result.h"

#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"

#include "tests/support/EndingFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using qx::test::EndingTree;

constexpr uint32_t kA = 0x1;
constexpr uint32_t kB = 0x80000000u;
constexpr int32_t kItem = 7;
constexpr GameModeId kTopMenu = 3;

class ResultTest : public qx::test::EndingTest {
protected:
    void SetUp() override
    {
        EndingTest::SetUp();
        LGameMode_result::install();
    }
    // A fresh bench with the cleared quest: the first listed quest for a
    // time-table kind, else a row outside the list.
    int32_t clear(uint8_t kind, int32_t character, int32_t clock)
    {
        // Comes first because the values below, and those a test sets after clear(), have to land
        // in the game data of the new bench.
        reopen();
        const int32_t quest = TovQuestTable::questIds()[0];
        quests.addQuest(quest, kind);
        data().questIndex = quest;
        data().questCounter = character;
        data().questClock = clock;
        return quest;
    }
    LGameMode_result& enter()
    {
        ending->bench.app.requestChangeMode(LGameMode_result::kModeId);
        // The helper returns a reference, so it cannot use a fatal assertion, which needs a void
        // function.
        EXPECT_TRUE(ending->until([&] { return mode() != nullptr; }, 20));
        return *mode();
    }
    LGameMode_result* mode() { return ending->current<LGameMode_result>(); }
};

TEST_F(ResultTest, TheBestTimeKeepsTheBetterOneAndMarksANewRecord)
{
    struct Case {
        int32_t stored;
        int32_t clock;
        int32_t best;
        bool record;
    };
    // Smaller is better. 5000 beats an empty record, but not 4000. 21600000 beats 30000000 and so
    // counts as a record, yet what is shown and stored is capped at kNoRecordTime.
    const Case cases[] = {
        {LGameData::kNoRecordTime, 5000, 5000, true}, // a first clear
        {4000, 5000, 4000, false},
        {30000000, 21600000, LGameData::kNoRecordTime, true}, // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        clear(2, 1, c.clock);
        // Entry 0 belongs to character 1 and the first quest in the list.
        data().bestClearTimes[0] = c.stored;
        LGameMode_result& m = enter();
        EXPECT_EQ(m.newRecord(), c.record);
        EXPECT_EQ(m.bestTime(), c.best);
        EXPECT_EQ(data().bestClearTimes[0], c.best);
    }
}

TEST_F(ResultTest, OutsideTheTimeTablesTheOldBestIsNoTimeAndNothingIsStored)
{
    // Character 0 would read before the tables; the list position -1 too.
    clear(2, 0, 5000);
    // A stored time of 1 would beat 5000 if it were read, so a new record proves that the table
    // was not consulted, and the untouched ones prove that it was not written.
    data().bestClearTimes.fill(1);
    LGameMode_result& m = enter();
    EXPECT_TRUE(m.newRecord());
    EXPECT_EQ(m.bestTime(), 5000);
    for (const int32_t t : data().bestClearTimes)
        ASSERT_EQ(t, 1);
    // The number is (character - 1) * 80 + position + 1, so character 2 at position 5 gives 80 + 5
    // + 1 = 86. Characters outside 1 to 3 and a negative position give -1.
    EXPECT_EQ(LGameMode_result::rankingId(1, 0), 1);
    EXPECT_EQ(LGameMode_result::rankingId(3, 0), 161);
    EXPECT_EQ(LGameMode_result::rankingId(2, 5), 86);
    for (const auto& [character, position] : {std::pair{1, -1}, {0, 0}, {4, 0}})
        EXPECT_EQ(LGameMode_result::rankingId(character, position), -1);
}

TEST_F(ResultTest, RewardsArePaidByKind)
{
    struct Case {
        uint8_t kind;
        int32_t items;
        int32_t savedItems;
        int32_t money;
    };
    // The save: 3 of the item and 50 money; the play: 9 and 100; the reward: 2.
    const Case cases[] = {{1, 11, 11, 100}, {2, 9, 3, 100}, {3, 5, 5, 100}, {4, 9, 3, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        SystemSaveData::reset();
        clear(c.kind, 1, 5000);
        SystemSaveData::setItemCount(kItem, 3);
        SystemSaveData::setMoney(50);
        data().itemCounts[kItem] = 9;
        data().money = 100;
        data().questBonusItemCount = 1;
        data().questBonusItems[0] = kItem;
        data().questBonusAmounts[0] = 2;
        LGameMode_result& m = enter();
        EXPECT_EQ(data().itemCounts[kItem], c.items);
        EXPECT_EQ(SystemSaveData::getItemCount(kItem), c.savedItems);
        EXPECT_EQ(data().money, c.money);
        EXPECT_EQ(m.rewardRows().size(), c.kind == 1 || c.kind == 3 ? 1u : 0u);
        EXPECT_EQ(data().questBonusItemCount, 0) << "the rewards are cleared";
    }
}

TEST_F(ResultTest, BonusMoneyIsAddedAndMovesTheRewardRowsDown)
{
    for (const int16_t bonus : {int16_t(0), int16_t(500)}) {
        SCOPED_TRACE(bonus);
        clear(1, 1, 5000);
        data().money = 100;
        data().questBonusMoney = bonus;
        data().questBonusItemCount = 2;
        // The same item twice still makes two rows; equal items are not merged.
        data().questBonusItems = {kItem, kItem};
        data().questBonusAmounts = {1, 1};
        LGameMode_result& m = enter();
        EXPECT_EQ(data().money, 100 + bonus);
        EXPECT_EQ(m.bonusText() != nullptr, bonus > 0);
        ASSERT_EQ(m.rewardRows().size(), 2u);
        // The second row lies 32 below the first, at 288 + 32 = 320 without bonus money and at 344
        // + 32 = 376 with it.
        EXPECT_FLOAT_EQ(m.rewardRows()[1]->y(), (bonus > 0 ? 344.0f : 288.0f) + 32.0f);
        EXPECT_EQ(data().questBonusMoney, 0);
    }
}

TEST_F(ResultTest, AOrBAfterTheBoardLeadsToTheTopMenuWithThePlayTimeLimitRearmed)
{
    for (const uint32_t button : {kA, kB}) {
        SCOPED_TRACE(button);
        clear(1, 1, 5000);
        LGameMode_result& m = enter();
        // Counted right after entry, so the limit is started when the screen opens and not when it
        // is left.
        EXPECT_EQ(ending->overlays.started, 1);
        ASSERT_TRUE(ending->until([&] { return m.step() == 200; }, 200));
        ending->press(button);
        EXPECT_EQ(m.step(), 900);
        // Asks for the pending request and not for m, since the mode may be gone once the change
        // is made.
        ASSERT_TRUE(ending->until([&] { return ending->nextId() == kTopMenu; }, 100));
    }
}

TEST_F(ResultTest, AMissingLogoStillReachesTheTopMenu)
{
    EndingTree::write(root(), false);
    // Removed before clear() opens the fresh bench, so the screen never finds the picture.
    std::filesystem::remove(root() / "spec_opx3/result_logo.rtex");
    clear(1, 1, 5000);
    // Requested directly, because enter() expects the mode to become current and stay long enough
    // to be returned. The limit of 20 frames shows that no button is waited for.
    ending->bench.app.requestChangeMode(LGameMode_result::kModeId);
    ASSERT_TRUE(ending->until([&] { return ending->nextId() == kTopMenu; }, 20));
}

}
