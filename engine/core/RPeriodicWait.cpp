#include "engine/core/RPeriodicWait.h"

RPeriodicWait::RPeriodicWait(double periodMs) : m_periodUs(periodMs * 1000.0) {}

uint32_t RPeriodicWait::nextWaitMs(uint64_t nowUs) {
    const double now = static_cast<double>(nowUs);
    if (!m_started || now - m_dueUs > m_periodUs) {
        m_started = true;
        m_dueUs = now;
    }
    m_dueUs += m_periodUs;
    const double waitMs = (m_dueUs - now) / 1000.0;
    if (waitMs < 1.0)
        return 1;
    return static_cast<uint32_t>(waitMs);
}
