#pragma once

#include <atomic>
#include <cstdint>

namespace qx::sys {

// Sleeps while word holds expected. It may return without a wake (a signal,
// a stale value), so callers look at the word again.
void futexWait(const std::atomic<uint32_t>& word, uint32_t expected);
// futexWait for at most timeoutUs microseconds.
void futexWaitFor(const std::atomic<uint32_t>& word, uint32_t expected, uint32_t timeoutUs);
// Wakes one thread sleeping on word. A store to word before the call is
// seen by that thread, however the store was made.
void futexWakeOne(std::atomic<uint32_t>& word);

// Makes every running thread of the process pass a full memory barrier
// before it returns: the costly half of a pair of fences whose other half,
// in the threads that run often, is only a compiler barrier. False where
// the kernel offers no such barrier; the caller must then not rely on it.
bool processWideBarrier();

}
