#include "engine/core/RPeriodicWait.h"

RPeriodicWait::RPeriodicWait(double periodMs) : m_periodUs(periodMs * 1000.0) {}

double RPeriodicWait::advance(double nowUs) {
    if (!m_started || nowUs - m_dueUs > m_periodUs) {
        m_started = true;
        m_dueUs = nowUs;
    }
    m_dueUs += m_periodUs;
    return m_dueUs;
}

uint64_t RPeriodicWait::nextDueUs(uint64_t nowUs) { return static_cast<uint64_t>(advance(static_cast<double>(nowUs))); }

uint32_t RPeriodicWait::nextWaitMs(uint64_t nowUs) {
    const double now = static_cast<double>(nowUs);
    const double waitMs = (advance(now) - now) / 1000.0;
    if (waitMs < 1.0)
        return 1;
    return static_cast<uint32_t>(waitMs);
}
