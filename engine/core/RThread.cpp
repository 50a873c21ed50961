#include "engine/core/RThread.h"

#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTask.h"
#include "engine/core/RTaskQueue.h"
#include "engine/core/rs_ptr.h"
#include "platform/sys/SysThread.h"

#include <semaphore>
#include <system_error>

// Hands a finished thread to the main thread for its last release.
class ThreadDelayReleaseTask final : public RTask {
public:
    ThreadDelayReleaseTask(uint64_t owner, rs_ptr<RThread> thread) : RTask(owner), m_thread(std::move(thread)) {}

protected:
    int32_t run() override {
        m_thread->join();
        // The ending thread may still hold its own reference for a moment;
        // once its handle is joined ours is the last one.
        m_thread->joinHandle();
        m_thread.reset();
        return 1;
    }

private:
    rs_ptr<RThread> m_thread;
};

namespace {

// One start at a time; the slot carries the new thread's object across.
constinit RCriticalSection g_startLock;
constinit RCriticalSection g_handOverLock;
// Whoever joins and the hand-off task may both reach the handle.
constinit RCriticalSection g_joinLock;
rs_ptr<RThread>& handOverSlot() {
    static rs_ptr<RThread>* const slot = new rs_ptr<RThread>;
    return *slot;
}
// The go and taken events. Made on first use and never destroyed, so a
// thread started from a static initialiser finds them.
std::binary_semaphore& goEvent() {
    static std::binary_semaphore* const event = new std::binary_semaphore(0);
    return *event;
}
std::binary_semaphore& takenEvent() {
    static std::binary_semaphore* const event = new std::binary_semaphore(0);
    return *event;
}

std::string osThreadName(const std::u16string& name) {
    std::string ascii;
    for (char16_t ch : name)
        ascii.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    return ascii;
}

}

RThread::RThread() = default;

RThread::~RThread() {
    if (m_started.load()) {
        join();
        joinHandle();
    }
}

uint64_t RThread::start(const std::u16string& name, int32_t, size_t) {
    RScopedLock starting(g_startLock);
    if (m_started.load())
        return 0;
    m_name = name.empty() ? u"RThread" : name;
    {
        RScopedLock hold(g_handOverLock);
        handOverSlot() = this;
    }
    try {
        m_handle = std::thread(&RThread::threadMain);
    } catch (const std::system_error&) {
        RScopedLock hold(g_handOverLock);
        handOverSlot().reset();
        return 0;
    }
    m_started.store(true);
    goEvent().release();
    takenEvent().acquire();
    return m_threadId.load();
}

void RThread::join() {
    if (!m_started.load())
        return;
    while (m_running.load()) {
        if (RTaskQueue* queue = RTaskQueue::findByThread(RSystem::currentThreadId()))
            queue->runPending();
        RSystem::sleepPumping(0);
    }
    // The operating system's thread ends right after run() returns. Joined
    // here too, as the hand-off task never runs once nobody serves the main
    // queue any more (at exit).
    joinHandle();
}

void RThread::joinHandle() {
    RScopedLock hold(g_joinLock);
    if (!m_handle.joinable())
        return;
    if (m_handle.get_id() == std::this_thread::get_id())
        m_handle.detach();
    else
        m_handle.join();
}

void RThread::threadMain() {
    goEvent().acquire();
    rs_ptr<RThread> self;
    {
        RScopedLock hold(g_handOverLock);
        self = handOverSlot();
        handOverSlot().reset();
    }
    const uint64_t id = RSystem::currentThreadId();
    self->m_threadId.store(id);
    self->m_running.store(true);
    takenEvent().release();

    qx::sys::setCurrentThreadName(osThreadName(self->m_name));
    self->run();
    // Closed before running drops, so that whoever joins finds them closed.
    RTaskQueue::closeThread(id);
    self->m_running.store(false);

    // Before start-up every thread counts as the main thread, so the last
    // reference may drop right here.
    const uint64_t mainId = RSystem::mainThreadId();
    if (mainId != 0) {
        rs_ptr<RTask> release(new ThreadDelayReleaseTask(mainId, self));
        RTask::post(release.get());
    }
}
