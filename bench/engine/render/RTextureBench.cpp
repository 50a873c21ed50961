// A 1024 x 1024 RGBA texture made the engine's way (set-up, a whole-image
// write into the pixel image, the upload at bind time) against a bare
// glTexImage2D of the same pixels; both sides end with glFinish and delete
// their texture, after warm-up uploads. Run under xvfb-run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchFrameTimes.h"
#include "engine/render/RImageDesc.h"
#include "engine/render/RTexture.h"
#include "tests/support/GlTestContext.h"

namespace {

constexpr int kSize = 1024;

std::vector<uint8_t> rgbaNoise()
{
    std::vector<uint8_t> bytes(static_cast<size_t>(kSize) * kSize * 4);
    uint32_t v = 11;
    for (uint8_t& b : bytes) {
        v = v * 1103515245u + 12345u;
        b = static_cast<uint8_t>(v >> 16);
    }
    return bytes;
}

void BM_TextureUpload_engine(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    std::vector<uint8_t> pixels = rgbaNoise();
    RImageDesc source;
    source.init(2, kSize, kSize);
    source.data = pixels.data();
    qx::bench::runFrames(state, [&] {
        RTexture texture;
        texture.createWithFormat(kSize, kSize, 2, true);
        texture.writeImage(0, 0, source, kSize, kSize);
        texture.upload();
        glFinish();
    });
}

void BM_TextureUpload_reference(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    const std::vector<uint8_t> pixels = rgbaNoise();
    qx::bench::runFrames(state, [&] {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glFinish();
        glDeleteTextures(1, &name);
    });
}

} // namespace

BENCHMARK(BM_TextureUpload_engine)->Name("TextureUpload1024/engine")->Unit(benchmark::kMillisecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
BENCHMARK(BM_TextureUpload_reference)->Name("TextureUpload1024/reference")->Unit(benchmark::kMillisecond)
    ->MinTime(qx::bench::kFrameMinSeconds);
