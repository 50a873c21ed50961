#include "engine/app/RAppWorkerThread.h"

#include "engine/app/RAppSoundService.h"
#include "engine/core/RPeriodicWait.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"

RAppWorkerThread::RAppWorkerThread()
    : m_clock([] { return RSystem::getMicroseconds(); }), m_sleep([](uint32_t ms) { RSystem::sleepPumping(ms); })
{
    if (RSystem::hasFineSleep())
        m_sleepUntil = [](uint64_t dueUs) { RSystem::sleepUntilPumping(dueUs); };
}

void RAppWorkerThread::setClock(std::function<uint64_t()> clock, std::function<void(uint32_t)> sleep)
{
    m_clock = std::move(clock);
    m_sleep = std::move(sleep);
    m_sleepUntil = nullptr;
}

void RAppWorkerThread::run()
{
    RTaskQueue queue(RSystem::currentThreadId(), u"RAppWorkerThread's taskQueue");
    // Each pass is due one period after the previous one was due, so the
    // passes keep the 16.6833 ms period, exactly when sleeping to the due
    // times, on average with whole-millisecond sleeps.
    RPeriodicWait pacer;
    // The stop flag starts clear with the object; clearing it here would lose
    // a stop requested before the body began, and the join would never end.
    while (m_stopRequested.load() == 0) {
        m_passCount.fetch_add(1);
        if (m_sleepUntil) {
            const uint64_t due = pacer.nextDueUs(m_clock());
            queue.runPending();
            m_sleepUntil(due);
        } else {
            const uint32_t wait = pacer.nextWaitMs(m_clock());
            queue.runPending();
            m_sleep(wait);
        }
        if (RAppSoundService* sound = RAppSoundService::get())
            sound->serviceWorkerPass();
        queue.runPending();
    }
}
