// The ways a quest ends inside the play mode: its item goals, and the
// restart of the quest from its start.
#include "game/play/LGameMode_GamePlay.h"

#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"

namespace {

constexpr int32_t kQuestsPerCategory = 300;
constexpr int32_t kCategoryCount = 3;
constexpr int32_t kPlayCountWord = 0;

// The quest record's category: 0 for a story quest (kind 1), else the
// selected character's, where a character outside 1 to 3 counts as the first.
int32_t recordCategory(const LGameData& data)
{
    if (data.questKind == 1)
        return 0;
    return data.questCounter >= 1 && data.questCounter <= kCategoryCount ? data.questCounter - 1 : 0;
}

}

void LGameMode_GamePlay::updateItemGoal(LGameData& data)
{
    const TovQuestInfo* row = data.questRow();
    if (!row || data.goalA != 0)
        return;
    for (const std::array<int16_t, 2>& goal : row->itemGoal) {
        if (goal[0] != 0 && data.itemCount(goal[0]) < goal[1])
            return;
    }
    data.goalA = 1;
}

void LGameMode_GamePlay::updateQuestProgress(LGameData& data)
{
    updateItemGoal(data);
    // The clear comes first: a camp reached with the last goal is not asked.
    if (!data.isQuestCleared() && data.getRestartCamp() >= 0)
        m_state = kStateCampDialog;
}

int32_t LGameMode_GamePlay::restartQuest()
{
    const GameApp* shown = GameApp::instance();
    if (shown && shown->isTransitionPlaying()) {
        prepareDraw();
        return 0;
    }
    if (LGameData* data = LGameData::instance()) {
        const int32_t quest = data->questIndex;
        data->startQuest(quest);
        if (const TovQuestInfo* row = TovQuestTable::row(quest)) {
            data->fieldNumber = row->restartBytes[0];
            data->entryNumber = row->restartBytes[1];
        }
        data->arrivalFlag = 1;
        // A quest number past its category's 300 records would count in the
        // next category's.
        if (quest >= 0 && quest < kQuestsPerCategory) {
            const int32_t record = recordCategory(*data) * kQuestsPerCategory + quest;
            SystemSaveData::setQuestRecordWord(record, kPlayCountWord,
                                               SystemSaveData::getQuestRecordWord(record, kPlayCountWord) + 1);
        }
        if (data->questKind == 2 || data->questKind == 3)
            data->itemCounts.fill(0);
        else
            data->loadItemsFromSave();
        data->getBackpack()->clearStock();
        data->clearRestartPoint();
    }
    if (GameApp* app = GameApp::instance())
        app->requestChangeMode(kModeId);
    m_state = kStateFinished;
    return 1;
}
