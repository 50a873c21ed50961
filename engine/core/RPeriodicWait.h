#pragma once

#include <cstdint>

// Paces a loop to a fixed period with whole-millisecond sleeps. Each pass is
// due one period after the previous pass's due time, not after its actual
// start, so the truncated sleeps average out to the period instead of
// rounding every pass down to whole milliseconds.
class RPeriodicWait {
public:
    // One frame at 59.94 Hz.
    static constexpr double kFramePeriodMs = 16.68333341076427;

    explicit RPeriodicWait(double periodMs = kFramePeriodMs);

    double periodMs() const { return m_periodUs / 1000.0; }

    // The whole milliseconds to sleep, from nowUs on the microsecond clock,
    // until the next pass is due; at least 1. A loop that has fallen more
    // than a period behind starts a new schedule rather than hurrying.
    uint32_t nextWaitMs(uint64_t nowUs);

private:
    double m_periodUs;
    double m_dueUs = 0.0;
    bool m_started = false;
};
