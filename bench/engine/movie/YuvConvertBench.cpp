// YUV-to-colour conversion of a 1280 x 720 picture in MB/s of output: each
// SIMD row converter against the scalar rule it must equal.
#include <benchmark/benchmark.h>

#include "engine/movie/YuvRowConverters.h"
#include "tests/support/VpxEncoder.h"

#include <vector>

namespace {

using namespace movieWin32_libvpx;

// Converts one generated planar picture to four-byte pixels, row by row, with either a SIMD row
// converter or the scalar rule. convertPicture() owns the picture, the loop and the byte count;
// simd() and scalar() merely adapt the two signatures to the one it calls, so both sides run the
// same loop.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using ScalarRule = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int32_t, int32_t);

template <class Convert>
void convertPicture(benchmark::State& state, Convert convert)
{
    static const std::vector<uint8_t> picture = qx::test::testPicture(kWidth, kHeight, 3);
    const uint8_t* y = picture.data();
    // The planes follow one another: U starts at byte 921600 and V 230400 bytes later, at 1152000.
    const uint8_t* u = y + kWidth * kHeight;
    const uint8_t* v = u + kWidth / 2 * kHeight / 2;
    std::vector<uint8_t> out(static_cast<size_t>(kWidth * kHeight * 4));
    for (auto _ : state) {
        for (int row = 0; row < kHeight; ++row)
            convert(y + row * kWidth, u + row / 2 * (kWidth / 2), v + row / 2 * (kWidth / 2), &out[row * kWidth * 4]);
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the output as read, so the stores cannot be removed.
        benchmark::ClobberMemory();
    }
    // Counts output bytes: 1280 * 720 * 4 = 3686400 per iteration.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}

void simd(benchmark::State& state, YuvRowConverter converter)
{
    convertPicture(state, [converter](const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out) {
        converter(y, u, v, out, kWidth);
    });
}

void scalar(benchmark::State& state, ScalarRule rule)
{
    convertPicture(state, [rule](const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out) {
        // The rule takes two pixel positions; 0 and kWidth cover the whole row.
        rule(y, u, v, out, 0, kWidth);
    });
}

}

// The SSE2 and SSSE3 cases use the same scalar function, registered again so that each has its own
// reference.
BENCHMARK_CAPTURE(simd, bgra_sse2, yuvRowToBgraSse2)->Name("convert 720p bgra sse2/engine");
BENCHMARK_CAPTURE(scalar, bgra_sse2, yuvPixelsToBgra)->Name("convert 720p bgra sse2/reference");
BENCHMARK_CAPTURE(simd, rgba_sse2, yuvRowToRgbaSse2)->Name("convert 720p rgba sse2/engine");
BENCHMARK_CAPTURE(scalar, rgba_sse2, yuvPixelsToRgba)->Name("convert 720p rgba sse2/reference");
BENCHMARK_CAPTURE(simd, bgra_ssse3, yuvRowToBgraSsse3)->Name("convert 720p bgra ssse3/engine");
BENCHMARK_CAPTURE(scalar, bgra_ssse3, yuvPixelsToBgra)->Name("convert 720p bgra ssse3/reference");
BENCHMARK_CAPTURE(simd, rgba_ssse3, yuvRowToRgbaSsse3)->Name("convert 720p rgba ssse3/engine");
BENCHMARK_CAPTURE(scalar, rgba_ssse3, yuvPixelsToRgba)->Name("convert 720p rgba ssse3/reference");
