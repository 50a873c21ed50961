#include "engine/app/RAppWorkerThread.h"

#include "engine/app/RAppSoundService.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"

#include <algorithm>

uint32_t RAppWorkerThread::waitMilliseconds(uint64_t nowUs, uint64_t previousPassUs)
{
    const double sinceMs = static_cast<double>(static_cast<int64_t>(nowUs - previousPassUs)) * 0.001;
    const double wait = std::clamp(kPeriodMs - sinceMs, 1.0, kPeriodMs);
    return static_cast<uint32_t>(wait);
}

void RAppWorkerThread::run()
{
    RTaskQueue queue(RSystem::currentThreadId(), u"RAppWorkerThread's taskQueue");
    // The stop flag starts clear with the object; clearing it here would lose
    // a stop requested before the body began, and the join would never end.
    // The period is measured with the millisecond clock, as microseconds.
    uint64_t previousPass = 0;
    while (m_stopRequested.load() == 0) {
        m_passCount.fetch_add(1);
        const uint64_t now = static_cast<uint64_t>(RSystem::getMilliseconds()) * 1000;
        const uint32_t wait = waitMilliseconds(now, previousPass);
        queue.runPending();
        RSystem::sleepPumping(wait);
        previousPass = static_cast<uint64_t>(RSystem::getMilliseconds()) * 1000;
        if (RAppSoundService* sound = RAppSoundService::get())
            sound->serviceWorkerPass();
        queue.runPending();
    }
}
