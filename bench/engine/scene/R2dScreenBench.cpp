// One frame of a 2D screen with 2048 4 x 4 sprites over 4 textures in runs
// of 16: collectObjects + draw, against the same collection followed by a
// naive renderer (whole-buffer uploads, one texture bind and one
// glDrawElements a sprite) on the same context. Three cases: nothing
// changes, every sprite moves, and the draw order churns every frame. Each
// frame ends with glFinish. Run under xvfb-run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/R2dScreen.h"
#include "engine/scene/RSprite.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/Naive2dRenderer.h"

namespace {

constexpr int32_t kSprites = 2048;
constexpr int32_t kRun = 16;

enum class Case { Static, Moving, Churn };

struct Scene {
    qx::test::Gl2dScreens screens;
    std::vector<rs_ptr<RTexture>> textures;
    std::vector<rs_ptr<RSprite>> sprites;
    uint32_t frame = 0;

    Scene()
    {
        for (uint32_t c : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu})
            textures.push_back(qx::test::Gl2dScreens::makeSolid(4, 4, c));
        for (int32_t i = 0; i < kSprites; ++i) {
            rs_ptr<RSprite> s = new RSprite(uint16_t(i));
            s->setScreen(screens.main.get());
            s->setTexture(textures[size_t((i / kRun) % 4)]);
            s->setPositionXY(float((i * 7) % 1276), float((i * 13) % 716));
            s->setVisible(true);
            sprites.push_back(s);
        }
    }

    void change(Case c)
    {
        ++frame;
        if (c == Case::Moving)
            for (int32_t i = 0; i < kSprites; ++i)
                sprites[size_t(i)]->setPositionXY(float((i * 7 + frame) % 1276), float((i * 13) % 716));
        if (c == Case::Churn)
            for (int32_t i = 0; i < kSprites; ++i)
                sprites[size_t(i)]->setDrawOrder(int32_t((uint32_t(i) * 2654435761u + frame * 40503u) >> 23));
    }
};

std::unique_ptr<Scene> openScene(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>();
    if (!scene->screens.started() || !RShader::get(SPRITE_PC) || RShader::get(SPRITE_PC)->program() == 0) {
        state.SkipWithError("shader 1 did not build");
        return nullptr;
    }
    return scene;
}

void perSprite(benchmark::State& state)
{
    state.counters["us_per_sprite"] =
        benchmark::Counter(double(kSprites) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void runEngine(benchmark::State& state, Case c)
{
    const std::unique_ptr<Scene> scene = openScene(state);
    if (!scene)
        return;
    R2dScreen& screen = *scene->screens.main;
    uint64_t draws = 0;
    const uint64_t bytesBefore = screen.batch.uploadedBytes();
    for (auto _ : state) {
        scene->change(c);
        screen.collectObjects(0.0f);
        screen.draw();
        draws += screen.batchCount;
        glFinish();
    }
    perSprite(state);
    const double frames = double(state.iterations());
    state.counters["draws"] = double(draws) / frames;
    state.counters["bytes"] = double(screen.batch.uploadedBytes() - bytesBefore) / frames;
}

void runReference(benchmark::State& state, Case c)
{
    const std::unique_ptr<Scene> scene = openScene(state);
    if (!scene)
        return;
    R2dScreen& screen = *scene->screens.main;
    uint64_t draws = 0;
    for (auto _ : state) {
        scene->change(c);
        screen.collectObjects(0.0f);
        draws += uint64_t(qx::test::Naive2dRenderer::draw(screen));
        glFinish();
    }
    perSprite(state);
    const double frames = double(state.iterations());
    state.counters["draws"] = double(draws) / frames;
    state.counters["bytes"] = double(screen.batch.vertexBytes() + screen.batch.indexBytes());
}

void BM_Static_engine(benchmark::State& state) { runEngine(state, Case::Static); }
void BM_Static_reference(benchmark::State& state) { runReference(state, Case::Static); }
void BM_Moving_engine(benchmark::State& state) { runEngine(state, Case::Moving); }
void BM_Moving_reference(benchmark::State& state) { runReference(state, Case::Moving); }
void BM_Churn_engine(benchmark::State& state) { runEngine(state, Case::Churn); }
void BM_Churn_reference(benchmark::State& state) { runReference(state, Case::Churn); }

} // namespace

BENCHMARK(BM_Static_engine)->Name("Sprites2048Static/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Static_reference)->Name("Sprites2048Static/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Moving_engine)->Name("Sprites2048Moving/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Moving_reference)->Name("Sprites2048Moving/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Churn_engine)->Name("Sprites2048Churn/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Churn_reference)->Name("Sprites2048Churn/reference")->Unit(benchmark::kMicrosecond);
