// One fixed step and the end of a frame of the game application over 1,000
// layers and a running game mode, against the floor: the same virtual layer
// update and draw step over a plain vector of the layers.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/RSystem.h"
#include "game/app/GameApp.h"
#include "layout/LLayer.h"

namespace {

constexpr int32_t kLayers = 1000;

class CountingLayer final : public LLayer {
public:
    CountingLayer() : LLayer(0, 0) {}
    void update() override { ++updates; }
    void drawStep(float frameTime) override { drawn += frameTime; }

    int64_t updates = 0;
    float drawn = 0.0f;
};

LGameMode* createRunning()
{
    return new LGameMode();
}

std::vector<rs_ptr<CountingLayer>> makeLayers()
{
    std::vector<rs_ptr<CountingLayer>> layers;
    for (int32_t i = 0; i < kLayers; ++i)
        layers.emplace_back(new CountingLayer());
    return layers;
}

void BM_FrameWork_engine(benchmark::State& state)
{
    RSystem::initialize();
    LGameMode::registerCreator(3, createRunning);
    const std::vector<rs_ptr<CountingLayer>> layers = makeLayers();
    GameApp app;
    app.requestChangeMode(3);
    app.preUpdate(1.0f, 1.0f);
    for (auto _ : state) {
        app.updateModes();
        app.endFrame(1.0f);
    }
    benchmark::DoNotOptimize(layers.front()->updates);
    LGameMode::registerCreator(3, nullptr);
}
BENCHMARK(BM_FrameWork_engine)->Name("FrameWork/engine")->Unit(benchmark::kMicrosecond);

void BM_FrameWork_reference(benchmark::State& state)
{
    const std::vector<rs_ptr<CountingLayer>> layers = makeLayers();
    std::vector<LLayer*> plain;
    for (const rs_ptr<CountingLayer>& layer : layers)
        plain.push_back(layer.get());
    for (auto _ : state) {
        for (LLayer* layer : plain)
            layer->update();
        for (LLayer* layer : plain)
            layer->drawStep(1.0f);
    }
    benchmark::DoNotOptimize(layers.front()->updates);
}
BENCHMARK(BM_FrameWork_reference)->Name("FrameWork/reference")->Unit(benchmark::kMicrosecond);

} // namespace
