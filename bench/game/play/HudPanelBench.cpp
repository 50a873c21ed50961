// The play HUD's step over 600 frames. With money, time and gauges changing
// every frame, against writing the same texts and bar scales through the
// layers' setters directly: the floor is the writing without the panel's
// checks. With constant values, against an empty step: what finding that
// nothing changed costs.
#include <benchmark/benchmark.h>

#include "game/app/LGameData.h"
#include "game/play/HudGaugeDrain.h"
#include "game/play/HudPanel.h"
#include "tests/support/playsim/PlaySim.h"
#include "tests/support/playsim/PlaySimMaps.h"

namespace {

// Times 600 HUD frames per pass on a field brought up through the play simulation. One Scene is
// shared by all four benchmarks, and each sets the values it needs in the simulation's data. The
// changing pair writes new values every frame and the constant pair leaves them alone, so the two
// engine figures separate the cost of writing from that of checking.
constexpr int32_t kSteps = 600;

struct Scene {
    Scene()
    {
        sim.addField(1, qx::test::playsim::floorField());
        sim.start(1, 0);
        sim.runToPlay();
        // Null when the field did not load, which is what ready tests before anyone follows the
        // pointer.
        mode = sim.mode();
        hud.build(sim.data);
    }
    // Over 600 frames gauge 0 climbs from 3000 to 3599 and gauge 1 falls from 5000 to 4401. Both
    // stay between 0 and the 6000 used as full scale, so the bars differ at each frame.
    void setValues(int32_t i)
    {
        sim.data.money = i;
        sim.data.questClock = i;
        sim.data.gauges[0] = 3000.0f + static_cast<float>(i);
        sim.data.gauges[1] = 5000.0f - static_cast<float>(i);
    }
    qx::test::PlaySim sim;
    LGameMode_GamePlay* mode = nullptr;
    GamePlay::HudPanel hud;
};

Scene& scene()
{
    static Scene s;
    return s;
}

// On false the caller must return at once, since the run is already marked as skipped.
bool ready(benchmark::State& state, const Scene& s)
{
    if (!s.mode)
        state.SkipWithError("the field did not load");
    return s.mode != nullptr;
}

void changingEngine(benchmark::State& state)
{
    Scene& s = scene();
    if (!ready(state, s))
        return;
    for (auto _ : state) {
        for (int32_t i = 0; i < kSteps; ++i) {
            s.setValues(i);
            s.hud.update(s.sim.data, s.mode->world().effects(), s.mode->player());
        }
        benchmark::DoNotOptimize(s.hud.moneyValue()->text().size());
    }
}

void changingFloor(benchmark::State& state)
{
    Scene& s = scene();
    if (!ready(state, s))
        return;
    LGameData& data = s.sim.data;
    LTextLayer& money = *s.hud.moneyValue();
    LAnimeTextLayer& timer = *s.hud.timer();
    for (auto _ : state) {
        for (int32_t i = 0; i < kSteps; ++i) {
            s.setValues(i);
            const int32_t t = data.questClock;
            // The clock counts 60 frames a second, so 216000 make an hour and 3600 a minute. The
            // last field turns the leftover frames into hundredths: 599 gives 00:00:09.98, as 59
            // times 1.6667 is cut to 98.
            timer.setTextf(u"%02d:%02d:%02d.%02d", t / 216000, t % 216000 / 3600, t % 3600 / 60,
                           static_cast<int32_t>(static_cast<float>(t % 60) * 1.6667f));
            money.setTextf(u"%dG", data.money);
            // The width read on the next line belongs to the new text only after this. Subtracting
            // it keeps the right edge at 1248 however many digits there are.
            money.rebuild();
            money.setPosition(1248.0f - money.textWidth, 20.0f);
            // Gauge 0 is scaled before the drain and gauge 1 after it, so a change the drain makes
            // to gauge 1 shows in the same frame.
            s.hud.gauge(0)->setScale(data.gauges[0] / 6000.0f, 1.0f);
            GamePlay::drainStatusGauges(data, s.mode->world().effects(), s.mode->player());
            s.hud.gauge(1)->setScale(data.gauges[1] / 6000.0f, 1.0f);
        }
        benchmark::DoNotOptimize(money.text().size());
    }
}

void constantEngine(benchmark::State& state)
{
    Scene& s = scene();
    if (!ready(state, s))
        return;
    // Set once, ahead of the timing, and the two gauges are then replaced by fixed values.
    s.setValues(100);
    s.sim.data.gauges[1] = 0.0f;
    s.sim.data.gauges[0] = 1.0f;
    for (auto _ : state) {
        for (int32_t i = 0; i < kSteps; ++i)
            s.hud.update(s.sim.data, s.mode->world().effects(), s.mode->player());
        benchmark::DoNotOptimize(s.hud.moneyValue()->text().size());
    }
}

void constantFloor(benchmark::State& state)
{
    Scene& s = scene();
    if (!ready(state, s))
        return;
    // Reading one value keeps the otherwise empty loop from being optimised away.
    for (auto _ : state) {
        for (int32_t i = 0; i < kSteps; ++i)
            benchmark::DoNotOptimize(s.sim.data.money);
        benchmark::DoNotOptimize(s.hud.moneyValue()->text().size());
    }
}

} // namespace

BENCHMARK(changingEngine)->Name("hud_changing/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(changingFloor)->Name("hud_changing/floor")->Unit(benchmark::kMicrosecond);
BENCHMARK(constantEngine)->Name("hud_constant/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(constantFloor)->Name("hud_constant/floor")->Unit(benchmark::kMicrosecond);
