/*
 * Wraps a callable in a reference-counted task and posts it to a thread; post's own reference ends
 * on return, whether or not the task was accepted.
 */
#include "engine/core/Task_async.h"

#include "engine/core/RScopedLock.h"
#include "engine/core/rs_ptr.h"

namespace qx::_impl {

Task_async::Task_async(std::function<void()> fn, uint64_t ownerThreadId)
    : RTask(ownerThreadId), m_fn(std::move(fn)) {}

void Task_async::post(std::function<void()> fn, uint64_t threadId) {
    rs_ptr<RTask> task(new Task_async(std::move(fn), threadId));
    RTask::post(task.get());
}

int32_t Task_async::run() {
    RScopedLock hold(m_fnLock);
    m_fn();
    return 1;
}

}
