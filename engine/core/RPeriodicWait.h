#pragma once

#include <cstdint>

// Paces a loop to a fixed period. Each pass is due one period after the
// previous pass's due time, not after its actual start, so a loop that
// sleeps to the due times keeps the period exactly, and one that can only
// sleep whole milliseconds keeps it on average instead of rounding every
// pass down.
class RPeriodicWait {
public:
    // One frame at 59.94 Hz.
    static constexpr double kFramePeriodMs = 16.68333341076427;

    explicit RPeriodicWait(double periodMs = kFramePeriodMs);

    double periodMs() const { return m_periodUs / 1000.0; }

    // The microsecond, on the clock of nowUs, at which the next pass is due.
    // A loop that has fallen more than a period behind starts a new schedule
    // rather than hurrying.
    uint64_t nextDueUs(uint64_t nowUs);
    // The same schedule in whole milliseconds to sleep from nowUs; at least 1.
    uint32_t nextWaitMs(uint64_t nowUs);

private:
    double advance(double nowUs);

    double m_periodUs;
    double m_dueUs = 0.0;
    bool m_started = false;
};
