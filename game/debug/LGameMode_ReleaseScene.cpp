/*
 * Runs a menu that turns the chosen row into a next mode and, for a field, into the start values
 * that the next mode finds in LGameData. Step 100 reads the input, and the steps around it belong
 * to debugfade, which works on the same m_step. The rows are redrawn on each update, also during
 * the fades.
 */
#include "game/debug/LGameMode_ReleaseScene.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugMenuRows.h"
#include "game/debug/DebugModeIds.h"

const std::array<StageMenuEntry, 7> LGameMode_ReleaseScene::entries{{
    {u"> Model Viewer", 0, 0},
    {u"> field 00-0", 0, 0},
    {u"> field 00-1", 0, 1},
    {u"> field 01", 1, 0},
    {u"> field 02", 2, 0},
    {u"> field 05", 5, 0},
    {u"> field 15", 15, 0},
}};

void LGameMode_ReleaseScene::enter()
{
    m_step = 0;
    m_cursor = 0;
    m_rows = debugmenu::makeRows(int32_t(entries.size()));
    if (GameApp* app = GameApp::instance())
        app->fadeOutBlack(1, 0);
}

void LGameMode_ReleaseScene::exit()
{
    m_rows.clear();
}

int32_t LGameMode_ReleaseScene::update()
{
    if (exitRequested)
        return 1;
    int32_t finished = 0;
    if (m_step == 100) {
        const int32_t player = RInputUtil::getActivePlayer();
        m_cursor = debugmenu::moveWrapped(player, m_cursor, int32_t(entries.size()));
        if (RInputUtil::isTriggered(player, debuginput::kA)) {
            // Row 0 is told apart by its position, not its label, so the model viewer must stay
            // first in entries. Its zeros are not used.
            if (m_cursor == 0) {
                m_nextMode = kGameModeTestTelModelViewer;
            } else {
                // Stored before the mode changes; row 5, for example, sets field 5 and entry 0.
                if (LGameData* data = LGameData::instance()) {
                    data->fieldNumber = entries[size_t(m_cursor)].fieldId;
                    data->entryNumber = entries[size_t(m_cursor)].grid;
                }
                m_nextMode = kGameModeGamePlay;
            }
            // Choosing only starts the leaving steps, so the input is no longer read from the next
            // update on.
            m_step = debugfade::kLeave;
        }
    } else {
        debugfade::run(m_step, 1, 0, m_nextMode, finished);
    }
    for (size_t i = 0; i < entries.size(); ++i)
        debugmenu::drawListRow(*m_rows[i], entries[i].label, int32_t(i) == m_cursor, int32_t(i));
    return finished;
}
