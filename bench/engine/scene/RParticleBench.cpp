// A frame of particle work, step and prepareRender (vertices written back to
// front), for 50 emitters of 500 particles and for one of 16,383, against a
// memcpy of the same vertex bytes: the floor of any writer, not a peer. An
// allocation counter shows that a frame allocates nothing after set-up.
// And the water surface's update with 12 waves on a 64 x 16 grid, in view
// and culled, against a plain loop stamping the same images into a height
// array. Run under xvfb-run (the buffers are GL objects).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RWaterRipple.h"
#include "tests/support/GlTestContext.h"

namespace {

// Counts calls, not bytes, and is never reset; a reader takes the difference between two loads.
std::atomic<uint64_t> g_allocations{0};

} // namespace

// The program links with malloc wrapped, so that every block the engine's
// allocation functions take from the C runtime is counted.
extern "C" void* __real_malloc(size_t size);
// With the linker's wrap option, references to malloc in the linked objects come here and
// __real_malloc names the C library's function. Calls made inside shared libraries are not
// redirected and so are not counted.
extern "C" void* __wrap_malloc(size_t size)
{
    // Relaxed order is enough, because the counter guards no other data.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_malloc(size);
}

namespace {

const RVector3 kEye(0.0f, 5.0f, 40.0f);

// A set of filled emitters. context is the first member, so it is constructed before the nodes and
// destroyed after them.
struct Emitters {
    RGraphicContext context;
    std::vector<rs_ptr<RParticleEmitterNode>> nodes;

    Emitters(int count, uint32_t particles)
    {
        for (int i = 0; i < count; ++i) {
            rs_ptr<RParticleEmitterNode> e = new RParticleEmitterNode;
            e->setup(particles, RParticleEmitterNode::kPartQuad, 0.5f, 0.5f, nullptr, nullptr, nullptr);
            e->geomType = RParticleEmitterNode::kGeomCube;
            e->geomSize = {10.0f, 10.0f, 10.0f};
            e->emitRate = RParticleParam(1000.0f);
            // A life of 1e9 against a handful of frames: particles do not run out, so the load
            // stays level during the measurement.
            e->lifeTime = RParticleParam(1e9f);
            e->uvTileAnimeEnable = true;
            // Ten emitters to a row, 3 units apart: emitter 23 stands at x = 9, y = 6.
            e->setPosition({float(i % 10) * 3.0f, float(i / 10) * 3.0f, 0.0f});
            e->restart();
            // Steps until the emitter is full, so that the timed frames handle the full particle
            // count. The limit of 20 ends the loop even if an emitter never fills up.
            for (int s = 0; s < 20 && e->liveCount() < e->maxParticleCount(); ++s)
                e->step();
            nodes.push_back(e);
        }
    }
    ~Emitters()
    {
        // The emitters must let go of their resources first; only then can the keep-alive list
        // find them idle. The context is still alive at this point.
        nodes.clear();
        RKeepAliveList::releaseIdleAll();
    }

    // Sums the size of vertex buffer 0 over the emitters, which is the amount the memcpy reference
    // has to move.
    size_t vertexBytes() const
    {
        size_t bytes = 0;
        for (const rs_ptr<RParticleEmitterNode>& e : nodes)
            bytes += e->vertexBuffer(0)->array().dataSize;
        return bytes;
    }
};

void runEmitters(benchmark::State& state, int count, uint32_t particles)
{
    // The GL context has to be open before the emitters are built, since their buffers are GL
    // objects. Without one the benchmark is reported as skipped with an error.
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context");
        return;
    }
    Emitters emitters(count, particles);
    // Read after the emitters are set up and filled, so their own allocations stay out of the
    // result.
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        for (const rs_ptr<RParticleEmitterNode>& e : emitters.nodes) {
            e->step();
            // Each frame goes through step, prepareRender and afterRender in this order; nothing
            // is drawn in between.
            e->prepareRender(nullptr, kEye, 100.0f, 0.01f, 0);
            e->afterRender();
        }
        // Makes the compiler treat the written vertices as read, so the writes cannot be removed.
        benchmark::ClobberMemory();
    }
    // The total for the whole run, not per iteration. If every frame allocated once, it would be
    // at least the number of iterations.
    state.counters["allocations"] = double(g_allocations.load() - before);
}

void copyVertices(benchmark::State& state, int count, uint32_t particles)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context");
        return;
    }
    // The temporary emitters are gone at the end of this statement; only their byte count is kept.
    const size_t bytes = Emitters(count, particles).vertexBytes();
    // Filling both vectors touches their memory before timing, so first-use page faults do not
    // count against the copy.
    std::vector<uint8_t> source(bytes, 1);
    std::vector<uint8_t> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void BM_Particles50_engine(benchmark::State& state)
{
    runEmitters(state, 50, 500);
}

void BM_Particles50_reference(benchmark::State& state)
{
    copyVertices(state, 50, 500);
}

void BM_Particles16383_engine(benchmark::State& state)
{
    runEmitters(state, 1, 16383);
}

void BM_Particles16383_reference(benchmark::State& state)
{
    copyVertices(state, 1, 16383);
}

constexpr int32_t kImage = 16;
constexpr int32_t kImages = 8;
constexpr float kWaveSize = 12.0f;

// A water surface with its camera and one wave clip. context comes first, so it outlives the other
// members.
struct Water {
    RGraphicContext context;
    rs_ptr<RCameraNode> camera{new RCameraNode};
    rs_ptr<RWaterRipple::ClipAnimeWave> clip;
    rs_ptr<RWaterRipple> water;

