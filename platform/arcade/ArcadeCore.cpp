#include "platform/arcade/ArcadeCore.h"

#include "platform/arcade/ArcadeBackup.h"
#include "platform/arcade/ArcadeCallLog.h"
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

std::condition_variable& platformUiChanged()
{
    static std::condition_variable changed;
    return changed;
}

void Core_execute()
{
    calllog::record("Core_execute");
    {
        std::lock_guard guard(controlLock());
        ++controlState().executeCalls;
        controlState().reader.step();
    }
    saveChangedBackupRecords();
}

bool Core_isExitNeeded()
{
    calllog::record("Core_isExitNeeded");
    std::lock_guard guard(controlLock());
    return controlState().exitNeeded;
}

void Core_exitGame(bool flag)
{
    calllog::record("Core_exitGame", {flag ? "1" : "0"});
    {
        std::lock_guard guard(controlLock());
        controlState().exitGameCalls.push_back(flag);
    }
    saveChangedBackupRecords();
}

bool Error_isOccurred()
{
    calllog::record("Error_isOccurred");
    std::lock_guard guard(controlLock());
    return controlState().errorOccurred;
}

}
