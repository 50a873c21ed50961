#include "engine/core/RPeriodicWait.h"
#include "engine/core/RSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(RPeriodicWait, WaitsAverageToThePeriodOnAnIdealClock) {
    // A clock that sleeps exactly what it is told, plus a little work.
    RPeriodicWait pacer;
    uint64_t now = 1000000;
    const uint64_t start = now;
    const int passes = 600;
    for (int i = 0; i < passes; ++i) {
        now += 300;
        const uint32_t wait = pacer.nextWaitMs(now);
        ASSERT_GE(wait, 1u);
        ASSERT_LE(wait, 17u);
        now += uint64_t(wait) * 1000;
    }
    const double averageMs = double(now - start) / 1000.0 / passes;
    EXPECT_NEAR(averageMs, RPeriodicWait::kFramePeriodMs, 0.05);
}

TEST(RPeriodicWait, ALoopFarBehindStartsAfresh) {
    RPeriodicWait pacer(10.0);
    uint64_t now = 0;
    pacer.nextWaitMs(now);
    now += 100000;
    // A full period from now, not a burst of 1 ms waits to catch up.
    EXPECT_EQ(pacer.nextWaitMs(now), 10u);
    now += 10000;
    EXPECT_EQ(pacer.nextWaitMs(now), 10u);
}

TEST(RPeriodicWait, DueTimesKeepTheScheduleThroughLatePasses) {
    RPeriodicWait pacer(10.0);
    EXPECT_EQ(pacer.nextDueUs(5000), 15000u);
    // Woken late, or asked after its due time had passed: the next pass is
    // still due one period after the last one was due.
    EXPECT_EQ(pacer.nextDueUs(15400), 25000u);
    EXPECT_EQ(pacer.nextDueUs(31000), 35000u);
    // More than a period behind starts a new schedule from now.
    EXPECT_EQ(pacer.nextDueUs(80000), 90000u);
}

TEST(RPeriodicWait, RealLoopKeepsTheFramePeriodOnAverage) {
    // Wide margin: this only catches a loop that rounds every pass down or
    // oversleeps grossly; the benchmark prints the real figure.
    RPeriodicWait pacer;
    const int passes = 30;
    const uint64_t start = RSystem::getMicroseconds();
    for (int i = 0; i < passes; ++i)
        RSystem::sleepPumping(pacer.nextWaitMs(RSystem::getMicroseconds()));
    const double averageMs = double(RSystem::getMicroseconds() - start) / 1000.0 / passes;
    EXPECT_GT(averageMs, 15.5);
    EXPECT_LT(averageMs, 25.0);
}

}
