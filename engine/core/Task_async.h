#pragma once

#include <functional>

#include "engine/core/RCriticalSection.h"
#include "engine/core/RTask.h"

namespace qx::_impl {

// Fire-and-forget work for another thread.
class Task_async final : public RTask {
public:
    Task_async(std::function<void()> fn, uint64_t ownerThreadId);

    // Wraps fn in a task of that thread and posts it; nothing waits for it,
    // and a refused post drops it.
    static void post(std::function<void()> fn, uint64_t threadId);

protected:
    int32_t run() override;

private:
    RCriticalSection m_fnLock;
    std::function<void()> m_fn;
};

}
