/*
 * Runs LGameData through item adds, quest starts, enemy defeats, restart records, item buffs and
 * the exchange with the save data, and reads its public fields for the results. The fixture gives
 * each test a new LGameData, but SystemSaveData is static, so SetUp resets it before the play
 * state is built. Calls towards the play mode end in a RecordingPlay, hooked in through the
 * gamePlay pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/app/GamePlayLink.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"

namespace {

// Writes down the calls it gets as short texts, so a test can compare their kind and order in one
// step.
class RecordingPlay : public GamePlayLink {
public:
    void clearPlayerTimers() override { calls.push_back(u"clear"); }
    void setPlayerTimer(int32_t timer, int32_t value) override
    {
        // Adding the timer to u'0' makes one character, a digit for timers 0 to 9. A value other
        // than -1 shows as ?, so a wrong value fails the comparison.
        calls.push_back(u"timer " + std::u16string(1, static_cast<char16_t>(u'0' + timer)) +
                        (value == -1 ? u" -1" : u" ?"));
    }
    void updateHud() override { calls.push_back(u"hud"); }
    std::vector<int16_t> factoryValues(std::u16string_view name) const override
    {
        return name == u"jisei_campset" ? values : std::vector<int16_t>();
    }

    std::vector<std::u16string> calls;
    std::vector<int16_t> values;
};

class LGameDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SystemSaveData::reset();
        data.initialize();
        data.resetPlay();
    }

    LGameData data;
};

}

TEST_F(LGameDataTest, AddItemClampsAt999AndMarksTheItemSeen)
{
    constexpr int32_t tomato = 1;
    EXPECT_TRUE(data.addItem(tomato, 998));
    EXPECT_TRUE(SystemSaveData::getFlag(tomato + 332));
    EXPECT_TRUE(SystemSaveData::isFlagNew(tomato + 332));
    SystemSaveData::clearFlagNew(tomato + 332);
    // 998 + 1 lands exactly on 999, which still counts as a full add; false comes back when the
    // sum passes the limit.
    EXPECT_TRUE(data.addItem(tomato, 1));
    EXPECT_FALSE(SystemSaveData::isFlagNew(tomato + 332)) << "a flag already set keeps its mark";

    constexpr int32_t egg = 7;
    // Set directly and not through addItem, so the seen flag of the item is still clear when the
    // clamped add is tried.
    data.itemCounts[egg] = 999;
    EXPECT_FALSE(data.addItem(egg, 1));
    EXPECT_EQ(data.itemCount(egg), 999);
    EXPECT_FALSE(SystemSaveData::getFlag(egg + 332)) << "a clamped add touches no flag";

    // 999 - 5000 is raised to 0, and unlike the upper clamp this returns true.
    EXPECT_TRUE(data.addItem(egg, -5000));
    EXPECT_EQ(data.itemCount(egg), 0);

    // Item numbers 0 to 160 are valid, so these two lie just outside at either end.
    for (int32_t refused : {-1, 161}) {
        EXPECT_FALSE(data.addItem(refused, 1));
        EXPECT_FALSE(data.consumeItem(refused));
    }
    EXPECT_FALSE(data.consumeItem(egg));
    EXPECT_TRUE(data.consumeItem(tomato));
    EXPECT_EQ(data.itemCount(tomato), 998);
}

TEST_F(LGameDataTest, GaugesRiseOnlyDuringAQuestAlsoWhenTheCountClamps)
{
    constexpr int32_t milk = 6; // gains 8 8 16 50 25
    data.addItem(milk, 1);
    EXPECT_EQ(data.gauges, (std::array<float, 5>{}));

    data.questRunning = 1;
    data.itemCounts[milk] = 999;
    EXPECT_FALSE(data.addItem(milk, 1));
    // Gains are multiplied by 12: 8 * 12 = 96, 16 * 12 = 192, 50 * 12 = 600, 25 * 12 = 300.
    EXPECT_EQ(data.gauges, (std::array<float, 5>{96, 96, 192, 600, 300}));

    // 5990 + 96 would be 6086 and stops at 6000. The same add lifts gauge 1 from 0 to 96, which
    // the last check builds on.
    data.gauges = {5990, 0, 0, 0, 0};
    data.addItem(milk, 1);
    EXPECT_EQ(data.gauges[0], 6000.0f);
    data.addGauge(-1000.0f, 1);
    EXPECT_EQ(data.gauges[1], 96.0f - 12000.0f) << "no lower bound";
}

TEST_F(LGameDataTest, StartQuestSetsGaugesGoalsAndKind)
{
    struct Case {
        int32_t row;
        std::array<float, 5> gauges;
        int32_t goalC;
        uint8_t kind;
    };
    const Case cases[] = {
        {1, {6000, 6000, 0, 6000, 6000}, -1, 1},
        {7, {6000, 3000, 0, 3000, 0}, -1, 1},
        {22, {6000, 6000, 0, 6000, 6000}, 0, 1},
        {51, {6000, 6000, 0, 6000, 6000}, -1, 4},
    };
    for (const Case& c : cases) {
        data.resetPlay();
        // A leftover value in the field table, to show that startQuest wipes it.
        data.fieldTable[3][2] = 9;
        data.startQuest(c.row);
        EXPECT_EQ(data.questIndex, c.row);
        EXPECT_EQ(data.gauges, c.gauges) << c.row;
        EXPECT_EQ(data.goalA, -1);
        EXPECT_EQ(data.goalB, -1);
        EXPECT_EQ(data.goalC, c.goalC) << c.row;
        EXPECT_EQ(data.questKind, c.kind) << c.row;
        EXPECT_EQ(data.questCounter, 1);
        EXPECT_EQ(data.questStarted, 1);
        EXPECT_EQ(data.questRunning, 0);
        EXPECT_EQ(data.fieldValue(3, 2), 0);
    }
    data.questCounter = 3;
    data.startQuest(2);
    EXPECT_EQ(data.questCounter, 3) << "the selected character stays";

    for (int32_t refused : {-1, 53, 283, 284}) {
        data.startQuest(refused);
        EXPECT_EQ(data.questIndex, 2) << refused;
    }
}

TEST_F(LGameDataTest, DefeatGoalNeedsTheAreaAndEnemyOfATargetInside0To31)
{
    data.startQuest(22); // target pair 0, enemy 62
    // startQuest leaves questRunning at 0, so it has to be set afterwards or no defeat counts.
    data.questRunning = 1;
    data.reportEnemyDefeated(0, 61);
    EXPECT_EQ(data.goalC, 0);
    data.reportEnemyDefeated(1, 62);
    EXPECT_EQ(data.goalC, 0);
    data.reportEnemyDefeated(0, 62);
    EXPECT_EQ(data.goalC, 1);
    EXPECT_TRUE(data.isQuestCleared());

    data.startQuest(22);
    data.questRunning = 0;
    data.reportEnemyDefeated(0, 62);
    EXPECT_EQ(data.goalC, 0) << "no quest running";
}

TEST_F(LGameDataTest, RestoreRestartPointFillsGaugesAtACamp)
{
    data.restoreRestartPoint();
    EXPECT_EQ(data.fieldChangeRequested, 0) << "no valid record";

    // This record names a camp, so its gauges 100 and -5 are passed over and all five come back
    // full.
    data.restartRecord = {2, 7, 3, 1, 21, {100, -5, 0, 0, 0}, {0, 0}, 12.0f, -4.0f, 1};
    data.restoreRestartPoint();
    EXPECT_EQ(data.gauges, (std::array<float, 5>{6000, 6000, 6000, 6000, 6000}));
    EXPECT_EQ(data.fieldNumber, 7);
    EXPECT_EQ(data.entryNumber, 0);
    EXPECT_EQ(data.nextFacing, 1);
    EXPECT_EQ(data.currentItem, 21);
    EXPECT_EQ(data.nextEntryX, 12.0f);
    EXPECT_EQ(data.nextEntryY, -4.0f);
    EXPECT_EQ(data.fieldChangeRequested, 1);
    EXPECT_EQ(data.arrivalFlag, 1);
    EXPECT_EQ(data.restoreFlag, 1);

    // Without a camp the recorded gauges are used, with -5 raised to 0.
    data.restartRecord.camp = 0;
    data.restoreRestartPoint();
    EXPECT_EQ(data.gauges, (std::array<float, 5>{100, 0, 0, 0, 0}));

    EXPECT_EQ(data.getRestartCamp(), -1);
    data.questRunning = 1;
    data.campRecord.camp = 4;
    data.campRecord.valid = 1;
    EXPECT_EQ(data.getRestartCamp(), 4);
    data.clearRestartPoint();
    EXPECT_EQ(data.getRestartCamp(), -1);
    EXPECT_EQ(data.restartRecord.valid, 0);
}

TEST_F(LGameDataTest, ItemBuffsReachThePlayMode)
{
    RecordingPlay play;
    data.applyItemBuff(21);
    EXPECT_EQ(data.currentItem, 0) << "nothing without a play mode";

    data.gamePlay = &play;
    struct Case {
        int32_t item;
        int32_t currentItem;
        std::vector<std::u16string> calls;
    };
    // Item 21 becomes the current item, and the timers are cleared before 1 and then 0 are set to
    // -1. Item 9 clears without setting, and item 1 calls nothing, yet both put the current item
    // back to 0.
    const std::vector<Case> cases = {
        {21, 21, {u"clear", u"timer 1 -1", u"timer 0 -1"}},
        {9, 0, {u"clear"}},
        {1, 0, {}},
    };
    for (const Case& c : cases) {
        play.calls.clear();
        // A value no case expects, so that a 0 must have been written by the call.
        data.currentItem = 5;
        data.applyItemBuff(c.item);
        EXPECT_EQ(data.currentItem, c.currentItem) << c.item;
        EXPECT_EQ(play.calls, c.calls) << c.item;
    }
}

TEST_F(LGameDataTest, CampSetValuesFillTheFieldRowDuringPlayOnly)
{
    GameApp app;
    RecordingPlay play;
    play.values = {1, 2, 3};
    data.gamePlay = &play;
    data.fieldNumber = 4;
    // The values and the field number are ready, so the mode of the app is what keeps the row at
    // 0.
    data.storeCampSetValues();
    EXPECT_EQ(data.fieldValue(4, 0), 0) << "not the game-play mode";
}

TEST_F(LGameDataTest, ItemsAndMoneyGoToAndFromTheSaveData)
{
    data.itemCounts[160] = 12;
    data.money = 345;
    data.storeItemsToSave();
    EXPECT_EQ(SystemSaveData::getItemCount(160), 12);
    EXPECT_EQ(SystemSaveData::getMoney(), 345);
    // Wipes the play state, so the values below must come from the save data and cannot be left
    // over.
    data.resetPlay();
    data.loadItemsFromSave();
    EXPECT_EQ(data.itemCount(160), 12);
    EXPECT_EQ(data.money, 345);
}

TEST_F(LGameDataTest, ResetPlayClearsTheFieldsOfThePlay)
{
    data.tableExit = 1;
    data.bossIconIndex = 3;
    data.bossCleared = data.lastBossBeaten = 1;
    data.playerIconIndex = 2;
    data.longPlayTime = data.startedFromTopMenu = 1;
    data.questKind = 4;
    data.goalA = 1;
    data.resetPlay();
    EXPECT_EQ(data.tableExit, 0);
    EXPECT_EQ(data.bossIconIndex, 0);
    EXPECT_EQ(data.bossCleared + data.lastBossBeaten, 0);
    EXPECT_EQ(data.playerIconIndex, 0);
    EXPECT_EQ(data.longPlayTime + data.startedFromTopMenu, 0);
    // Not everything goes back to 0: the quest kind returns to 1 and the goal to -1.
    EXPECT_EQ(data.questKind, 1);
    EXPECT_EQ(data.goalA, -1);
    EXPECT_EQ(data.startPhase, 4);
    EXPECT_EQ(data.moneyLimit, 9999999);
    EXPECT_EQ(data.bestClearTimes[239], 21599999);
}
