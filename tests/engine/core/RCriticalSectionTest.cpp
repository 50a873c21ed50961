#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/RCriticalSection.h"
#include "engine/core/RScopedLock.h"

namespace {

// Used by a static initialiser of this file, whatever the order in which
// the files' initialisers run.
constinit RCriticalSection g_earlyLock;
int g_earlyCount = [] {
    RScopedLock hold(g_earlyLock);
    RScopedLock again(g_earlyLock);
    return 1;
}();

TEST(RCriticalSectionTest, WorksInStaticInitialisersAndIsRecursive) {
    EXPECT_EQ(g_earlyCount, 1);
    RCriticalSection lock;
    lock.enter();
    EXPECT_TRUE(lock.tryEnter());
    EXPECT_TRUE(lock.isHeldByCaller());
    lock.leave();
    EXPECT_TRUE(lock.isHeldByCaller());
    std::thread other([&] { EXPECT_FALSE(lock.tryEnter()); });
    other.join();
    lock.leave();
    EXPECT_FALSE(lock.isHeldByCaller());
    std::thread later([&] {
        EXPECT_TRUE(lock.tryEnter());
        lock.leave();
    });
    later.join();
}

TEST(RCriticalSectionTest, ExcludesOtherThreads) {
    RCriticalSection lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100000; ++i) {
                RScopedLock outer(lock);
                RScopedLock inner(lock);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, 800000);
}

// Waiters on a long hold stop spinning and sleep; the holder's leave must
// wake them one after another.
TEST(RCriticalSectionTest, WaitersOnALongHoldAreWokenWhenItEnds) {
    RCriticalSection lock;
    std::atomic<int> entered{0};
    lock.enter();
    std::vector<std::thread> waiters;
    for (int t = 0; t < 4; ++t) {
        waiters.emplace_back([&] {
            RScopedLock hold(lock);
            ++entered;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(entered.load(), 0);
    lock.leave();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(entered.load(), 4);
    EXPECT_TRUE(lock.tryEnter());
    lock.leave();
}

// Every so often a holder stays long enough for the others to stop spinning
// and sleep, while short holds leave again and again as they go to sleep:
// a leave that missed a sleeper would leave it asleep at the end, and the
// test would not finish.
TEST(RCriticalSectionTest, SleepersAreWokenWhileShortHoldsComeAndGo) {
    RCriticalSection lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3000; ++i) {
                RScopedLock outer(lock);
                if ((i + 7 * t) % 500 == 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
                RScopedLock inner(lock);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, 24000);
    EXPECT_TRUE(lock.tryEnter());
    lock.leave();
}

TEST(RCriticalSectionTest, TheGuardLeavesWhenTheStackUnwinds) {
    RCriticalSection lock;
    try {
        RScopedLock hold(lock);
        throw 1;
    } catch (int) {
    }
    EXPECT_FALSE(lock.isHeldByCaller());
    std::thread other([&] {
        EXPECT_TRUE(lock.tryEnter());
        lock.leave();
    });
    other.join();
}

}  // namespace
