// Pixel-format conversion through RImageUtil::copyRect for the common pairs
// of texture loading, against a memcpy of the output bytes (no library does
// these conversions); and DXT decoding against libsquish's own image decode
// of the same blocks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <squish.h>

#include "engine/render/RImageUtil.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int W = 1024;
constexpr int H = 1024;

// The fixed seed makes equal sizes give equal bytes, which is why the two DXT benchmarks below
// start from the same picture.
Bytes noise(size_t count)
{
    Bytes b(count);
    uint32_t v = 7;
    for (auto& x : b) {
        v = v * 1103515245u + 12345u;
        x = static_cast<uint8_t>(v >> 16);
    }
    return b;
}

// Times a whole-image copyRect from origin to origin; the buffers and descriptions are prepared
// once, outside the loop.
void convert(benchmark::State& state, uint32_t dstFormat, uint32_t srcFormat)
{
    RImageDesc src, dst;
    // init lays out the description and returns the bytes it needs. The buffer is made from that
    // size, so the data pointer can be set only afterwards.
    const int64_t srcSize = src.init(srcFormat, W, H);
    Bytes in = noise(static_cast<size_t>(srcSize));
    src.data = in.data();
    Bytes out(static_cast<size_t>(dst.init(dstFormat, W, H)));
    dst.data = out.data();
    for (auto _ : state) {
        RImageUtil::copyRect(dst, 0, 0, src, 0, 0, W, H, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput is reckoned on source bytes here and on destination bytes in copyBaseline, so the
    // pair is compared directly by time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * srcSize));
}

// Needs just the destination format: the source buffer is made equally large, which gives the bare
// cost of writing that much output.
void copyBaseline(benchmark::State& state, uint32_t dstFormat)
{
    RImageDesc dst;
    const size_t size = static_cast<size_t>(dst.init(dstFormat, W, H));
    const Bytes in = noise(size);
    Bytes out(size);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void dxtEngine(benchmark::State& state)
{
    const Bytes rgba = noise(static_cast<size_t>(W) * H * 4);
    // DXT5 stores each 4 x 4 block in 16 bytes, so 256 * 256 blocks take 1,048,576 bytes, a
    // quarter of the RGBA size.
    Bytes blocks(static_cast<size_t>(squish::GetStorageRequirements(W, H, squish::kDxt5)));
    // Range fit is libsquish's quick colour search. It shortens the setup, and the quality of the
    // blocks does not matter for decoding time.
    squish::CompressImage(rgba.data(), W, H, blocks.data(), squish::kDxt5 | squish::kColourRangeFit);
    RImageDesc src, dst;
    src.init(0x84002, W, H);
    src.data = blocks.data();
    Bytes out(rgba.size());
    // The size init returns is not used: out has four bytes per pixel, taken from rgba, and the
    // layout of format 2 has to fit in it.
    dst.init(2, W, H);
    dst.data = out.data();
    for (auto _ : state) {
        RImageUtil::copyRect(dst, 0, 0, src, 0, 0, W, H, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

// Repeats the setup of dxtEngine with the same noise and flags, so both decode identical blocks.
void dxtReference(benchmark::State& state)
{
    const Bytes rgba = noise(static_cast<size_t>(W) * H * 4);
    Bytes blocks(static_cast<size_t>(squish::GetStorageRequirements(W, H, squish::kDxt5)));
    squish::CompressImage(rgba.data(), W, H, blocks.data(), squish::kDxt5 | squish::kColourRangeFit);
    Bytes out(rgba.size());
    for (auto _ : state) {
        // The range-fit flag is left out because it affects compression alone.
        squish::DecompressImage(out.data(), W, H, blocks.data(), squish::kDxt5);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

} // namespace

// Takes the destination before the source, the reverse of the name: 2_to_1 is given as 1, 2. The
// baseline is registered with the destination alone. The last statement has no semicolon, so each
// use supplies it.
#define QX_CONVERSION(name, dst, src)                                                                      \
    BENCHMARK_CAPTURE(convert, name, dst, src)->Name("convert_" #name "/engine")->Unit(benchmark::kMicrosecond); \
    BENCHMARK_CAPTURE(copyBaseline, name, dst)->Name("convert_" #name "/reference")->Unit(benchmark::kMicrosecond)

QX_CONVERSION(2_to_1, 1, 2);
QX_CONVERSION(1_to_2, 2, 1);
QX_CONVERSION(21_to_2, 2, 21);
QX_CONVERSION(21_to_1, 1, 21);
QX_CONVERSION(13_to_2, 2, 13);
QX_CONVERSION(2_to_13, 13, 2);
QX_CONVERSION(2_to_30, 30, 2);
QX_CONVERSION(2_to_40, 40, 2);
QX_CONVERSION(40_to_2, 2, 40);
// The extra bit is set on the destination alone; the source stays in plain format 2.
QX_CONVERSION(2_to_2_tiled, 2 | 0x100000, 2);

BENCHMARK(dxtEngine)->Name("decode_dxt5/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(dxtReference)->Name("decode_dxt5/reference")->Unit(benchmark::kMicrosecond);
