#include "platform/arcade/ArcadeTestControl.h"

#include "platform/arcade/ArcadeControlState.h"

namespace qx::arcadelib::testControl {

void reset()
{
    std::lock_guard guard(controlLock());
    controlState() = ControlState();
}

void setSwitchOn(int32_t switchNumber, bool on)
{
    if (switchNumber < 0 || switchNumber >= ControlState::kSwitches)
        return;
    std::lock_guard guard(controlLock());
    controlState().switches[static_cast<size_t>(switchNumber)] = on;
}

void setExitNeeded(bool needed)
{
    std::lock_guard guard(controlLock());
    controlState().exitNeeded = needed;
}

void setErrorOccurred(bool occurred)
{
    std::lock_guard guard(controlLock());
    controlState().errorOccurred = occurred;
}

void setSequencePlaying(bool playing)
{
    std::lock_guard guard(controlLock());
    controlState().sequencePlaying = playing;
}

std::vector<bool> exitGameCalls()
{
    std::lock_guard guard(controlLock());
    return controlState().exitGameCalls;
}

int32_t executeCalls()
{
    std::lock_guard guard(controlLock());
    return controlState().executeCalls;
}

}
