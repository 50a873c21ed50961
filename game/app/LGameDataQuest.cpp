/*
 * Starts quest attempts from their table rows, tracks the three goals and puts the player back at
 * a camp. beginQuestAttempt runs startQuest first, because the record number behind the play count
 * is built from the index and counter set there. The goals share one code: -1 for no goal, 0 for
 * open, another value for done.
 */
#include <algorithm>

#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"

namespace {

constexpr int32_t kQuestsPerCategory = 300;
constexpr int32_t kCategoryCount = 3;
constexpr int32_t kStoryKind = 1;
constexpr int32_t kPlayCountWord = 0;

}

const TovQuestInfo* LGameData::questRow() const
{
    return TovQuestTable::row(questIndex);
}

int32_t LGameData::questRecord() const
{
    const TovQuestInfo* row = questRow();
    if (!row || questIndex < 0 || questIndex >= kQuestsPerCategory)
        return -1;
    // Story quests and counters outside 1..3 use category 0. Otherwise counter 2 with quest 45
    // gives 1 * 300 + 45 = record 345.
    const int32_t category =
        row->questType == kStoryKind || questCounter < 1 || questCounter > kCategoryCount ? 0 : questCounter - 1;
    return category * kQuestsPerCategory + questIndex;
}

bool LGameData::beginQuestAttempt(int32_t index)
{
    const TovQuestInfo* row = TovQuestTable::row(index);
    if (!row)
        return false;
    startQuest(index, *row);
    fieldNumber = row->restartBytes[0];
    entryNumber = row->restartBytes[1];
    const int32_t record = questRecord();
    // A quest index of 300 or more has no record, so that attempt starts without being counted.
    if (record >= 0)
        SystemSaveData::setQuestRecordWord(record, kPlayCountWord,
                                           SystemSaveData::getQuestRecordWord(record, kPlayCountWord) + 1);
    if (row->questType == 2 || row->questType == 3)
        itemCounts.fill(0);
    else
        loadItemsFromSave();
    m_backpack->clearStock();
    // Invalidates the camp of an earlier attempt, so restoreRestartPoint does nothing until a new
    // point is recorded.
    clearRestartPoint();
    return true;
}

void LGameData::startQuest(int32_t index)
{
    if (const TovQuestInfo* row = TovQuestTable::row(index))
        startQuest(index, *row);
}

void LGameData::startQuest(int32_t index, const TovQuestInfo& row)
{
    questIndex = index;
    // Gauge 2 always starts empty; a start value of 0 for gauge 0 would end
    // the quest at once.
    gauges[0] = row.startGauges[0] == 0 ? 1.0f : static_cast<float>(row.startGauges[0]);
    for (int32_t g : {1, 3, 4})
        gauges[g] = static_cast<float>(row.startGauges[g]);
    gauges[2] = 0.0f;
    // Negative start values from the row become 0.
    for (float& g : gauges)
        g = std::max(g, 0.0f);
    questKind = row.questType;
    currentItem = 0;
    // A counter that is already set wins over the row's value.
    if (questCounter == 0)
        questCounter = row.questCounter;
    for (auto& values : fieldTable)
        values.fill(0);
    questClock = 0;
    goalA = row.itemGoal[0][0] == 0 ? -1 : 0;
    goalB = (row.goalB[0] == -1 || row.goalB[1] == -1) ? -1 : 0;
    goalC = row.defeatTarget == -1 ? -1 : 0;
    questStarted = 1;
}

bool LGameData::isQuestCleared() const
{
    // A goal of -1 passes too, so a goal the quest lacks does not hold it open.
    return goalA != 0 && goalB != 0 && goalC != 0;
}

void LGameData::reportEnemyDefeated(int32_t area, int32_t enemyId)
{
    const TovQuestInfo* row = questRow();
    // Just an open goal can change: -1 stays -1, and a goal already met stays met.
    if (questRunning && goalC == 0 && row && completesDefeatGoal(*row, area, enemyId))
        goalC = 1;
}

bool LGameData::completesDefeatGoal(const TovQuestInfo& row, int32_t area, int32_t enemyId)
{
    const int32_t d = row.defeatTarget;
    // The target is an index into the row's areas, and the reported area is compared with that
    // entry's fieldId. The range check also rejects the -1 of a quest without this goal.
    return d >= 0 && d < static_cast<int32_t>(row.areas.size()) && row.areas[d].fieldId == area &&
           row.defeatEnemy == enemyId;
}

void LGameData::clearRestartPoint()
{
    restartRecord = LGameRecord();
    campRecord = LGameRecord();
}

int32_t LGameData::getRestartCamp() const
{
    return questRunning && campRecord.valid ? campRecord.camp : -1;
}

void LGameData::restoreRestartPoint()
{
    if (!restartRecord.valid)
        return;
    nextFieldNumber = restartRecord.field;
    nextEntryNumber = 0;
    nextEntryX = restartRecord.x;
    nextEntryY = restartRecord.y;
    nextFacing = restartRecord.facing;
    currentItem = restartRecord.item;
    // A non-zero camp fills the gauges; with camp 0 they return to the recorded values, raised to
    // 0 if negative.
    for (int32_t g = 0; g < kGaugeCount; ++g)
        gauges[g] = restartRecord.camp != 0 ? kGaugeMax : std::max(restartRecord.gauges[g], 0.0f);
    fieldNumber = nextFieldNumber;
    entryNumber = nextEntryNumber;
    fieldChangeRequested = 1;
    arrivalFlag = 1;
    restoreFlag = 1;
}
