// The ways a quest ends inside the play mode: its item goals, and the
// restart of the quest from its start.
#include "game/play/LGameMode_GamePlay.h"

#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "game/app/TovPlayTables.h"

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
        data->beginQuestAttempt(data->questIndex);
        data->arrivalFlag = 1;
    }
    if (GameApp* app = GameApp::instance())
        app->requestChangeMode(kModeId);
    m_state = kStateFinished;
    return 1;
}
