/*
 * Blocks and wakes threads through the raw futex system call, and issues process-wide memory
 * barriers through membarrier. Waits and wakes meet at the address of the same atomic word, and
 * their private variants pair up only within one process. The barrier keeps its registration state
 * in g_barrier, settled at first use.
 */
#include "platform/sys/SysFutex.h"

#include <linux/futex.h>
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace qx::sys {

namespace {

// The futex word is the atomic's own storage.
uint32_t* wordAddress(const std::atomic<uint32_t>& word) {
    // The kernel compares a plain 32-bit word, so the atomic must be exactly that, with no lock
    // beside it.
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
    return reinterpret_cast<uint32_t*>(const_cast<std::atomic<uint32_t>*>(&word));
}

long futexCall(uint32_t* address, int op, uint32_t value, const timespec* timeout) {
    return syscall(SYS_futex, address, op, value, timeout, nullptr, 0);
}

enum class BarrierState : int { unknown, registered, missing };

// The expedited barrier needs the process registered once; registering is
// idempotent, so threads that race to it all succeed.
std::atomic<BarrierState> g_barrier{BarrierState::unknown};

bool registerBarrier() {
    const long commands = syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    // The query gives a bit mask of commands, or a negative value on failure; registration is
    // tried only for an offered command.
    const bool offered = commands >= 0 && (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0 &&
                         syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    // A missing barrier is stored too, so later calls need not ask the kernel again.
    g_barrier.store(offered ? BarrierState::registered : BarrierState::missing, std::memory_order_release);
    return offered;
}

}  // namespace

void futexWait(const std::atomic<uint32_t>& word, uint32_t expected) {
    // The kernel compares word with expected as it queues the thread, so a store made just before
    // the call ends the wait at once.
    futexCall(wordAddress(word), FUTEX_WAIT_PRIVATE, expected, nullptr);
}

void futexWaitFor(const std::atomic<uint32_t>& word, uint32_t expected, uint32_t timeoutUs) {
    // The timeout is relative: 2500000 us become 2 s and 500000000 ns.
    const timespec timeout{static_cast<time_t>(timeoutUs / 1000000), static_cast<long>(timeoutUs % 1000000) * 1000L};
    futexCall(wordAddress(word), FUTEX_WAIT_PRIVATE, expected, &timeout);
}

void futexWakeOne(std::atomic<uint32_t>& word) { futexCall(wordAddress(word), FUTEX_WAKE_PRIVATE, 1, nullptr); }

bool processWideBarrier() {
    BarrierState state = g_barrier.load(std::memory_order_acquire);
    if (state == BarrierState::unknown) {
        state = registerBarrier() ? BarrierState::registered : BarrierState::missing;
    }
    return state == BarrierState::registered &&
           syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
}

}
