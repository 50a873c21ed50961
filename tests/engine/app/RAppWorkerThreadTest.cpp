/*
 * Checks the worker thread's loop: its average pace, the work it does in each pass and how it
 * stops. The tests start a real thread, ask it to stop and join it before judging the result, so
 * counters touched from both sides are atomic. One test replaces clock and sleep with fakes; the
 * others run in real time.
 */
#include "engine/app/RAppWorkerThread.h"

#include "engine/app/RAppSoundService.h"
#include "engine/core/RSystem.h"
#include "engine/core/Task_sync.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(RAppWorkerThreadTest, PassesKeepTheFramePeriodOnAverage)
{
    RSystem::initialize();
    // A clock that moves only by what the worker sleeps, plus a little work
    // per pass: whole-millisecond sleeps must still average one 59.94-Hz
    // frame, not round every pass down to 16 ms.
    constexpr int kPasses = 600;
    std::atomic<uint64_t> now{1000000};
    std::atomic<int> sleeps{0};
    rs_ptr<RAppWorkerThread> worker(new RAppWorkerThread());
    // A plain pointer, because the worker stores the hook below, and a counted reference in it
    // would keep the worker alive for good.
    RAppWorkerThread* w = worker.get();
    worker->setClock([&now] { return now.load(); },
                     [&now, &sleeps, w](uint32_t ms) {
                         // The extra 300 us stand for the pass's work, so passes of 16.3 and 17.3
                         // ms have to mix to reach 16.683 on average.
                         now += static_cast<uint64_t>(ms) * 1000 + 300;
                         if (++sleeps == kPasses)
                             w->requestStop();
                     });
    const uint64_t start = now.load();
    ASSERT_NE(worker->start(u"RAppWorkerThread", 1, 0), 0u);
    worker->join();
    // One sleep belongs to each pass, and a stop requested during the sleep prevents another pass.
    EXPECT_EQ(worker->passCount(), static_cast<uint32_t>(kPasses));
    const double averageMs = static_cast<double>(now.load() - start) / 1000.0 / kPasses;
    EXPECT_NEAR(averageMs, 16.68333, 0.01);
}

class CountingSound : public RAppSoundService {
public:
    void serviceFrame() override {}
    void serviceWorkerPass() override { passes.fetch_add(1); }
    std::atomic<int> passes{0};
};

TEST(RAppWorkerThreadTest, ServesItsQueueAndTheSoundPassUntilStopped)
{
    RSystem::initialize();
    CountingSound sound;
    RAppSoundService::install(&sound);
    rs_ptr<RAppWorkerThread> worker(new RAppWorkerThread());
    const uint64_t id = worker->start(u"RAppWorkerThread", 1, 0);
    ASSERT_NE(id, 0u);
    // The queue exists once the first pass has begun.
    while (worker->passCount() < 1)
        RSystem::sleepPumping(1);
    // Runs the lambda through the worker's queue and waits for its answer, which is true if it ran
    // on the worker's own thread.
    const bool ranThere = qx::_impl::runSync<bool>([id] { return RSystem::currentThreadId() == id; }, id, false);
    EXPECT_TRUE(ranThere);
    while (worker->passCount() < 3)
        RSystem::sleepPumping(1);
    worker->requestStop();
    worker->join();
    EXPECT_FALSE(worker->isRunning());
    EXPECT_GE(sound.passes.load(), 2);
    // Uninstalled after the join, when the worker can no longer call into the local object.
    RAppSoundService::install(nullptr);
}

TEST(RAppWorkerThreadTest, StopBeforeTheBodyStartsStillEnds)
{
    RSystem::initialize();
    rs_ptr<RAppWorkerThread> worker(new RAppWorkerThread());
    // The request must survive start(); if starting cleared it, the join below would never return.
    worker->requestStop();
    worker->start(u"RAppWorkerThread", 1, 0);
    worker->join();
    EXPECT_FALSE(worker->isRunning());
}

} // namespace
