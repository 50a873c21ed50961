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

#include "bench/support/BenchFrameTimes.h"
#include "engine/scene/R2dScreen.h"
#include "engine/scene/RSprite.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/Naive2dRenderer.h"

namespace {

// Measures a sprite screen's frame with two interchangeable drawing functions. A Scene owns the
// screens, textures and sprites; for each frame run() applies the case's changes, collects the
// objects and calls engineDraw or naiveDraw through a function pointer. Collection has to come
// before drawing, because both sides draw what it gathered. The draw calls and bytes each side
// reports are summed and published as averages a frame, next to the time a sprite.
constexpr int32_t kSprites = 2048;
constexpr int32_t kRun = 16;

enum class Case { Static, Moving, Churn };

struct Scene {
    qx::test::Gl2dScreens screens;
    std::vector<rs_ptr<RTexture>> textures;
    std::vector<rs_ptr<RSprite>> sprites;
    // Raised before use in change(), so the first frame works with 1.
    uint32_t frame = 0;

    Scene()
    {
        for (uint32_t c : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu})
            textures.push_back(qx::test::Gl2dScreens::makeSolid(4, 4, c));
        for (int32_t i = 0; i < kSprites; ++i) {
            rs_ptr<RSprite> s = new RSprite(uint16_t(i));
            s->setScreen(screens.main.get());
            // Sprites 0 to 15 take texture 0, 16 to 31 texture 1, and sprite 64 is back at texture
            // 0, which makes 128 runs over the 2048 sprites.
            s->setTexture(textures[size_t((i / kRun) % 4)]);
            // The remainders keep x within 0 to 1275 and y within 0 to 715; sprite 200 lands at
            // 124, 452.
            s->setPositionXY(float((i * 7) % 1276), float((i * 13) % 716));
            s->setVisible(true);
            sprites.push_back(s);
        }
    }

    void change(Case c)
    {
        ++frame;
        // Each sprite goes one unit right a frame and wraps from 1275 to 0, while y keeps its
        // starting value.
        if (c == Case::Moving)
            for (int32_t i = 0; i < kSprites; ++i)
                sprites[size_t(i)]->setPositionXY(float((i * 7 + frame) % 1276), float((i * 13) % 716));
        // The product wraps at 32 bits and the shift keeps the top 9, so orders run from 0 to 511
        // and some of the 2048 sprites must share one. Sprite 1 starts at 316 and, as each frame
        // adds 40503 before the shift, reaches 317 at frame 118.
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
    // The shader is looked up only after the screens have started, and the null test guards the
    // program() call.
    if (!scene->screens.started() || !RShader::get(SPRITE_PC) || RShader::get(SPRITE_PC)->program() == 0) {
        state.SkipWithError("shader 1 did not build");
        return nullptr;
    }
    return scene;
}

// What one frame's drawing sent.
struct FrameCost {
    uint64_t draws;
    uint64_t bytes;
};

FrameCost engineDraw(R2dScreen& screen)
{
    // uploadedBytes() is a running total, so one frame's share is the difference across draw().
    const uint64_t before = screen.batch.uploadedBytes();
    screen.draw();
    return {screen.batchCount, screen.batch.uploadedBytes() - before};
}

FrameCost naiveDraw(R2dScreen& screen)
{
    const auto draws = uint64_t(qx::test::Naive2dRenderer::draw(screen));
    // The bytes are not measured but taken as the full size of the batch's vertex and index data,
    // in line with a renderer that uploads whole buffers.
    return {draws, uint64_t(screen.batch.vertexBytes()) + screen.batch.indexBytes()};
}

// One frame an iteration: the case's changes, the collection, then the
// side's drawing.
void run(benchmark::State& state, Case c, FrameCost (*drawSide)(R2dScreen&))
{
    const std::unique_ptr<Scene> scene = openScene(state);
    if (!scene)
        return;
    R2dScreen& screen = *scene->screens.main;
    FrameCost total{0, 0};
    qx::bench::runFrames(state, [&] {
        scene->change(c);
        screen.collectObjects(0.0f);
        const FrameCost cost = drawSide(screen);
        total.draws += cost.draws;
        total.bytes += cost.bytes;
        glFinish();
    });
    // The rate is sprites times 1e-6 times iterations over the time, and kInvert turns it into
    // microseconds a sprite: a frame of 2.048 ms gives 1.
    state.counters["us_per_sprite"] =
        benchmark::Counter(double(kSprites) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    // The lambda also adds up the warm-up frames, which state.iterations() does not count, so they
    // are added to the divisor.
    const double frames = double(state.iterations() + qx::bench::kWarmUpFrames);
    state.counters["draws"] = double(total.draws) / frames;
    state.counters["bytes"] = double(total.bytes) / frames;
}

void BM_Static_engine(benchmark::State& state) { run(state, Case::Static, engineDraw); }
void BM_Static_reference(benchmark::State& state) { run(state, Case::Static, naiveDraw); }
void BM_Moving_engine(benchmark::State& state) { run(state, Case::Moving, engineDraw); }
void BM_Moving_reference(benchmark::State& state) { run(state, Case::Moving, naiveDraw); }
void BM_Churn_engine(benchmark::State& state) { run(state, Case::Churn, engineDraw); }
void BM_Churn_reference(benchmark::State& state) { run(state, Case::Churn, naiveDraw); }

} // namespace

BENCHMARK(BM_Static_engine)->Name("Sprites2048Static/engine")->Unit(benchmark::kMicrosecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
BENCHMARK(BM_Static_reference)->Name("Sprites2048Static/reference")->Unit(benchmark::kMicrosecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
BENCHMARK(BM_Moving_engine)->Name("Sprites2048Moving/engine")->Unit(benchmark::kMicrosecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
BENCHMARK(BM_Moving_reference)->Name("Sprites2048Moving/reference")->Unit(benchmark::kMicrosecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
BENCHMARK(BM_Churn_engine)->Name("Sprites2048Churn/engine")->Unit(benchmark::kMicrosecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
BENCHMARK(BM_Churn_reference)->Name("Sprites2048Churn/reference")->Unit(benchmark::kMicrosecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
