#pragma once

#include <functional>

#include "engine/core/RCriticalSection.h"
#include "engine/core/RScopedLock.h"
#include "engine/core/RTask.h"
#include "engine/core/rs_ptr.h"

namespace qx::_impl {

// Work for another thread whose result the poster waits for.
template <class T>
class Task_sync final : public RTask {
public:
    Task_sync(std::function<T()> fn, uint64_t ownerThreadId, T initial)
        : RTask(ownerThreadId), m_fn(std::move(fn)), m_result(std::move(initial)) {}

    T result() const {
        RScopedLock hold(m_resultLock);
        return m_result;
    }

protected:
    int32_t run() override {
        T value = m_fn();
        RScopedLock hold(m_resultLock);
        m_result = std::move(value);
        return 1;
    }

private:
    mutable RCriticalSection m_resultLock;
    std::function<T()> m_fn;
    T m_result;
};

// Runs fn on that thread and returns its result, serving the caller's own
// queue while it waits (on that thread itself it runs in place). A refused
// post, or an owner that stops serving its queue, gives the default.
template <class T>
T runSync(std::function<T()> fn, uint64_t threadId, T defaultValue = T{}) {
    rs_ptr<Task_sync<T>> task(new Task_sync<T>(std::move(fn), threadId, defaultValue));
    if (!RTask::post(task.get()))
        return defaultValue;
    if (!RTask::wait(task.get(), 0))
        return defaultValue;
    return task->result();
}

}
