// The worker-style periodic loop: how close pumping sleeps paced by
// RPeriodicWait come to one 59.94 Hz frame per pass, sleeping to each due
// time and, as where no fine sleep exists, whole milliseconds.

#include "engine/core/RPeriodicWait.h"
#include "engine/core/RSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

template <bool kToDeadline>
void BM_PeriodicLoopPeriod(benchmark::State& state) {
    RSystem::initialize();
    RPeriodicWait pacer;
    uint64_t previous = RSystem::getMicroseconds();
    uint64_t start = previous;
    double worstMs = 0.0;
    int64_t passes = 0;
    for (auto _ : state) {
        if (kToDeadline) {
            RSystem::sleepUntilPumping(pacer.nextDueUs(RSystem::getMicroseconds()));
        } else {
            RSystem::sleepPumping(pacer.nextWaitMs(RSystem::getMicroseconds()));
        }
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
BENCHMARK(BM_PeriodicLoopPeriod<true>)->Name("periodic_loop/deadline")->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodicLoopPeriod<false>)
    ->Name("periodic_loop/whole_milliseconds")
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}