    // inView picks the camera's aim. From (32, 20, 40) it looks down at (32, 0, 8), or else level
    // at (32, 20, 200), the opposite way along z, which gives the culled case.
    explicit Water(bool inView)
    {
        rs_ptr<RTexture> atlas = new RTexture;
        // One row of eight 16 x 16 images, a 128 x 16 texture.
        atlas->createWithFormat(kImage * kImages, kImage, RPixelFormat::RGBA8888, false);
        atlas->beginPixelWrite();
        // uint8_t wraps the product at 256, so the bytes vary. The alpha bytes, at i = 3, 7, 11,
        // start 21, 49, 77, which gives the waves uneven heights.
        for (uint32_t i = 0; i < atlas->dataSize(); ++i)
            atlas->pixels()[i] = uint8_t(i * 7);
        atlas->endPixelWrite();
        clip = new RWaterRipple::ClipAnimeWave(atlas, kImage, kImage, float(kImages), 1.0f, u"bench", 1, kImages,
                                               0.5f);
        camera->setPosition({32.0f, 20.0f, 40.0f});
        camera->setTargetPosition(32.0f, inView ? 0.0f : 20.0f, inView ? 8.0f : 200.0f);
        water = new RWaterRipple(camera);
        water->buildTopMesh(nullptr, 64, 16, 1.0f, 1.0f);
        water->buildSideMesh(nullptr, 4, 1.0f, 1.0f);
        refill();
    }
    ~Water()
    {
        // The surface is released before the render state map is erased, and idle resources are
        // dropped last, once nothing here uses the water any more.
        water = nullptr;
        RWaterRipple::eraseRenderStateMap();
        RKeepAliveList::releaseIdleAll();
    }

    // Twelve waves centred at x = 0, 5, ... 55 and z = 0 to 11. The reference stamps at the same
    // centres.
    void refill()
    {
        for (int i = 0; i < 12; ++i)
            water->addWave(float(i * 5), float(i % 16), clip, kWaveSize, kWaveSize, 0.5f);
    }
};

void runWater(benchmark::State& state, bool inView)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context");
        return;
    }
    Water w(inView);
    for (auto _ : state) {
        w.water->updateSurface();
        // Refilling is kept out of the measured time, which covers updateSurface alone.
        state.PauseTiming();
        // The twelfth wave stands for all: the waves are added together with the same clip. New
        // ones are added once it has ended, so the surface does not run empty.
        if (!w.water->waves()[11]->active)
            w.refill();
        state.ResumeTiming();
    }
}

// The same stamping as a bare loop: heights only, no normals or strip.
void stampReference(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Built only for the images and base level of its clip; its surface is not updated here.
    Water w(true);
    const RWaterRipple::ClipAnimeWave& clip = *w.clip;
    // 64 x 16 cells have 65 x 17 corner points, and there is one height for each point.
    const int32_t columns = 65;
    const int32_t rows = 17;
    std::vector<float> heights(size_t(columns * rows));
    for (auto _ : state) {
        // Stamps add to the heights, so each pass has to start from zero.
        std::fill(heights.begin(), heights.end(), 0.0f);
        for (int i = 0; i < 12; ++i) {
            const RWaterRipple::ClipAnimeWave::Image& image = clip.images[size_t(i % kImages)];
            // The stamp is 12 points wide around its centre. Wave 0 covers columns -6 to 5, and
            // the bounds checks below drop the negative ones.
            const int32_t left = i * 5 - int32_t(kWaveSize / 2);
            const int32_t top = i % 16 - int32_t(kWaveSize / 2);
            for (int32_t r = 0; r < int32_t(kWaveSize); ++r) {
                const int32_t gz = top + r;
                if (gz < 0 || gz >= rows)
                    continue;
                // Nearest-pixel scaling from 16 pixels to 12 points: point 1 reads row 1, point 11
                // reads row int(14.67) = 14, so the index stays inside the image.
                const int32_t py = int32_t(float(image.height) / kWaveSize * float(r));
                for (int32_t c = 0; c < int32_t(kWaveSize); ++c) {
                    const int32_t gx = left + c;
                    if (gx < 0 || gx >= columns)
                        continue;
                    const int32_t px = int32_t(float(c) * float(image.width) / kWaveSize);
                    // Four bytes to a pixel, with alpha the last of them.
                    const uint8_t alpha = image.pixels[size_t(py * image.width + px) * 4 + 3];
                    // Alpha above the base level raises the point and alpha below it lowers it.
                    // The factor 0.5 equals the last argument refill() gives addWave, and
                    // overlapping waves add up.
                    heights[size_t(gz * columns + gx)] += 0.5f * (float(alpha) / 255.0f - clip.baseLevel);
                }
            }
        }
        benchmark::DoNotOptimize(heights.data());
        benchmark::ClobberMemory();
    }
}

void BM_RippleInView_engine(benchmark::State& state)
{
    runWater(state, true);
}

void BM_RippleCulled_engine(benchmark::State& state)
{
    runWater(state, false);
}

} // namespace

BENCHMARK(BM_Particles50_engine)->Name("particles_50x500/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles50_reference)->Name("particles_50x500/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles16383_engine)->Name("particles_16383/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles16383_reference)->Name("particles_16383/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RippleInView_engine)->Name("ripple_12_waves/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(stampReference)->Name("ripple_12_waves/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RippleCulled_engine)->Name("ripple_12_waves_culled/engine")->Unit(benchmark::kMicrosecond);
// The loop takes no account of the camera, so the same reference stands beside both the visible
// and the culled run.
BENCHMARK(stampReference)->Name("ripple_12_waves_culled/reference")->Unit(benchmark::kMicrosecond);
