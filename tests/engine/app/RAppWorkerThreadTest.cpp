#include "engine/app/RAppWorkerThread.h"

#include "engine/app/RAppSoundService.h"
#include "engine/core/RSystem.h"
#include "engine/core/Task_async.h"
#include "engine/core/Task_sync.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(RAppWorkerThreadTest, WaitFillsTheRestOfThePeriod)
{
    struct Case {
        uint64_t now;
        uint64_t previous;
        uint32_t wait;
    };
    const Case cases[] = {
        {1000000, 1000000, 16},  // just passed: the whole period, truncated
        {1005000, 1000000, 11},  // 16.68 - 5
        {1016000, 1000000, 1},   // 0.68 left: at least 1 ms
        {1100000, 1000000, 1},   // overran
        {1000000, 1100000, 16},  // the clock went back: no more than a period
        {1000000, 0, 1},         // first pass
    };
    for (const Case& c : cases)
        EXPECT_EQ(RAppWorkerThread::waitMilliseconds(c.now, c.previous), c.wait) << c.now << " " << c.previous;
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
    const bool ranThere = qx::_impl::runSync<bool>([id] { return RSystem::currentThreadId() == id; }, id, false);
    EXPECT_TRUE(ranThere);
    while (worker->passCount() < 3)
        RSystem::sleepPumping(1);
    worker->requestStop();
    worker->join();
    EXPECT_FALSE(worker->isRunning());
    EXPECT_GE(sound.passes.load(), 2);
    RAppSoundService::install(nullptr);
}

TEST(RAppWorkerThreadTest, StopBeforeTheBodyStartsStillEnds)
{
    RSystem::initialize();
    rs_ptr<RAppWorkerThread> worker(new RAppWorkerThread());
    worker->requestStop();
    worker->start(u"RAppWorkerThread", 1, 0);
    worker->join();
    EXPECT_FALSE(worker->isRunning());
}

} // namespace
