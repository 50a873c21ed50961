/*
 * Checks how RThread objects start, end and are destroyed, and how synchronous calls into a
 * thread's own queue behave before and after it ends. The worker bodies loop until the test sets
 * an atomic flag, while the main thread pumps its queue in bounded loops. A finished thread's
 * reference is released through the main queue, so a test must pump that queue before the object
 * can go. The fixture deletes all queues and clears the destruction record around the tests.
 */
#include "engine/core/RSystem.h"
#include "engine/core/RTask.h"
#include "engine/core/RTaskQueue.h"
#include "engine/core/RThread.h"
#include "engine/core/Task_sync.h"
#include "engine/core/rs_ptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <memory>

namespace {

// Zero means that no ProbeThread has been destroyed since SetUp. It lives outside the object
// because it is read after the object is gone.
std::atomic<uint64_t> g_destroyedOn{0};

class ProbeThread : public RThread {
public:
    ~ProbeThread() override { g_destroyedOn.store(RSystem::currentThreadId()); }

    std::atomic<bool> release{false};
    std::atomic<uint64_t> ranOn{0};

protected:
    void run() override {
        ranOn.store(RSystem::currentThreadId());
        while (!release.load())
            RSystem::sleepPumping(1);
    }
};

// A thread that keeps a queue of its own in a member, so the queue outlives
// the thread body.
class ServingThread : public RThread {
public:
    std::unique_ptr<RTaskQueue> queue;
    std::atomic<bool> ready{false};
    std::atomic<bool> stop{false};

protected:
    void run() override {
        // The queue is created on the worker so that it carries that thread's id. It is stored
        // before ready is set, so whoever sees ready true also sees the queue.
        queue = std::make_unique<RTaskQueue>(RSystem::currentThreadId(), u"ServingThread's taskQueue");
        ready.store(true);
        while (!stop.load())
            RSystem::sleepPumping(1);
    }
};

// Pumps the main queue until the condition holds or about 5 s pass.
template <class Condition>
bool pumpUntil(Condition condition) {
    for (int i = 0; i < 5000 && !condition(); ++i)
        RSystem::sleepPumping(1);
    // Asks once more, since the last round of pumping may have made the condition true.
    return condition();
}

class RThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        RSystem::initialize();
        RTaskQueue::deleteAll();
        g_destroyedOn.store(0);
    }
    void TearDown() override { RTaskQueue::deleteAll(); }
};

TEST_F(RThreadTest, StartHandsTheObjectToTheNewThread) {
    rs_ptr<ProbeThread> thread(new ProbeThread);
    // An empty name falls back to "RThread", as checked below.
    const uint64_t id = thread->start(u"");
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, RSystem::currentThreadId());
    EXPECT_EQ(thread->threadId(), id);
    EXPECT_EQ(thread->name(), u"RThread");
    EXPECT_TRUE(thread->isStarted());
    EXPECT_TRUE(thread->isRunning());
    EXPECT_EQ(thread->start(u"again"), 0u);
    // run() loops until this flag is set, so joining before it would never return.
    thread->release.store(true);
    thread->join();
    EXPECT_FALSE(thread->isRunning());
    EXPECT_EQ(thread->ranOn.load(), id);
    thread.reset();
    EXPECT_TRUE(pumpUntil([] { return g_destroyedOn.load() != 0; }));
}

TEST_F(RThreadTest, AFinishedThreadIsReleasedOnTheMainThread) {
    uint64_t workerId = 0;
    {
        rs_ptr<ProbeThread> thread(new ProbeThread);
        workerId = thread->start(u"ProbeThread", 1, 0);
        thread->release.store(true);
        // Our reference goes first; the thread's own release must not be
        // the one that deletes it.
    }
    ASSERT_TRUE(pumpUntil([] { return g_destroyedOn.load() != 0; }));
    EXPECT_EQ(g_destroyedOn.load(), RSystem::mainThreadId());
    EXPECT_NE(g_destroyedOn.load(), workerId);
}

TEST_F(RThreadTest, ReleaseStaysQueuedUntilTheMainThreadPumps) {
    rs_ptr<ProbeThread> thread(new ProbeThread);
    thread->start(u"ProbeThread");
    thread->release.store(true);
    thread.reset();
    // Wait, without pumping, for the ending thread to post its release.
    RTaskQueue* mainQueue = nullptr;
    for (int i = 0; i < 5000 && (mainQueue == nullptr || mainQueue->pendingCount() == 0); ++i) {
        // sleep_for is used because sleepPumping would run the queued release and spoil the check
        // below.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Looked up again in each round, because the main queue may not exist until something is
        // posted to it.
        mainQueue = RTaskQueue::findByThread(RSystem::mainThreadId());
    }
    ASSERT_NE(mainQueue, nullptr);
    EXPECT_EQ(g_destroyedOn.load(), 0u);
    mainQueue->runPending();
    EXPECT_EQ(g_destroyedOn.load(), RSystem::mainThreadId());
}

TEST_F(RThreadTest, QueuesOfAnEndedThreadRefuseWork) {
    rs_ptr<ServingThread> thread(new ServingThread);
    const uint64_t id = thread->start(u"ServingThread");
    // Wait for the queue to exist before sending work to it.
    ASSERT_TRUE(pumpUntil([&] { return thread->ready.load(); }));
    EXPECT_TRUE(qx::_impl::runSync<bool>([] { return true; }, id));
    thread->stop.store(true);
    thread->join();
    // The queue object is still there, but nobody serves it: fail, do not hang.
    EXPECT_EQ(RTaskQueue::findByThread(id), nullptr);
    EXPECT_FALSE(qx::_impl::runSync<bool>([] { return true; }, id));
    thread.reset();
    // Gives the main queue a turn to run the ended thread's release before TearDown deletes the
    // queues.
    RSystem::sleepPumping(0);
}

}
