#include "platform/arcade/ArcadeCore.h"

#include "platform/arcade/ArcadeBackup.h"
#include "platform/arcade/ArcadeControlState.h"

namespace qx::arcadelib {

std::mutex& controlLock()
{
    static std::mutex lock;
    return lock;
}

ControlState& controlState()
{
    static ControlState state;
    return state;
}

void Core_execute()
{
    {
        std::lock_guard guard(controlLock());
        ++controlState().executeCalls;
    }
    saveChangedBackupRecords();
}

bool Core_isExitNeeded()
{
    std::lock_guard guard(controlLock());
    return controlState().exitNeeded;
}

void Core_exitGame(bool flag)
{
    {
        std::lock_guard guard(controlLock());
        controlState().exitGameCalls.push_back(flag);
    }
    saveChangedBackupRecords();
}

bool Error_isOccurred()
{
    std::lock_guard guard(controlLock());
    return controlState().errorOccurred;
}

}
