#pragma once
// Frame cases: warm-up frames before any timing (the first frames compile
// shaders, upload textures and take the driver's first-draw paths, which is
// not the steady state), then one frame an iteration with its wall time
// kept, printed as the "p50_us" and "p99_us" counters. Register such a case
// with ->MinTime(qx::bench::kFrameMinSeconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace qx::bench {

inline constexpr int kWarmUpFrames = 30;
inline constexpr double kFrameMinSeconds = 0.5;

// The q-quantile (0..1) of times, reordering them.
inline double quantile(std::vector<double>& times, double q)
{
    if (times.empty())
        return 0.0;
    const auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(times.size() - 1) + 0.5);
    std::nth_element(times.begin(), times.begin() + k, times.end());
    return times[static_cast<size_t>(k)];
}

template <typename Frame>
void runFrames(benchmark::State& state, Frame&& frame)
{
    for (int i = 0; i < kWarmUpFrames; ++i)
        frame();
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p50_us"] = quantile(times, 0.50);
    state.counters["p99_us"] = quantile(times, 0.99);
}

} // namespace qx::bench
