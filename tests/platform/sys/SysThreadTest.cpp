#include "platform/sys/SysClock.h"
#include "platform/sys/SysThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

namespace {

TEST(SysThread, IdsAreNonZeroStableAndDistinct) {
    const uint64_t mine = qx::sys::currentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(qx::sys::currentThreadId(), mine);
    std::atomic<uint64_t> other{0};
    std::thread([&] { other.store(qx::sys::currentThreadId()); }).join();
    EXPECT_NE(other.load(), 0u);
    EXPECT_NE(other.load(), mine);
}

TEST(SysThread, SleepsAtLeastTheTimeAsked) {
    const uint64_t t0 = qx::sys::monotonicMicroseconds();
    qx::sys::sleepMilliseconds(5);
    const uint64_t t1 = qx::sys::monotonicMicroseconds();
    EXPECT_GE(t1 - t0, 5000u);
    // Zero only yields; a generous bound still tells it from a real sleep.
    qx::sys::sleepMilliseconds(0);
    qx::sys::yieldThread();
    EXPECT_LT(qx::sys::monotonicMicroseconds() - t1, 500000u);
}

// The kernel's record of the calling thread's name.
std::string currentThreadName() {
    std::ifstream comm("/proc/thread-self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

TEST(SysThread, SleepsToAnAbsoluteDeadline) {
    ASSERT_TRUE(qx::sys::hasAbsoluteSleep());
    const uint64_t deadline = qx::sys::monotonicMicroseconds() + 3000;
    qx::sys::sleepUntilMonotonicMicroseconds(deadline);
    EXPECT_GE(qx::sys::monotonicMicroseconds(), deadline);
    // A deadline missed, even by a microsecond, does not wait: read as an
    // interval it would sleep for days and the test would never end.
    const uint64_t missed = qx::sys::monotonicMicroseconds() - 1;
    const uint64_t before = qx::sys::monotonicMicroseconds();
    qx::sys::sleepUntilMonotonicMicroseconds(missed);
    qx::sys::sleepUntilMonotonicMicroseconds(0);
    EXPECT_LT(qx::sys::monotonicMicroseconds() - before, 1000000u);
}

TEST(SysThread, LongNamesAreCutNotRefused) {
    std::string cut, whole;
    std::thread([&] {
        qx::sys::setCurrentThreadName("a thread name longer than the kernel keeps");
        cut = currentThreadName();
        qx::sys::setCurrentThreadName("RFileThread");
        whole = currentThreadName();
    }).join();
    EXPECT_EQ(cut, "a thread name l");
    EXPECT_EQ(whole, "RFileThread");
}

}
