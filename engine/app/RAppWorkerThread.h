#pragma once

#include "engine/core/RThread.h"

#include <atomic>
#include <cstdint>

// The application's worker: serves its task queue twice in every period of
// one 59.94-Hz frame and makes the sound system's worker pass between.
class RAppWorkerThread : public RThread {
public:
    static constexpr double kPeriodMs = 16.68333341076427;

    RAppWorkerThread() = default;

    void requestStop() { m_stopRequested.store(1); }
    int32_t stopRequested() const { return m_stopRequested.load(); }
    uint32_t passCount() const { return m_passCount.load(); }

    // The sleep that fills the rest of the period: the period less the time
    // since the previous pass, clamped to [1, period], in whole milliseconds.
    static uint32_t waitMilliseconds(uint64_t nowUs, uint64_t previousPassUs);

protected:
    void run() override;

private:
    std::atomic<int32_t> m_stopRequested{0};
    std::atomic<uint32_t> m_passCount{0};
};
