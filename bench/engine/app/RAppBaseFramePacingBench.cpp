// Frame pacing of the application base with sleep pacing on the real clock:
// how far each tick interval strays from one 59.94-Hz frame, and how many
// fixed steps the frames run.
#include "engine/app/RAppBase.h"
#include "engine/app/RGraphicApiAdapter.h"
#include "engine/core/RSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

class NullAdapter : public RGraphicApiAdapter {
public:
    bool isInitialized() const override { return true; }
    void setDrawCallback(DrawCallback cb) override { m_draw = cb; }
    void setResizeCallback(ResizeCallback) override {}
    void setIdleCallback(IdleCallback cb) override { m_idle = cb; }
    void callDrawCallback() override
    {
        if (m_draw)
            m_draw();
    }
    void onWindowResized(int32_t, int32_t) override {}
    void callIdleCallback() override
    {
        if (m_idle)
            m_idle();
    }

private:
    DrawCallback m_draw = nullptr;
    IdleCallback m_idle = nullptr;
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void BM_SleepPacedFrames(benchmark::State& state)
{
    RSystem::initialize();
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        NullAdapter adapter;
        RAppBase app;
        app.start(0, nullptr, &adapter);
        app.setPacingMode(RAppBase::kPacingSleep);
        std::vector<double> deviation;
        std::map<int32_t, int> histogram;
        deviation.reserve(static_cast<size_t>(frames));
        adapter.callIdleCallback(); // the first interval includes start-up
        const uint64_t firstTick = RSystem::getMicroseconds();
        for (int i = 0; i < frames; ++i) {
            adapter.callIdleCallback();
            deviation.push_back(std::fabs(app.frameDeltaUs() - RAppBase::kFrameUs));
            ++histogram[app.stepsLastFrame()];
        }
        const uint64_t lastTick = RSystem::getMicroseconds();
        app.shutdown();

        const double meanPeriodUs =
            static_cast<double>(lastTick - firstTick) / static_cast<double>(frames);
        state.counters["mean_period_us"] = meanPeriodUs;
        state.counters["p50_dev_us"] = percentile(deviation, 0.50);
        state.counters["p99_dev_us"] = percentile(deviation, 0.99);
        state.counters["max_dev_us"] = *std::max_element(deviation.begin(), deviation.end());
        std::printf("frames %d, mean period %.3f us, interval deviation from %.3f us: p50 %.1f us, p99 %.1f us, "
                    "max %.1f us\n",
                    frames, meanPeriodUs, RAppBase::kFrameUs, percentile(deviation, 0.50),
                    percentile(deviation, 0.99), *std::max_element(deviation.begin(), deviation.end()));
        std::printf("steps per frame:");
        for (const auto& [steps, count] : histogram) {
            std::printf(" %d:%d (%.1f%%)", steps, count, 100.0 * count / frames);
            state.counters["frames_with_" + std::to_string(steps) + "_steps"] = count;
        }
        std::printf("\n");
    }
}

BENCHMARK(BM_SleepPacedFrames)->Arg(3600)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
