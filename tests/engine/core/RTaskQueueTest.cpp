/*
 * Checks how RTask objects travel through RTaskQueue: a task names its owner thread, post puts it
 * into the queue registered for that thread, and runPending on that thread runs it until it
 * reports finished. RTask::wait and the runSync helper are covered from the owner's side and from
 * other threads, including threads that wait for each other. QueueThread supplies a second thread
 * whose serving can be paused or ended at will. The registry is shared by the process, so the
 * fixture empties it before and after each case.
 */
#include "engine/core/RPointT.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTask.h"
#include "engine/core/RTaskQueue.h"
#include "engine/core/Task_async.h"
#include "engine/core/Task_sync.h"
#include "engine/core/rs_ptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <stdexcept>
#include <thread>

namespace {

// A task that counts its runs and reports finished from the given run on.
class CountingTask : public RTask {
public:
    CountingTask(uint64_t owner, int finishOnRun = 1, std::function<void()> body = {})
        : RTask(owner), m_finishOnRun(finishOnRun), m_body(std::move(body)) {}
    // Atomic because the owner thread counts while the test thread reads.
    std::atomic<int> runs{0};

protected:
    // The body runs before the count, so a run that throws is not counted. Returning 0 keeps the
    // task queued for another pass, and 1 finishes it.
    int32_t run() override {
        if (m_body)
            m_body();
        return ++runs >= m_finishOnRun ? 1 : 0;
    }

private:
    int m_finishOnRun;
    std::function<void()> m_body;
};

// A thread with its own queue that serves it only while told to.
class QueueThread {
public:
    QueueThread() {
        // The queue is built on the new thread because it is bound to that thread's id. The id is
        // a plain integer written before the latch opens, so once the constructor has waited, id()
        // reads it without a race.
        m_thread = std::thread([this] {
            RTaskQueue queue(RSystem::currentThreadId(), u"test queue");
            m_id = RSystem::currentThreadId();
            m_ready.count_down();
            while (!m_stop.load()) {
                // While paused, the queue stays registered and accepts posts but runs nothing,
                // which lets a case hold a task in the pending state.
                if (m_serve.load())
                    queue.runPending();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        m_ready.wait();
    }
    ~QueueThread() { stop(); }

    uint64_t id() const { return m_id; }
    void serve(bool on) { m_serve.store(on); }
    // Ends the thread; its queue goes with it.
    void stop() {
        // The flag must be set before the join, since the loop ends only when it sees it. The
        // joinable test lets the destructor call stop again after an explicit stop.
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::latch m_ready{1};
    std::atomic<bool> m_serve{true};
    std::atomic<bool> m_stop{false};
    uint64_t m_id = 0;
    std::thread m_thread;
};

class RTaskQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        RSystem::initialize();
        RTaskQueue::deleteAll();
    }
    void TearDown() override { RTaskQueue::deleteAll(); }
};

TEST_F(RTaskQueueTest, PostToMainBeforeAnyQueueMakesTheMainQueue) {
    const uint64_t main = RSystem::mainThreadId();
    // No queue may exist yet, or the case would not show that post itself creates one. Only the
    // main thread gets this treatment; the next case shows a refusal for another thread.
    ASSERT_EQ(RTaskQueue::findByThread(main), nullptr);
    rs_ptr<CountingTask> task(new CountingTask(main));
    ASSERT_TRUE(RTask::post(task.get()));
    RTaskQueue* queue = RTaskQueue::findByThread(main);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->name(), u"MainThread's taskQueue");
    EXPECT_EQ(queue->threadId(), main);
    EXPECT_EQ(queue->pendingCount(), 1u);
    queue->runPending();
    EXPECT_EQ(task->runs.load(), 1);
    EXPECT_TRUE(task->isDone());
    EXPECT_EQ(queue->pendingCount(), 0u);
}

TEST_F(RTaskQueueTest, PostToAThreadWithoutAQueueIsRefused) {
    uint64_t other = 0;
    // That thread has ended without ever making a queue, so its id leads nowhere and both post and
    // wait must return false instead of blocking.
    std::thread([&] { other = RSystem::currentThreadId(); }).join();
    rs_ptr<CountingTask> task(new CountingTask(other));
    EXPECT_FALSE(RTask::post(task.get()));
    EXPECT_FALSE(RTask::wait(task.get(), 0));
    EXPECT_EQ(task->runs.load(), 0);
}

TEST_F(RTaskQueueTest, PostToTheMainThreadBeforeTheSystemStartsIsRefused) {
    RSystem::shutdown();
    rs_ptr<CountingTask> task(new CountingTask(RSystem::mainThreadId()));
    EXPECT_FALSE(RTask::post(task.get()));
    // A refused post must not leave a queue behind under id 0, the value that stands for no main
    // thread.
    EXPECT_EQ(RTaskQueue::findByThread(0), nullptr);
    // Start-up is run again so that later cases find a main thread.
    RSystem::initialize();
}

TEST_F(RTaskQueueTest, UnfinishedTasksRunAgainOnEveryPass) {
    RTaskQueue queue(RSystem::currentThreadId(), u"local");
    rs_ptr<CountingTask> slow(new CountingTask(RSystem::currentThreadId(), 3));
    rs_ptr<CountingTask> quick(new CountingTask(RSystem::currentThreadId()));
    ASSERT_TRUE(RTask::post(slow.get()));
    ASSERT_TRUE(RTask::post(quick.get()));
    // In this pass slow reaches run 1 of 3 and stays, while quick finishes and leaves; two more
    // passes complete slow, and quick is not run again.
    queue.runPending();
    EXPECT_EQ(queue.pendingCount(), 1u);
    queue.runPending();
    queue.runPending();
    EXPECT_EQ(slow->runs.load(), 3);
    EXPECT_EQ(quick->runs.load(), 1);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(RTaskQueueTest, TasksPostedDuringAPassWaitForTheNext) {
    RTaskQueue queue(RSystem::currentThreadId(), u"local");
    rs_ptr<CountingTask> later(new CountingTask(RSystem::currentThreadId()));
    rs_ptr<CountingTask> poster(new CountingTask(RSystem::currentThreadId(), 1, [&] { RTask::post(later.get()); }));
    RTask::post(poster.get());
    // The pass takes only what was queued when it began. Otherwise a task that keeps posting could
    // hold the pass open without end.
    queue.runPending();
    EXPECT_EQ(later->runs.load(), 0);
    queue.runPending();
    EXPECT_EQ(later->runs.load(), 1);
}

TEST_F(RTaskQueueTest, BusyFlagPreventsReentry) {
    RTaskQueue queue(RSystem::currentThreadId(), u"local");
    rs_ptr<CountingTask> second(new CountingTask(RSystem::currentThreadId()));
    // The value -1 cannot come from the counter, so a 0 afterwards proves that the body ran and
    // saw the second task still waiting.
    int secondRunsSeenInside = -1;
    rs_ptr<CountingTask> first(new CountingTask(RSystem::currentThreadId(), 1, [&] {
        // This nested call returns without running anything because the outer pass is still under
        // way; the second task runs once the outer pass goes on.
        queue.runPending();
        secondRunsSeenInside = second->runs.load();
    }));
    RTask::post(first.get());
    RTask::post(second.get());
    queue.runPending();
    EXPECT_EQ(secondRunsSeenInside, 0);
    EXPECT_EQ(first->runs.load(), 1);
    EXPECT_EQ(second->runs.load(), 1);
}

TEST_F(RTaskQueueTest, ATaskThatThrowsLeavesTheQueueUsable) {
    const uint64_t self = RSystem::currentThreadId();
    RTaskQueue queue(self, u"local");
    bool thrown = false;
    rs_ptr<CountingTask> thrower(new CountingTask(self, 1, [&] {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("first run fails");
        }
    }));
    rs_ptr<CountingTask> after(new CountingTask(self));
    RTask::post(thrower.get());
    RTask::post(after.get());
    // The exception leaves runPending and ends the pass early: thrower is still queued, after has
    // not run, and the queue must not stay marked busy. The next pass runs both, and thrower
    // counts 1 because its failed run never reached the counter.
    EXPECT_THROW(queue.runPending(), std::runtime_error);
    EXPECT_EQ(after->runs.load(), 0);
    queue.runPending();
    EXPECT_EQ(thrower->runs.load(), 1);
    EXPECT_EQ(after->runs.load(), 1);
    EXPECT_EQ(queue.pendingCount(), 0u);

    // Calling an empty function object is a bad function call.
    rs_ptr<RTask> empty(new qx::_impl::Task_async({}, self));
    RTask::post(empty.get());
    EXPECT_THROW(queue.runPending(), std::bad_function_call);
    // The empty task would throw again on each pass and keep the tasks behind it from running, so
    // it has to be removed by hand.
    queue.removeTask(empty.get());
    rs_ptr<CountingTask> last(new CountingTask(self));
    RTask::post(last.get());
    queue.runPending();
    EXPECT_EQ(last->runs.load(), 1);
}

TEST_F(RTaskQueueTest, WaitOnOwnTaskRunsItInPlaceUntilFinished) {
    RTaskQueue queue(RSystem::currentThreadId(), u"local");
    rs_ptr<CountingTask> task(new CountingTask(RSystem::currentThreadId(), 4));
    ASSERT_TRUE(RTask::post(task.get()));
    // A limit of 0 means no limit. The caller owns the task, so merely blocking would never end;
    // wait runs it here, four times, and it then leaves the queue.
    EXPECT_TRUE(RTask::wait(task.get(), 0));
    EXPECT_EQ(task->runs.load(), 4);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(RTaskQueueTest, WaitOnOwnTaskThatNeverFinishesTimesOut) {
    RTaskQueue queue(RSystem::currentThreadId(), u"local");
    // A billion runs cannot be reached in 20 ms, so only the time limit can end the wait. The task
    // stays queued afterwards.
    rs_ptr<CountingTask> task(new CountingTask(RSystem::currentThreadId(), 1 << 30));
    ASSERT_TRUE(RTask::post(task.get()));
    EXPECT_FALSE(RTask::wait(task.get(), 20));
    EXPECT_GT(task->runs.load(), 0);
    EXPECT_EQ(queue.pendingCount(), 1u);
}

TEST_F(RTaskQueueTest, ShortWaitTimesOutAndTheTaskRunsLater) {
    QueueThread other;
    other.serve(false);
    rs_ptr<CountingTask> task(new CountingTask(other.id()));
    ASSERT_TRUE(RTask::post(task.get()));
    // Giving up on the wait does not withdraw the task: it is still pending, and the second wait
    // sees it finish once the thread serves again.
    EXPECT_FALSE(RTask::wait(task.get(), 1));
    EXPECT_EQ(task->runs.load(), 0);
    other.serve(true);
    EXPECT_TRUE(RTask::wait(task.get(), 0));
    EXPECT_EQ(task->runs.load(), 1);
}

TEST_F(RTaskQueueTest, WaiterServesItsOwnQueue) {
    RTaskQueue mine(RSystem::currentThreadId(), u"local");
    QueueThread other;
    // The other thread's task needs one of ours to run before it finishes.
    const uint64_t self = RSystem::currentThreadId();
    // The outer function blocks the other thread until the inner one has run here. This thread is
    // itself waiting for the outer result, so it must serve its own queue meanwhile or both would
    // wait forever.
    const bool answer = qx::_impl::runSync<bool>(
        [self] { return qx::_impl::runSync<bool>([] { return true; }, self); }, other.id());
    EXPECT_TRUE(answer);
}

TEST_F(RTaskQueueTest, TwoThreadsPostingSynchronouslyToEachOtherBothFinish) {
    std::latch ready(2);
    std::latch done(2);
    std::atomic<uint64_t> ids[2] = {0, 0};
    int results[2] = {0, 0};
    auto body = [&](int me) {
        RTaskQueue queue(RSystem::currentThreadId(), u"peer");
        // The queue and the id have to be in place before the latch, since the peer posts to them
        // as soon as it passes.
        ids[me].store(RSystem::currentThreadId());
        ready.arrive_and_wait();
        for (int round = 0; round < 20; ++round)
            results[me] += qx::_impl::runSync<bool>([] { return true; }, ids[1 - me].load()) ? 1 : 0;
        // Keep serving until the peer is done with us too.
        done.count_down();
        // Leaving at once would destroy this queue while the peer may still post to it, and its
        // remaining calls would fail. Pumping goes on until both have counted down.
        while (!done.try_wait())
            RSystem::sleepPumping(1);
    };
    std::thread a(body, 0);
    std::thread b(body, 1);
    a.join();
    b.join();
    EXPECT_EQ(results[0], 20);
    EXPECT_EQ(results[1], 20);
}

TEST_F(RTaskQueueTest, SyncPostToAThreadThatStoppedServingFails) {
    auto other = std::make_unique<QueueThread>();
    other->serve(false);
    const uint64_t id = other->id();
    rs_ptr<CountingTask> pending(new CountingTask(id));
    ASSERT_TRUE(RTask::post(pending.get()));
    std::atomic<bool> waitResult{true};
    std::thread waiter([&] { waitResult.store(RTask::wait(pending.get(), 0)); });
    // The pause gives the waiter time to enter its wait, which has no time limit and can only be
    // ended by the queue going away.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    other->stop();
    waiter.join();
    EXPECT_FALSE(waitResult.load());
    EXPECT_EQ(pending->runs.load(), 0);
    // And a new synchronous post is refused outright.
    EXPECT_FALSE(qx::_impl::runSync<bool>([] { return true; }, id));
    // A refused call returns the fallback given as the last argument; without one, as above, the
    // bool comes back false.
    EXPECT_EQ(qx::_impl::runSync<RPointT<int32_t>>([] { return RPointT<int32_t>(1, 2); }, id, {7, 8}),
              RPointT<int32_t>(7, 8));
}

TEST_F(RTaskQueueTest, FunctionTasks) {
    QueueThread other;
    std::atomic<int> calls{0};
    std::atomic<uint64_t> ranOn{0};
    qx::_impl::Task_async::post(
        [&] {
            ranOn.store(RSystem::currentThreadId());
            ++calls;
        },
        other.id());
    // This call also acts as a barrier: when it returns, the earlier asynchronous task has run, so
    // its captured locals may be checked without another wait. The fallback of 0, 0 differs from
    // the expected point, so the answer must come from the task.
    const RPointT<int32_t> point =
        qx::_impl::runSync<RPointT<int32_t>>([] { return RPointT<int32_t>(640, 360); }, other.id(), {0, 0});
    EXPECT_EQ(point, RPointT<int32_t>(640, 360));
    // Tasks of one queue run in posting order.
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(ranOn.load(), other.id());

    // A synchronous post to the calling thread itself runs in place.
    RTaskQueue mine(RSystem::currentThreadId(), u"local");
    EXPECT_TRUE(qx::_impl::runSync<bool>([] { return true; }, RSystem::currentThreadId()));
}

TEST_F(RTaskQueueTest, DeleteAllEmptiesTheRegistryAndAbandonsPendingTasks) {
    const uint64_t main = RSystem::mainThreadId();
    rs_ptr<CountingTask> task(new CountingTask(main));
    ASSERT_TRUE(RTask::post(task.get()));
    RTaskQueue::deleteAll();
    EXPECT_EQ(RTaskQueue::findByThread(main), nullptr);
    // A later post to main makes a fresh queue.
    rs_ptr<CountingTask> again(new CountingTask(main));
    ASSERT_TRUE(RTask::post(again.get()));
    ASSERT_NE(RTaskQueue::findByThread(main), nullptr);
    // A count of 1 shows that the abandoned task was not carried over into the new queue.
    EXPECT_EQ(RTaskQueue::findByThread(main)->pendingCount(), 1u);
}

}
