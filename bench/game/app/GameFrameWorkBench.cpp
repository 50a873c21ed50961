// One fixed step and the end of a frame of the game application over 1,000
// layers, 500 layer behaviours and a running game mode, against the floor:
// the same virtual calls over plain vectors of the layers and behaviours.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/RSystem.h"
#include "game/app/GameApp.h"
#include "layout/LLayer.h"
#include "layout/LLayerBehavior.h"

namespace {

constexpr int32_t kLayers = 1000;
constexpr int32_t kBehaviours = 500;

class CountingLayer final : public LLayer {
public:
    CountingLayer() : LLayer(0, 0) {}
    void update() override { ++updates; }
    void drawStep(float frameTime) override { drawn += frameTime; }

    int64_t updates = 0;
    float drawn = 0.0f;
};

// Never finishes.
class CountingBehaviour final : public LLayerBehavior {
public:
    explicit CountingBehaviour(const rs_ptr<LLayer>& layer) : LLayerBehavior(layer) {}
    int32_t step(const rs_ptr<LLayer>&) override
    {
        ++steps;
        return 0;
    }
    void afterStep(const rs_ptr<LLayer>&) override { ++afterSteps; }

    int64_t steps = 0;
    int64_t afterSteps = 0;
};

LGameMode* createRunning()
{
    return new LGameMode();
}

struct Scene {
    Scene()
    {
        for (int32_t i = 0; i < kLayers; ++i)
            layers.emplace_back(new CountingLayer());
        for (int32_t i = 0; i < kBehaviours; ++i)
            behaviours.push_back(new CountingBehaviour(layers[size_t(i)]));
    }

    std::vector<rs_ptr<CountingLayer>> layers;
    std::vector<CountingBehaviour*> behaviours;
};

void BM_FrameWork_engine(benchmark::State& state)
{
    RSystem::initialize();
    LGameMode::registerCreator(3, createRunning);
    Scene scene;
    for (CountingBehaviour* behaviour : scene.behaviours)
        LLayerBehavior::link(behaviour);
    GameApp app;
    app.requestChangeMode(3);
    app.preUpdate(1.0f, 1.0f);
    for (auto _ : state) {
        app.updateModes();
        app.endFrame(1.0f);
    }
    benchmark::DoNotOptimize(scene.layers.front()->updates);
    benchmark::DoNotOptimize(scene.behaviours.front()->steps);
    LLayerBehavior::deleteAll();
    LGameMode::registerCreator(3, nullptr);
}
BENCHMARK(BM_FrameWork_engine)->Name("FrameWork/engine")->Unit(benchmark::kMicrosecond);

void BM_FrameWork_floor(benchmark::State& state)
{
    Scene scene;
    std::vector<LLayer*> plain;
    for (const rs_ptr<CountingLayer>& layer : scene.layers)
        plain.push_back(layer.get());
    std::vector<LLayerBehavior*> behaviours(scene.behaviours.begin(), scene.behaviours.end());
    std::vector<rs_ptr<LLayer>> targets(scene.layers.begin(), scene.layers.begin() + kBehaviours);
    for (auto _ : state) {
        for (size_t i = 0; i < behaviours.size(); ++i)
            behaviours[i]->step(targets[i]);
        for (LLayer* layer : plain)
            layer->update();
        for (size_t i = 0; i < behaviours.size(); ++i)
            behaviours[i]->afterStep(targets[i]);
        for (LLayer* layer : plain)
            layer->drawStep(1.0f);
    }
    benchmark::DoNotOptimize(scene.layers.front()->updates);
    for (CountingBehaviour* behaviour : scene.behaviours)
        delete behaviour;
}
BENCHMARK(BM_FrameWork_floor)->Name("FrameWork/floor")->Unit(benchmark::kMicrosecond);

} // namespace
