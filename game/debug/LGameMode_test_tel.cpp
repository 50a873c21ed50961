/*
 * Shows a menu of render tests and changes to the one chosen. One table supplies the labels, the
 * cursor's range and the target modes. debugfade::run handles the steps other than 100; in step
 * 100 a key sets m_nextMode and the leave step, and debugfade::run takes over again.
 */
#include "game/debug/LGameMode_test_tel.h"

#include "engine/input/RInputUtil.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugMenuRows.h"
#include "game/debug/DebugModeIds.h"

const std::array<TestMenuEntry, 6> LGameMode_test_tel::entries{{
    {u"> Model viewer", kGameModeTestTelModelViewer},
    {u"> Aniamtion Additive", kGameModeTestTelAnimationAdd},
    {u"> Deferred Light", kGameModeTestTelDeferredLight},
    {u"> Water Ripple", kGameModeTestTelWaterRipple},
    {u"> Dynamic Text", kGameModeTestTelDynamicText},
    {u"> Switch Particle Texture", kGameModeTestTelSwitchParticleTexture},
}};

void LGameMode_test_tel::enter()
{
    m_step = 0;
    m_cursor = 0;
    m_rows = debugmenu::makeRows(int32_t(entries.size()));
}

void LGameMode_test_tel::exit()
{
    m_rows.clear();
}

int32_t LGameMode_test_tel::update()
{
    if (exitRequested)
        return 1;
    int32_t finished = 0;
    if (m_step == 100) {
        const int32_t player = RInputUtil::getActivePlayer();
        // The cursor moves before A is read, so a press in the same update starts the row just
        // reached.
        m_cursor = debugmenu::moveWrapped(player, m_cursor, int32_t(entries.size()));
        if (RInputUtil::isTriggered(player, debuginput::kB)) {
            m_nextMode = kGameModeTitleDebug;
            m_step = debugfade::kLeave;
        } else if (RInputUtil::isTriggered(player, debuginput::kA)) {
            m_nextMode = entries[size_t(m_cursor)].mode;
            m_step = debugfade::kLeave;
        }
    } else {
        debugfade::run(m_step, 1, m_nextMode, finished);
    }
    // enter makes one layer per table entry, so the same index fits both m_rows and entries.
    for (size_t i = 0; i < entries.size(); ++i)
        debugmenu::drawListRow(*m_rows[i], entries[i].label, int32_t(i) == m_cursor, int32_t(i));
    return finished;
}
