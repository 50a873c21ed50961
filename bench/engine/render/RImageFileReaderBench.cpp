// Decoding 1024 x 1024 images to a described image: PNG against libpng's
// own simplified reader on the same file, a packed RTEX against zlib's
// uncompress of the same stream plus the copy, and BMP, TGA and raw RTEX
// against a memcpy of the output bytes (the least any decode can cost).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "engine/render/RImageFileReader.h"
#include "tools/image/BmpWriter.h"
#include "tools/image/PngWriter.h"
#include "tools/image/RtexWriter.h"
#include "tools/image/TgaWriter.h"

namespace {

using namespace qx::tools;
using Bytes = std::vector<uint8_t>;

constexpr int W = 1024;
constexpr int H = 1024;

// A photo-like picture: smooth gradients with a little noise.
Bytes picture(int channels)
{
    // The cast makes the whole product size_t arithmetic instead of int.
    Bytes p(static_cast<size_t>(W) * H * channels);
    uint32_t noise = 1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < channels; ++c) {
                noise = noise * 1103515245u + 12345u;
                // Each channel has its own slope, plus noise of 0 to 7. At x = 100, y = 40,
                // channel 0 gives (100 + 120) / 8 = 27, so 27 to 34 with noise. Larger sums wrap
                // at 256: the far corner reaches 511 before noise, and the cast keeps 255.
                p[(static_cast<size_t>(y) * W + x) * channels + c] =
                    static_cast<uint8_t>((x * (c + 1) + y * (3 - c)) / 8 + ((noise >> 16) & 7));
            }
    return p;
}

// Copies the bytes, so the writers' temporary results can be passed in directly.
rs_ptr<RMemBlock> toBlock(const Bytes& bytes)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 16);
    std::memcpy(block->data(), bytes.data(), bytes.size());
    return block;
}

// Holds every encoded input, made from two pictures: three channels for PNG and BMP, four for TGA
// and RTEX. The constructor reuses each options object for the next variant, so the order of its
// assignments matters: a field set for one file stays set for those written after it.
struct Files {
    rs_ptr<RMemBlock> png, bmp24, bmp8, tga, tgaRle, rtex, rtexPacked;
    Bytes pngBytes;
    Bytes rzStream; // the zlib stream of the packed RTEX's RZ block
    Files()
    {
        const Bytes rgb = picture(3);
        const Bytes rgba = picture(4);
        PngWriter::Options po;
        po.width = W;
        po.height = H;
        pngBytes = PngWriter::write(po, rgb.data(), W * 3);
        png = toBlock(pngBytes);
        BmpWriter::Options bo;
        bo.width = W;
        bo.height = H;
        bmp24 = toBlock(BmpWriter::write(bo, rgb.data()));
        bo.bitsPerPixel = 8;
        // An index byte can be 0 to 255, so 256 entries give each one a colour. They are all the
        // same grey, as the cost of the lookup matters here and not the picture.
        bo.palette.assign(256, 0xFF808080u);
        Bytes indices(static_cast<size_t>(W) * H);
        // The first channel of each RGB pixel serves as its palette index.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = rgb[3 * i];
        bmp8 = toBlock(BmpWriter::write(bo, indices.data()));
        TgaWriter::Options to;
        to.width = W;
        to.height = H;
        to.pixelDepth = 32;
        tga = toBlock(TgaWriter::write(to, rgba.data()));
        // Type 10 is run-length encoded true colour in TGA; size and depth carry over from the
        // plain file.
        to.imageType = 10;
        tgaRle = toBlock(TgaWriter::write(to, rgba.data()));
        RtexWriter::Options ro;
        ro.width = W;
        ro.height = H;
        ro.format = 2;
        // 1024 * 4 = 4096 fits int16_t. At four bytes per pixel the cast holds up to a width of
        // 8191.
        ro.pitch = static_cast<int16_t>(W * 4);
        rtex = toBlock(RtexWriter::write(ro, rgba.data(), rgba.size()));
        ro.packed = true;
        rtexPacked = toBlock(RtexWriter::write(ro, rgba.data(), rgba.size()));
        const Bytes rz = RtexWriter::packRZ(rgba.data(), rgba.size());
        // packRZ puts 6 bytes ahead of the zlib stream, and uncompress needs its input to begin at
        // the stream itself.
        rzStream.assign(rz.begin() + 6, rz.end());
    }
};

// Built on the first call and shared afterwards. The benchmarks call it before their timed loops,
// so encoding is never part of a measurement.
const Files& files()
{
    static const Files f;
    return f;
}

