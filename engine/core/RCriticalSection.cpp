#include "engine/core/RCriticalSection.h"

#include <algorithm>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#else
#include <thread>
#endif

namespace {

// Spinning is bounded by a number of pauses: long enough to outlast the hold
// of a heap, pool or reference-count operation by several other threads,
// short enough that a waiter on a long hold soon sleeps. A spinner looks at
// the lock rarely, and ever more rarely, so that a thread which leaves and
// enters again keeps the lock and its data in its own cache: handing them
// over on every enter costs more than the waiting.
constexpr int kSpinPauses = 2000;
constexpr int kFirstBackoff = 16;
constexpr int kMaxBackoff = 128;

void cpuRelax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

void RCriticalSection::enterContended() noexcept {
    // Spinners keep trying even while others sleep: sending every waiter to
    // the kernel as soon as one is there would make the lock a convoy.
    int backoff = kFirstBackoff;
    for (int spent = 0; spent < kSpinPauses; spent += backoff) {
        for (int i = 0; i < backoff; ++i) {
            cpuRelax();
        }
        backoff = std::min(2 * backoff, kMaxBackoff);
        if (m_state.load(std::memory_order_relaxed) == kFree) {
            uint32_t expected = kFree;
            if (m_state.compare_exchange_weak(expected, kHeld, std::memory_order_acquire,
                                              std::memory_order_relaxed)) {
                return;
            }
        }
    }
    // A thread that takes the lock after sleeping leaves it marked contended,
    // as others may still sleep; their wake-up then comes with its leave.
    while (m_state.exchange(kContended, std::memory_order_acquire) != kFree) {
        m_state.wait(kContended, std::memory_order_relaxed);
    }
}

bool RCriticalSection::tryEnter() noexcept {
    const uintptr_t self = callerTag();
    if (m_owner.load(std::memory_order_relaxed) == self) {
        ++m_depth;
        return true;
    }
    uint32_t expected = kFree;
    if (!m_state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) {
        return false;
    }
    m_owner.store(self, std::memory_order_relaxed);
    m_depth = 1;
    return true;
}

void RCriticalSection::wakeOne() noexcept { m_state.notify_one(); }

bool RCriticalSection::isHeldByCaller() const noexcept {
    return m_owner.load(std::memory_order_relaxed) == callerTag();
}

static_assert(std::is_trivially_destructible_v<RCriticalSection>, "locks must outlive every static destructor");
