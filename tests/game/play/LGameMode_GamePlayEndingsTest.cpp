/*
 * Checks when a quest's item goal counts as reached, and that holding select with no restart point
 * begins the whole quest again. QuestPlay puts the quest in the table and starts it in the play
 * data, the case adds items and saved values, and then the simulation starts. The saved values are
 * global and outlive a case, so each case writes those it reads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"
#include "tests/support/playsim/PlaySim.h"
#include "tests/support/playsim/PlaySimMaps.h"

namespace {

using qx::test::PlaySim;
using Mode = LGameMode_GamePlay;

constexpr int32_t kQuest = 2;
constexpr int32_t kItem = 5;
constexpr int32_t kOtherItem = 7;

// Field 1 is the floor; quest row 2 starts there and asks for two of item 5
// and one of item 7.
struct QuestPlay {
    explicit QuestPlay(uint8_t kind)
    {
        // Three rows, so that index 2 exists; the two before it stay at their defaults.
        rows.resize(kQuest + 1);
        TovQuestInfo& row = rows[kQuest];
        row.id = u"QUEST_003";
        row.questType = kind;
        // Field 1 and entry 0, where a restarted quest has to begin.
        row.restartBytes = {1, 0};
        row.itemGoal[0] = {kItem, 2};
        row.itemGoal[1] = {kOtherItem, 1};
        TovQuestTable::setRows(rows);
        sim.addField(1, qx::test::playsim::floorField());
        sim.data.startQuest(kQuest);
        sim.data.questRunning = 1;
    }
    // The body runs before the members are destroyed, so the table is emptied while the rows still
    // exist.
    ~QuestPlay() { TovQuestTable::setRows({}); }
    std::vector<TovQuestInfo> rows;
    PlaySim sim;
};

TEST(LGameMode_GamePlayEndingsTest, TheItemGoalIsSetOnceEveryItemIsHeld)
{
    QuestPlay play(2);
    PlaySim& sim = play.sim;
    sim.data.itemCounts[kItem] = 2;
    sim.start(1, 0);
    ASSERT_TRUE(sim.runToCountdown(0));
    sim.step();
    EXPECT_EQ(sim.data.goalA, 0) << "item 7 is missing";
    sim.data.itemCounts[kOtherItem] = 1;
    sim.step();
    EXPECT_EQ(sim.data.goalA, 1);
    sim.data.itemCounts[kItem] = 0;
    sim.step();
    EXPECT_EQ(sim.data.goalA, 1) << "a reached goal stays reached";
}

TEST(LGameMode_GamePlayEndingsTest, AQuestRestartBeginsTheQuestAgainFromItsStart)
{
    struct Case {
        const char* name;
        uint8_t kind;
        int32_t character;
        int32_t record;
        int32_t itemsAfter; // of item 5: the saved 7, or 0
    };
    // The kind of quest picks the save record: a course of character 2 counts at 300 + 2 = 302,
    // one of character 3 at 600 + 2 = 602, the other kinds at the plain quest index. A course also
    // begins without items, while the others get the saved count back.
    const Case cases[] = {
        {"story quest", 1, 2, kQuest, 7},
        {"course, character 2", 2, 2, 300 + kQuest, 0},
        {"course, character 3", 3, 3, 600 + kQuest, 0},
        {"kind 4, no character", 4, 0, kQuest, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestPlay play(c.kind);
        PlaySim& sim = play.sim;
        sim.data.questCounter = c.character;
        // Seven saved against three held shows whether the items were restored, emptied or merely
        // left alone.
        SystemSaveData::setItemCount(kItem, 7);
        SystemSaveData::setQuestRecordWord(c.record, 0, 4);
        sim.data.itemCounts[kItem] = 3;
        sim.start(1, 0);
        ASSERT_TRUE(sim.runToCountdown(0));
        Mode* first = sim.mode();
        sim.data.questClock = 500;
        // The hold fires on its thirty-first step.
        for (int32_t i = 0; i < 31; ++i)
            sim.step(PlaySim::kPadSelect);
        ASSERT_EQ(first->state(), Mode::kStateRestart);
        // Armed by hand to prove that the restart drops a pending camp point.
        sim.data.campRecord.valid = 1;
        // The old mode ends, then a new one (maybe at the same address) runs.
        bool ended = false;
        // Remembers that the old mode was gone or replaced at some step, and finishes once a mode
        // runs after that. The bound keeps a restart that hangs from looping on.
        bool finished = false;
        for (int32_t i = 0; i < 300 && !finished; ++i) {
            sim.step();
            ended = ended || sim.mode() != first;
            finished = ended && sim.mode();
        }
        ASSERT_TRUE(finished) << "mode 6 again";
        EXPECT_EQ(sim.currentMode(), Mode::kModeId);
        EXPECT_EQ(sim.data.fieldNumber, 1);
        EXPECT_EQ(sim.data.entryNumber, 0);
        EXPECT_EQ(sim.data.questIndex, kQuest);
        EXPECT_EQ(sim.data.questStarted, 1);
        EXPECT_LT(sim.data.questClock, 500) << "the quest clock starts again";
        EXPECT_EQ(sim.data.arrivalFlag, 0) << "taken by the new field";
        EXPECT_EQ(SystemSaveData::getQuestRecordWord(c.record, 0), 5) << "play count + 1";
        EXPECT_EQ(sim.data.itemCounts[kItem], c.itemsAfter);
        EXPECT_FALSE(sim.data.campRecord.valid);
        EXPECT_FALSE(sim.data.restartRecord.valid);
    }
}

}