// What a texture load does: open, unpack when packed, describe, and touch
// the described pixels once (one copy into the texture's image).
void decode(benchmark::State& state, const rs_ptr<RMemBlock>& file)
{
    // Sized for four bytes per pixel. Rows are placed W * 4 bytes apart whatever the format, so
    // narrower rows leave gaps.
    Bytes target(static_cast<size_t>(W) * H * 4);
    size_t bytes = 0;
    for (auto _ : state) {
        // A new reader per iteration, so that opening and unpacking are paid for each time and not
        // just once.
        rs_ptr<RImageFileReader> reader = RImageFileReader::create(file);
        if (reader->isPacked())
            reader->unpack(0, 16);
        RImageDesc desc;
        // Keeping the returned block through the iteration keeps its memory alive while desc.row
        // is read below.
        const rs_ptr<RMemBlock> pixels = reader->describe(desc);
        // Size of the described pixels, not of the file: 1024 * 1024 * 24 / 8 = 3,145,728 at 24
        // bits. It is kept for the throughput figure after the loop.
        bytes = static_cast<size_t>(desc.width) * desc.height * desc.bitsPerPixel / 8;
        // Goes row by row because desc.row finds where each row starts, so the rows need not lie
        // together or in order. At 24 bits a row is 3072 bytes.
        for (int y = 0; y < desc.height; ++y)
            std::memcpy(target.data() + static_cast<size_t>(y) * W * 4, desc.row(y), static_cast<size_t>(desc.width) * desc.bitsPerPixel / 8);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Both buffers are filled before the loop, so the first touch of their memory is not timed.
void copyBaseline(benchmark::State& state, size_t bytes)
{
    const Bytes from(bytes, 1);
    Bytes to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void pngEngine(benchmark::State& state) { decode(state, files().png); }
// Reads the same PNG bytes as pngEngine and writes three bytes per pixel straight into out,
// without a second copy.
void pngReference(benchmark::State& state)
{
    const Bytes& file = files().pngBytes;
    Bytes out(static_cast<size_t>(W) * H * 3);
    for (auto _ : state) {
        // libpng wants the structure zeroed and its version set before the read begins.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        // Chosen between the two calls: begin_read fills in the file's own format, and finish_read
        // converts to whatever stands here. BGR takes three bytes per pixel, which is what out was
        // sized for.
        image.format = PNG_FORMAT_BGR;
        // A row stride of 0 means closely packed rows. This call also frees what begin_read
        // allocated, so no further cleanup is needed.
        png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
void bmp24Engine(benchmark::State& state) { decode(state, files().bmp24); }
void bmp24Reference(benchmark::State& state) { copyBaseline(state, static_cast<size_t>(W) * H * 3); }
void bmp8Engine(benchmark::State& state) { decode(state, files().bmp8); }
// Two bytes per pixel, for the size of the decoded output and not of the file's one-byte indices.
void bmp8Reference(benchmark::State& state) { copyBaseline(state, static_cast<size_t>(W) * H * 2); }
void tgaEngine(benchmark::State& state) { decode(state, files().tga); }
void tgaReference(benchmark::State& state) { copyBaseline(state, static_cast<size_t>(W) * H * 4); }
void tgaRleEngine(benchmark::State& state) { decode(state, files().tgaRle); }
// Measured against the same copy as the plain TGA, since run-length encoding changes the file but
// not the decoded size.
void tgaRleReference(benchmark::State& state) { copyBaseline(state, static_cast<size_t>(W) * H * 4); }
void rtexEngine(benchmark::State& state) { decode(state, files().rtex); }
void rtexReference(benchmark::State& state) { copyBaseline(state, static_cast<size_t>(W) * H * 4); }
void rtexPackedEngine(benchmark::State& state) { decode(state, files().rtexPacked); }
// Unpacks and then copies, to match the unpack and row copy that decode performs for the packed
// RTEX.
void rtexPackedReference(benchmark::State& state)
{
    const Bytes& stream = files().rzStream;
    Bytes pixels(static_cast<size_t>(W) * H * 4);
    Bytes target(pixels.size());
    for (auto _ : state) {
        // uncompress reads this as the room available and overwrites it with the bytes produced,
        // so it is set again for each iteration.
        uLongf length = static_cast<uLongf>(pixels.size());
        uncompress(pixels.data(), &length, stream.data(), static_cast<uLong>(stream.size()));
        std::memcpy(target.data(), pixels.data(), length);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}

} // namespace

// Each pair shares the name before the slash, so that an engine row and its reference can be
// matched in the report.
BENCHMARK(pngEngine)->Name("decode_png/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(pngReference)->Name("decode_png/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(bmp24Engine)->Name("decode_bmp24/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(bmp24Reference)->Name("decode_bmp24/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(bmp8Engine)->Name("decode_bmp8/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(bmp8Reference)->Name("decode_bmp8/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(tgaEngine)->Name("decode_tga32/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(tgaReference)->Name("decode_tga32/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(tgaRleEngine)->Name("decode_tga32_rle/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(tgaRleReference)->Name("decode_tga32_rle/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(rtexEngine)->Name("decode_rtex/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(rtexReference)->Name("decode_rtex/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(rtexPackedEngine)->Name("decode_rtex_rz/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(rtexPackedReference)->Name("decode_rtex_rz/reference")->Unit(benchmark::kMillisecond);
