#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "engine/core/RCriticalSection.h"
#include "engine/core/RObject.h"

// A unit of work for one thread. Another thread posts it to the owner's
// queue and may wait for it; the owner runs it on its queue passes until a
// run reports it finished.
class RTask : public RObject {
public:
    explicit RTask(uint64_t ownerThreadId);
    ~RTask() override;

    uint64_t ownerThreadId() const { return m_ownerThreadId; }
    // The status of the last run: 1 finished, 0 not yet.
    int32_t status() const { return m_done.load(std::memory_order_acquire); }
    bool isDone() const { return status() != 0; }

    // Appends the task to its owner's queue. The main thread's queue is
    // made on the first post to it; any other owner must have one. The
    // caller keeps its own reference if it means to wait.
    static bool post(RTask* task);
    // True once the task is done; false at the time-out (0 waits without
    // limit), when the owner has no queue or when the owner stopped serving
    // it. The caller's own queue keeps running meanwhile; on the owner
    // thread the task is run in place.
    static bool wait(RTask* task, uint32_t timeoutMs);

protected:
    // 1 when finished, 0 to be run again on a later pass.
    virtual int32_t run() = 0;

private:
    friend class RTaskQueue;

    // One run under the task's lock; stores and returns the status.
    int32_t runOnce();
    // Marks the task as left behind by a queue that went away.
    void abandon();
    // Sleeps up to ms, waking early once the task is done or abandoned.
    void sleepUntilSettled(uint32_t ms);

    RCriticalSection m_lock;
    const uint64_t m_ownerThreadId;
    std::atomic<int32_t> m_done{0};
    // Set when the owner's queue went away with the task still in it.
    std::atomic<bool> m_abandoned{false};
    // Wakes a waiter on another thread as soon as the task settles, instead
    // of leaving it to its next poll.
    std::mutex m_settleMutex;
    std::condition_variable m_settled;
};
