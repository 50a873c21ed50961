#include "platform/sys/SysFutex.h"
#include "platform/sys/SysClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(SysFutex, AWaitOnAChangedWordReturnsAtOnceAndATimedWaitEnds) {
    std::atomic<uint32_t> word{1};
    qx::sys::futexWait(word, 0);
    const uint64_t t0 = qx::sys::monotonicMicroseconds();
    qx::sys::futexWaitFor(word, 1, 20000);
    EXPECT_GE(qx::sys::monotonicMicroseconds() - t0, 15000u);
}

// The wake follows a plain store: the sleeper must still see the new value.
TEST(SysFutex, AWakeAfterAStoreEndsTheSleep) {
    for (int round = 0; round < 200; ++round) {
        std::atomic<uint32_t> word{1};
        std::thread sleeper([&] {
            while (word.load(std::memory_order_acquire) == 1) {
                qx::sys::futexWait(word, 1);
            }
        });
        word.store(0, std::memory_order_release);
        qx::sys::futexWakeOne(word);
        // A lost wake leaves the sleeper waiting: the test then times out.
        sleeper.join();
    }
}

}
