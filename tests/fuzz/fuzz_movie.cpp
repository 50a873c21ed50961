// Movies made of arbitrary bytes: opened from the data tree, then played
// for a few draws on a stepped clock, on the colour and the shader path.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/app/RKeepAliveList.h"
#include "engine/movie/MovieClock.h"
#include "engine/movie/RMovie.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "tests/fuzz/FuzzDataTree.h"
#include "tests/fuzz/FuzzGlContext.h"

namespace {

uint32_t g_nowMs = 0;

uint32_t fakeNow()
{
    return g_nowMs;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::fuzz::startDataTree("fuzz_movie");
    movieWin32_libvpx::setMillisecondClock(fakeNow);
    // Textures as large as a movie may claim cost time, not coverage.
    RGlCaps::maxTextureSize = 256;
    {
        std::ofstream out(qx::fuzz::dataTreeFolder() / "fsroot/m.bin", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RGraphicContext context;
    context.setGlslEnabled((size & 1) != 0);
    g_nowMs = 0;
    if (RMovie::open(u"/m.bin", 0)) {
        RMovie& movie = *RMovie::instance();
        movie.context->startMs = 0;
        movie.playing = 1;
        for (int draw = 0; draw < 8 && RMovie::instance(); ++draw) {
            movie.advanceFrame();
            g_nowMs += 70;
        }
        if (RMovie::instance() && movie.frameTexture)
            movie.frameTexture->upload();
    }
    RMovie::release();
    RKeepAliveList::textures().releaseIdle();
    return 0;
}
