// The play mode's fixed step while the heroine walks right across a floor,
// against the steps it is made of (her controls and update, the camera, the
// field world and the hit map's commit) called directly: the floor is the
// same work without the mode around it.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/support/playsim/PlaySim.h"
#include "tests/support/playsim/PlaySimMaps.h"

namespace {

constexpr int32_t kSteps = 120;

struct Scene {
    Scene()
    {
        sim.addField(1, qx::test::playsim::floorField());
        sim.start(1, 0);
        sim.runToPlay();
        sim.runToCountdown(0);
        // Held from now on: the pad keeps the last step's buttons.
        sim.step(qx::test::PlaySim::kPadRight);
        mode = sim.mode();
    }
    // Back at her start, so every run walks the same floor.
    void restart() { mode->player().setup(mode->context(), 0); }
    qx::test::PlaySim sim;
    LGameMode_GamePlay* mode = nullptr;
};

Scene& scene()
{
    static Scene s;
    return s;
}

void stepEngine(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.mode) {
        state.SkipWithError("the field did not load");
        return;
    }
    for (auto _ : state) {
        s.restart();
        for (int32_t i = 0; i < kSteps; ++i)
            s.mode->updatePlay();
        benchmark::DoNotOptimize(s.mode->player().x);
    }
}

void stepFloor(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.mode) {
        state.SkipWithError("the field did not load");
        return;
    }
    CTovPlayer& player = s.mode->player();
    CTovFieldWorld& world = s.mode->world();
    for (auto _ : state) {
        s.restart();
        for (int32_t i = 0; i < kSteps; ++i) {
            player.update(player.updateControls());
            world.camera()->follow(RVector3{player.x, player.y, 0.0f}, player.state, &world.hitMap());
            world.update();
            world.hitMap().commitSectionMotion();
        }
        benchmark::DoNotOptimize(player.x);
    }
}

} // namespace

BENCHMARK(stepEngine)->Name("play_step_walk/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(stepFloor)->Name("play_step_walk/floor")->Unit(benchmark::kMicrosecond);
