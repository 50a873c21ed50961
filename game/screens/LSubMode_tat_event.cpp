/*
 * Plays the recorded event script: enter resets the execution state and starts it, update waits
 * for its end or a skip, and the next update clears the script and closes the sub-mode.
 */
#include "game/screens/LSubMode_tat_event.h"

#include "engine/input/RInputUtil.h"
#include "engine/scene/RNode.h"
#include "game/app/LGameData.h"
#include "game/screens/LGameMode_tat_eventScript.h"
#include "layout/LLayer.h"

LSubMode_tat_event::LSubMode_tat_event()
{
    pushViewMask(kViewMask);
}

LSubMode_tat_event::~LSubMode_tat_event()
{
    popViewMask();
}

void LSubMode_tat_event::enter()
{
    m_step = kRunning;
    tatevent::clearExecution();
    if (LGameData* data = LGameData::instance())
        data->eventSkip = 0;
    tatevent::startRecordedScript();
}

int32_t LSubMode_tat_event::update()
{
    if (exitRequested)
        return 1;
    if (m_step == kRunning) {
        const LGameData* data = LGameData::instance();
        // enter sets eventSkip to 0, so the start button has no effect until that value is changed
        // during the event.
        if (data && data->eventSkip && RInputUtil::isTriggered(RInputUtil::getActivePlayer(), kButtonStart)) {
            tatevent::resetVMStack();
            m_step = kEnding;
        } else if (tatevent::scriptEnded()) {
            m_step = kEnding;
        }
        return 0;
    }
    tatevent::clearScript();
    return 1;
}
