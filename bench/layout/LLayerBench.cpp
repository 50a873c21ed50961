// The pointer dispatch over 1,000 layers against sorting the same 1,000
// pointers (its floor), and an anime data load of 200 binary animations
// against parsing the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/data/RJsonUtil.h"
#include "layout/LAnimeData.h"
#include "layout/LLayer.h"
#include "layout/LPointerSource.h"
#include "tools/anime/LAnimeDataWriter.h"

namespace {

// Times two pieces of layout work, each through a shared function whose flag picks the engine or
// its reference. The dispatch runs over layers spread across the screen, with a pointer source
// that never changes. The load runs over a block of animation bytes written in memory. The input
// is built before the timed loop in both cases.
constexpr int32_t kLayers = 1000;

// Gives the same state at every read, so each dispatch pass gets the same input.
class FixedPointer : public LPointerSource {
public:
    LPointerState read() override { return {true, false, false, 500, 300, 0, 0.0f}; }
};

std::vector<rs_ptr<LLayer>> makeLayers()
{
    std::vector<rs_ptr<LLayer>> layers;
    for (int32_t i = 0; i < kLayers; ++i) {
        // View ids cycle through 0, 1 and 2. The priorities are scattered over 0 to 96, so
        // neighbours are out of order: layers 0, 1 and 2 get 0, 62 and 27.
        rs_ptr<LLayer> layer = new LLayer(static_cast<uint16_t>(i % 3), (i * 7919) % 97);
        // Every fourth layer is off, which leaves 750 taking the pointer.
        layer->pointerEnabled = i % 4 != 0;
        // A grid of 40 columns and 25 rows. Steps of 30 and 28 are smaller than the 40 by 30 hit
        // size, so neighbouring areas overlap.
        layer->setPosition(static_cast<float>(i % 40) * 30.0f, static_cast<float>(i / 40) * 28.0f);
        layer->hitWidth = 40.0f;
        layer->hitHeight = 30.0f;
        layers.push_back(layer);
    }
    return layers;
}

void dispatch(benchmark::State& state, bool engine)
{
    FixedPointer pointer;
    LPointerSource::install(&pointer);
    // The dispatch call takes no list, so the layers only have to stay alive while it runs.
    const std::vector<rs_ptr<LLayer>> layers = makeLayers();
    std::vector<LLayer*> order;
    for (auto _ : state) {
        if (engine) {
            LLayer::dispatchPointer();
        } else {
            // Keeps the capacity, so only the first pass allocates for the pointers.
            order.clear();
            for (const rs_ptr<LLayer>& layer : layers)
                order.push_back(layer.get());
            // Enabled layers come first, then the higher view id, then the lower priority, then
            // the higher address. Layer 2 (view 2, priority 27) goes before layer 1 (view 1,
            // priority 62). No two layers tie, since addresses differ.
            std::stable_sort(order.begin(), order.end(), [](const LLayer* a, const LLayer* b) {
                if (a->pointerEnabled != b->pointerEnabled)
                    return a->pointerEnabled;
                if (a->viewId() != b->viewId())
                    return a->viewId() > b->viewId();
                if (a->priority() != b->priority())
                    return a->priority() < b->priority();
                return a > b;
            });
            benchmark::DoNotOptimize(order.data());
        }
    }
    // The source is a local, so it must be taken out before it goes out of scope.
    LPointerSource::install(nullptr);
}

rs_ptr<RMemBlock> binaryAnimes()
{
    qx::tools::LAnimeDataWriter::Document document;
    document.fileType = u"LAnimeDataBinary";
    document.texturePaths = std::vector<std::u16string>{u"atlas.png"};
    for (int32_t a = 0; a < 200; ++a) {
        std::vector<std::vector<int32_t>> frames;
        // Frame 3 of animation 5 becomes 0, 48, 5, 16, 16, 2, so the frames are not all alike.
        for (int32_t f = 0; f < 8; ++f)
            frames.push_back({0, f * 16, a, 16, 16, 2});
        document.animes.push_back(frames);
    }
    const std::vector<uint8_t> bytes = qx::tools::LAnimeDataWriter::binary(document);
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
    std::copy(bytes.begin(), bytes.end(), block->data());
    return block;
}

void load(benchmark::State& state, bool engine)
{
    const rs_ptr<RMemBlock> block = binaryAnimes();
    for (auto _ : state) {
        if (engine) {
            // A new object each pass, so no load starts from an earlier one's result. Its
            // construction and destruction are part of the time.
            LAnimeData data;
            benchmark::DoNotOptimize(data.load(u"/spec_win/ui/bench.rson", block));
        } else {
            benchmark::DoNotOptimize(RJsonUtil::parse(block));
        }
    }
}

void BM_dispatch_engine(benchmark::State& state) { dispatch(state, true); }
void BM_dispatch_reference(benchmark::State& state) { dispatch(state, false); }
void BM_animeLoad_engine(benchmark::State& state) { load(state, true); }
void BM_animeLoad_reference(benchmark::State& state) { load(state, false); }

} // namespace

BENCHMARK(BM_dispatch_engine)->Name("dispatchPointer/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dispatch_reference)->Name("dispatchPointer/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_animeLoad_engine)->Name("animeLoad/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_animeLoad_reference)->Name("animeLoad/reference")->Unit(benchmark::kMicrosecond);
