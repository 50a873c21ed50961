// The worker-style periodic loop: how close whole-millisecond pumping sleeps
// paced by RPeriodicWait come to one 59.94 Hz frame per pass.

#include "engine/core/RPeriodicWait.h"
#include "engine/core/RSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_PeriodicLoopPeriod(benchmark::State& state) {
    RSystem::initialize();
    RPeriodicWait pacer;
    uint64_t previous = RSystem::getMicroseconds();
    uint64_t start = previous;
    double worstMs = 0.0;
    int64_t passes = 0;
    for (auto _ : state) {
        RSystem::sleepPumping(pacer.nextWaitMs(RSystem::getMicroseconds()));
        const uint64_t now = RSystem::getMicroseconds();
        worstMs = std::max(worstMs, double(now - previous) / 1000.0);
        previous = now;
        ++passes;
    }
    const double averageMs = double(previous - start) / 1000.0 / double(passes);
    state.counters["period_ms"] = averageMs;
    state.counters["target_ms"] = RPeriodicWait::kFramePeriodMs;
    state.counters["ratio"] = averageMs / RPeriodicWait::kFramePeriodMs;
    state.counters["worst_pass_ms"] = worstMs;
}
BENCHMARK(BM_PeriodicLoopPeriod)->Iterations(120)->Unit(benchmark::kMillisecond);

}
