#include "engine/core/RTaskQueue.h"

#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTask.h"

#include <algorithm>
#include <iterator>

namespace {

// The queue-list lock and the registry it guards. Never destroyed, so that
// queues of static objects may unregister during exit.
struct Registry {
    RCriticalSection lock;
    std::vector<RTaskQueue*> queues;
};

Registry& registry() {
    static Registry* const r = new Registry;
    return *r;
}

// One on-demand main queue even when several threads post to main at once.
constinit RCriticalSection g_mainQueueLock;

}

RTaskQueue::RTaskQueue(uint64_t threadId, std::u16string name) : m_name(std::move(name)), m_threadId(threadId) {
    Registry& r = registry();
    RScopedLock hold(r.lock);
    r.queues.push_back(this);
}

RTaskQueue::~RTaskQueue() {
    std::vector<rs_ptr<RTask>> dropped;
    {
        Registry& r = registry();
        RScopedLock hold(r.lock);
        r.queues.erase(std::remove(r.queues.begin(), r.queues.end(), this), r.queues.end());
        dropped = closeLocked();
    }
}

size_t RTaskQueue::pendingCount() const {
    RScopedLock hold(registry().lock);
    return m_tasks.size();
}

RTaskQueue* RTaskQueue::findByThread(uint64_t threadId) {
    Registry& r = registry();
    RScopedLock hold(r.lock);
    for (RTaskQueue* queue : r.queues)
        if (queue->m_threadId == threadId && !queue->m_closed)
            return queue;
    return nullptr;
}

void RTaskQueue::runPending() {
    if (m_busy.exchange(true))
        return;
    // Cleared however the pass ends: a task that throws (an empty function
    // object does) must not leave the queue refusing every later pass.
    struct BusyReset {
        std::atomic<bool>& busy;
        ~BusyReset() { busy.store(false); }
    } reset{m_busy};
    std::vector<rs_ptr<RTask>> pass;
    {
        RScopedLock hold(registry().lock);
        pass = m_tasks;
    }
    for (const rs_ptr<RTask>& task : pass) {
        if (task->isDone())
            continue;
        // Any nonzero status counts as done; leaving such a task queued
        // would keep it there for good.
        if (task->runOnce() != 0)
            removeTask(task.get());
    }
}

void RTaskQueue::removeTask(RTask* task) {
    rs_ptr<RTask> removed;
    {
        RScopedLock hold(registry().lock);
        auto it = std::find_if(m_tasks.begin(), m_tasks.end(),
                               [task](const rs_ptr<RTask>& queued) { return queued.get() == task; });
        if (it == m_tasks.end())
            return;
        removed = std::move(*it);
        m_tasks.erase(it);
    }
}

std::vector<rs_ptr<RTask>> RTaskQueue::closeLocked() {
    m_closed = true;
    std::vector<rs_ptr<RTask>> pending = std::move(m_tasks);
    m_tasks.clear();
    for (const rs_ptr<RTask>& task : pending)
        task->abandon();
    return pending;
}

void RTaskQueue::closeThread(uint64_t threadId) {
    std::vector<rs_ptr<RTask>> dropped;
    Registry& r = registry();
    RScopedLock hold(r.lock);
    for (RTaskQueue* queue : r.queues) {
        if (queue->m_threadId != threadId || queue->m_closed)
            continue;
        std::vector<rs_ptr<RTask>> pending = queue->closeLocked();
        std::move(pending.begin(), pending.end(), std::back_inserter(dropped));
    }
}

void RTaskQueue::deleteAll() {
    std::vector<RTaskQueue*> owned;
    std::vector<rs_ptr<RTask>> dropped;
    {
        Registry& r = registry();
        RScopedLock hold(r.lock);
        for (RTaskQueue* queue : r.queues) {
            std::vector<rs_ptr<RTask>> pending = queue->closeLocked();
            std::move(pending.begin(), pending.end(), std::back_inserter(dropped));
            if (queue->m_madeOnDemand)
                owned.push_back(queue);
        }
        r.queues.clear();
    }
    dropped.clear();
    for (RTaskQueue* queue : owned)
        delete queue;
}

bool RTaskQueue::appendToOwner(RTask* task) {
    const uint64_t owner = task->ownerThreadId();
    // Owner 0 is the main thread before the system has started: no thread
    // would ever serve a queue made for it, and its waiters would wait for ever.
    if (owner == 0)
        return false;
    RTaskQueue* queue = findByThread(owner);
    if (queue == nullptr) {
        if (owner != RSystem::mainThreadId())
            return false;
        RScopedLock creating(g_mainQueueLock);
        queue = findByThread(owner);
        if (queue == nullptr) {
            queue = new RTaskQueue(owner, kMainQueueName);
            queue->m_madeOnDemand = true;
        }
    }
    Registry& r = registry();
    RScopedLock hold(r.lock);
    // The queue may have closed or gone since the look-up.
    if (std::find(r.queues.begin(), r.queues.end(), queue) == r.queues.end() || queue->m_closed ||
        queue->m_threadId != owner)
        return false;
    queue->m_tasks.emplace_back(task);
    return true;
}
