// The LWO2 reader on a 100,000-point object, against byte-swapping the same
// point and polygon bytes into arrays.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/scene/RLwoReader.h"
#include "tools/lwo/LwoWriter.h"

namespace {

// Compares parsing a generated LWO2 object with merely swapping the bytes of the same file.
// sample() writes the object once, in memory, and both benchmarks share it, so generation stays
// outside the timed loops. Both report throughput against the file size, which makes their rates
// directly comparable.
constexpr uint32_t kColumns = 320;
constexpr uint32_t kRows = 313;

const std::vector<uint8_t>& sample()
{
    static const std::vector<uint8_t> file = [] {
        // Two layers, as one layer holds at most 65,536 points.
        LwoWriter w;
        w.tags({"s"});
        for (uint16_t layer = 0; layer < 2; ++layer) {
            // 313 / 2 + 1 = 157 rows of 320 make 50,240 points a layer, below the limit, and
            // 100,480 in all.
            const uint32_t rows = kRows / 2 + 1;
            std::vector<float> points;
            std::vector<std::vector<uint32_t>> faces;
            std::vector<std::pair<uint32_t, uint16_t>> tags;
            for (uint32_t i = 0; i < rows; ++i)
                for (uint32_t j = 0; j < kColumns; ++j)
                    points.insert(points.end(), {float(j), float(i + layer * rows), 0.0f});
            for (uint32_t i = 0; i + 1 < rows; ++i)
                for (uint32_t j = 0; j + 1 < kColumns; ++j) {
                    // Point numbers restart at 0 in each layer, so the layer is not added here,
                    // unlike in the y coordinate above.
                    const uint32_t a = i * kColumns + j;
                    // Taken before the push, faces.size() is the number of the face about to be
                    // added.
                    tags.emplace_back(uint32_t(faces.size()), 0);
                    faces.push_back({a, a + 1, a + kColumns + 1, a + kColumns});
                }
            w.layer(layer, "l");
            w.points(points);
            w.polygons(faces);
            w.polygonTags("SURF", tags);
        }
        w.beginChunk("SURF");
        w.s0("s");
        w.s0("");
        w.end();
        return w.finish();
    }();
    return file;
}

uint32_t swapped(const uint8_t* p)
{
    // The first byte is the highest: 3F 80 00 00 gives 0x3F800000, the float 1. The casts keep a
    // high byte from being shifted into the sign bit of an int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void BM_LwoEngine(benchmark::State& state)
{
    const std::vector<uint8_t>& file = sample();
    for (auto _ : state) {
        RModelData model;
        RLwoReader reader(&model);
        if (!reader.read(file.data(), file.size(), 0x0D))
            state.SkipWithError("the object does not read");
        benchmark::DoNotOptimize(model.meshes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

// Every 4-byte word of the file swapped into a float array and every
// 2-byte word into a 16-bit array: what the reader's decoding costs at least.
void BM_LwoSwap(benchmark::State& state)
{
    const std::vector<uint8_t>& file = sample();
    // Sizes round down, so up to three trailing bytes are left out of the float pass and one out
    // of the 16-bit pass.
    std::vector<float> floats(file.size() / 4);
    std::vector<uint16_t> shorts(file.size() / 2);
    for (auto _ : state) {
        for (size_t i = 0; i < floats.size(); ++i) {
            const uint32_t bits = swapped(&file[4 * i]);
            // Copies the bit pattern; an assignment would convert the integer's value instead.
            std::memcpy(&floats[i], &bits, 4);
        }
        for (size_t i = 0; i < shorts.size(); ++i)
            shorts[i] = uint16_t(file[2 * i] << 8 | file[2 * i + 1]);
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(shorts.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

}

BENCHMARK(BM_LwoEngine)->Name("lwo/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LwoSwap)->Name("lwo/reference")->Unit(benchmark::kMillisecond);
