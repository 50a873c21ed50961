// 40 SS layers of 32 keys redrawing every step against writing the same
// sprite positions, rectangles and colours straight through the sprite
// setters (the floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "layout/LSsLayer.h"
#include "tools/ss/LSsDataWriter.h"

namespace {

// Times the redraw of many animated layers against bare sprite writes. The engine run plays one
// generated block on all layers and moves them at each pass. The reference holds one sprite per
// layer and key, 1280 in all, and works out the same positions from the key's index.
constexpr int32_t kLayers = 40;
constexpr int32_t kKeys = 32;

rs_ptr<RMemBlock> ssBlock()
{
    using W = qx::tools::LSsDataWriter;
    W::Block block;
    // One part and a single frame, which receives all the keys below, so a redraw has 32 keys to
    // handle at once.
    W::Anime anime{{{"part", 0, 0, 0}}, {{}}, 60};
    for (uint16_t k = 0; k < kKeys; ++k) {
        W::Key key;
        // Keys run from 0, 0 to 372, 93, and the reference repeats these steps of 12 and 3.
        key.x = static_cast<int16_t>(k * 12);
        key.y = static_cast<int16_t>(k * 3);
        key.sourceX = k;
        key.alpha = 200;
        key.scaleX = 1.5f;
        block.keys.push_back(key);
        anime.frames[0].push_back(k);
    }
    block.animes.push_back(anime);
    const std::vector<uint8_t> bytes = W::write(block);
    rs_ptr<RMemBlock> out = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
    std::copy(bytes.begin(), bytes.end(), out->data());
    return out;
}

void BM_ssRedraw_engine(benchmark::State& state)
{
    const rs_ptr<RMemBlock> block = ssBlock();
    const rs_ptr<RTexture> texture = new RTexture();
    std::vector<rs_ptr<LSsLayer>> layers;
    for (int32_t i = 0; i < kLayers; ++i) {
        rs_ptr<LSsLayer> layer = new LSsLayer(0, i, nullptr, block);
        // The layers share one block and one texture.
        layer->setPartOverride(0, texture);
        layer->play(0, 1);
        layers.push_back(layer);
    }
    float x = 0.0f;
    for (auto _ : state) {
        // Flips between 0 and 1 so that the position differs from the last pass; with a constant
        // position there might be nothing to redraw.
        x = x == 0.0f ? 1.0f : 0.0f;
        for (const rs_ptr<LSsLayer>& layer : layers) {
            layer->setPosition(x, 10.0f);
            layer->update();
        }
    }
}

void BM_ssRedraw_reference(benchmark::State& state)
{
    const rs_ptr<RTexture> texture = new RTexture();
    std::vector<rs_ptr<RSprite>> sprites;
    for (int32_t i = 0; i < kLayers * kKeys; ++i) {
        rs_ptr<RSprite> sprite = new RSprite(0);
        sprite->setTexture(texture);
        sprites.push_back(sprite);
    }
    float x = 0.0f;
    for (auto _ : state) {
        x = x == 0.0f ? 1.0f : 0.0f;
        for (int32_t i = 0; i < kLayers * kKeys; ++i) {
            RSprite& sprite = *sprites[static_cast<size_t>(i)];
            // The remainder turns the sprite index into a key: sprite 33 is key 1 of the second
            // layer, placed at x + 12 and 13.
            const int32_t k = i % kKeys;
            sprite.setPositionXY(x + static_cast<float>(k * 12), 10.0f + static_cast<float>(k * 3));
            sprite.setSourceRect16(static_cast<int16_t>(k), 0, 16, 16);
            // The keys' alpha of 200 as a fraction, about 0.78.
            sprite.setColor(1.0f, 1.0f, 1.0f, 200.0f / 255.0f);
            sprite.setVisible(true);
        }
        benchmark::DoNotOptimize(sprites.data());
    }
}

} // namespace

BENCHMARK(BM_ssRedraw_engine)->Name("ssRedraw/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ssRedraw_reference)->Name("ssRedraw/reference")->Unit(benchmark::kMicrosecond);
