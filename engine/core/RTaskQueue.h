#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rs_ptr.h"

class RTask;

// One thread's named queue of tasks. Every queue is registered process-wide
// under one lock, which also guards every queue's task list; tasks run
// without it, so a task may post others.
class RTaskQueue {
public:
    static constexpr const char16_t* kMainQueueName = u"MainThread's taskQueue";

    RTaskQueue(uint64_t threadId, std::u16string name);
    ~RTaskQueue();
    RTaskQueue(const RTaskQueue&) = delete;
    RTaskQueue& operator=(const RTaskQueue&) = delete;

    const std::u16string& name() const { return m_name; }
    uint64_t threadId() const { return m_threadId; }
    size_t pendingCount() const;

    // The open queue of that thread, or null.
    static RTaskQueue* findByThread(uint64_t threadId);

    // Runs each task queued before the pass began; finished ones leave the
    // queue. A pass started from inside a task of the same queue returns at
    // once. Called by the owner thread only.
    void runPending();
    // Removes the first entry holding the task.
    void removeTask(RTask* task);

    // A thread that will serve its queues no more (its body returned):
    // they refuse posts from now on and their pending tasks are abandoned,
    // so that waiters fail instead of hanging.
    static void closeThread(uint64_t threadId);
    // The application's shutdown: deletes the queues made on demand (the
    // main thread's) and closes and unregisters every other one.
    static void deleteAll();

private:
    friend class RTask;

    // The posting half of RTask::post.
    static bool appendToOwner(RTask* task);
    // Takes the pending tasks out, marked abandoned; the caller releases
    // them after leaving the queue-list lock.
    std::vector<rs_ptr<RTask>> closeLocked();

    const std::u16string m_name;
    const uint64_t m_threadId;
    bool m_closed = false;
    bool m_madeOnDemand = false;
    std::vector<rs_ptr<RTask>> m_tasks;
    std::atomic<bool> m_busy{false};
};
