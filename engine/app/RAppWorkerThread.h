#pragma once

#include "engine/core/RThread.h"

#include <atomic>
#include <cstdint>
#include <functional>

// The application's worker: serves its task queue twice in every period of
// one 59.94-Hz frame and makes the sound system's worker pass between.
class RAppWorkerThread : public RThread {
public:
    RAppWorkerThread();

    void requestStop() { m_stopRequested.store(1); }
    int32_t stopRequested() const { return m_stopRequested.load(); }
    uint32_t passCount() const { return m_passCount.load(); }

    // The microsecond clock and the pumping sleep that pace the passes;
    // tests put a fake clock here before the thread starts. The passes sleep
    // to their due times where the system has a fine sleep, and whole
    // milliseconds with the sleep given here.
    void setClock(std::function<uint64_t()> clock, std::function<void(uint32_t)> sleep);

protected:
    void run() override;

private:
    std::atomic<int32_t> m_stopRequested{0};
    std::atomic<uint32_t> m_passCount{0};
    std::function<uint64_t()> m_clock;
    std::function<void(uint32_t)> m_sleep;
    // Empty where only whole milliseconds can be slept.
    std::function<void(uint64_t)> m_sleepUntil;
};
