#include "engine/core/RTask.h"

#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "platform/sys/SysThread.h"

#include <chrono>

RTask::RTask(uint64_t ownerThreadId) : m_ownerThreadId(ownerThreadId) {}

RTask::~RTask() = default;

int32_t RTask::runOnce() {
    int32_t result = 0;
    {
        RScopedLock hold(m_lock);
        result = run();
    }
    if (result != 0) {
        std::lock_guard<std::mutex> settle(m_settleMutex);
        m_done.store(result, std::memory_order_release);
        m_settled.notify_all();
    }
    return result;
}

void RTask::abandon() {
    std::lock_guard<std::mutex> settle(m_settleMutex);
    m_abandoned.store(true, std::memory_order_release);
    m_settled.notify_all();
}

void RTask::sleepUntilSettled(uint32_t ms) {
    std::unique_lock<std::mutex> settle(m_settleMutex);
    m_settled.wait_for(settle, std::chrono::milliseconds(ms), [this] {
        return isDone() || m_abandoned.load(std::memory_order_acquire);
    });
}

bool RTask::post(RTask* task) {
    if (task == nullptr)
        return false;
    return RTaskQueue::appendToOwner(task);
}

bool RTask::wait(RTask* task, uint32_t timeoutMs) {
    if (task == nullptr || RTaskQueue::findByThread(task->m_ownerThreadId) == nullptr)
        return false;
    const bool callerIsOwner = RSystem::currentThreadId() == task->m_ownerThreadId;
    const uint32_t start = RSystem::getMilliseconds();
    for (;;) {
        if (task->isDone())
            return true;
        if (task->m_abandoned.load(std::memory_order_acquire))
            return false;
        // Wrapping difference: the millisecond clock rolls over every 49 days.
        if (timeoutMs != 0 && static_cast<uint32_t>(RSystem::getMilliseconds() - start) > timeoutMs)
            return false;
        if (callerIsOwner) {
            if (task->runOnce() != 0) {
                if (RTaskQueue* queue = RTaskQueue::findByThread(task->m_ownerThreadId))
                    queue->removeTask(task);
            } else {
                // A task that keeps asking for another run must not burn a core.
                qx::sys::yieldThread();
            }
        } else {
            // An owner that has stopped serving its queue will never run it.
            if (RTaskQueue::findByThread(task->m_ownerThreadId) == nullptr)
                return false;
            // Our own queue runs at least once a millisecond, so two threads
            // waiting on each other keep serving each other.
            if (RTaskQueue* own = RTaskQueue::findByThread(RSystem::currentThreadId()))
                own->runPending();
            task->sleepUntilSettled(1);
        }
    }
}
