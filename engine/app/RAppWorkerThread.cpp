#include "engine/app/RAppWorkerThread.h"

#include "engine/app/RAppSoundService.h"
#include "engine/core/RPeriodicWait.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"

RAppWorkerThread::RAppWorkerThread()
    : m_clock([] { return RSystem::getMicroseconds(); }), m_sleep([](uint32_t ms) { RSystem::sleepPumping(ms); })
{
}

void RAppWorkerThread::setClock(std::function<uint64_t()> clock, std::function<void(uint32_t)> sleep)
{
    m_clock = std::move(clock);
    m_sleep = std::move(sleep);
}

void RAppWorkerThread::run()
{
    RTaskQueue queue(RSystem::currentThreadId(), u"RAppWorkerThread's taskQueue");
    // Each pass is due one period after the previous one was due, so the
    // whole-millisecond sleeps keep the 16.6833 ms period on average instead
    // of rounding every pass down to 16 ms.
    RPeriodicWait pacer;
    // The stop flag starts clear with the object; clearing it here would lose
    // a stop requested before the body began, and the join would never end.
    while (m_stopRequested.load() == 0) {
        m_passCount.fetch_add(1);
        const uint32_t wait = pacer.nextWaitMs(m_clock());
        queue.runPending();
        m_sleep(wait);
        if (RAppSoundService* sound = RAppSoundService::get())
            sound->serviceWorkerPass();
        queue.runPending();
    }
}
