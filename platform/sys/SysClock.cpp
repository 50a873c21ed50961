#include "platform/sys/SysClock.h"

#include <errno.h>
#include <time.h>

namespace qx::sys {

uint64_t monotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

bool hasAbsoluteSleep() {
    // A deadline at the clock's origin has long passed: a system that has
    // the sleep answers at once.
    static const bool available = [] {
        const timespec origin{0, 0};
        return clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &origin, nullptr) == 0;
    }();
    return available;
}

void sleepUntilMonotonicMicroseconds(uint64_t deadlineUs) {
    if (!hasAbsoluteSleep()) {
        return;
    }
    const timespec deadline{static_cast<time_t>(deadlineUs / 1000000u),
                            static_cast<long>(deadlineUs % 1000000u) * 1000L};
    // A signal ends the sleep early; the deadline stays the same.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}
