// Movies made of arbitrary bytes: opened from the data tree, then played
// for a few draws on a stepped clock, on the colour and the shader path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/app/RKeepAliveList.h"
#include "engine/fs/RFileSystem.h"
#include "engine/movie/MovieClock.h"
#include "engine/movie/RMovie.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "tests/fuzz/FuzzGlContext.h"

namespace {

uint32_t g_nowMs = 0;

uint32_t fakeNow()
{
    return g_nowMs;
}

std::filesystem::path& workFolder()
{
    static std::filesystem::path folder;
    return folder;
}

// A data tree of the run's own, removed when the process ends.
void startFileSystem()
{
    static RFileSystem* fs = [] {
        workFolder() = std::filesystem::temp_directory_path() / ("fuzz_movie_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(workFolder() / "fsroot");
        // The root is taken from the current directory once; the fuzzer's
        // own relative paths (its corpus) need the old one back.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(workFolder());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(workFolder(), ignored);
        });
        auto* made = new RFileSystem();
        made->initialize();
        std::filesystem::current_path(previous);
        return made;
    }();
    (void)fs;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startFileSystem();
    movieWin32_libvpx::setMillisecondClock(fakeNow);
    // Textures as large as a movie may claim cost time, not coverage.
    RGlCaps::maxTextureSize = 256;
    {
        std::ofstream out(workFolder() / "fsroot/m.bin", std::ios::binary | std::ios::trunc);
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
