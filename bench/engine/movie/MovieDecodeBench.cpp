// Frames per second of a 1280 x 720 clip decoded through the player's
// update, on the shader (plane copy) and the colour (conversion) path,
// against vpxdec --noblit on the same file with the same thread count
// (its time includes its start-up and reading the file).
// Clips come from vpxenc -D when the program starts; run under xvfb-run.
#include <benchmark/benchmark.h>

#include "engine/fs/RFileSystem.h"
#include "engine/movie/MovieClock.h"
#include "engine/movie/RMovie.h"
#include "engine/render/RGraphicContext.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/VpxEncoder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Decodes generated clips with the engine's movie player and with the vpxdec command, and reports
// frames per second as a counter. Clips writes raw pictures, encodes them as VP8 and VP9 and
// starts the file system over them; clips() does this once, before any timing. The player takes
// its time from fakeNow(), so engineDecode() moves the clock on by hand and decoding need not wait
// for real time.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Length of each clip and also the frames counted per iteration in setFramesPerSecond(), so both
// uses change together.
constexpr int kFrames = 60;

// Written by engineDecode() before each update and read back by the player through fakeNow().
uint32_t g_nowMs = 0;

uint32_t fakeNow()
{
    return g_nowMs;
}

// The data tree with both clips, made once.
struct Clips {
    Clips()
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        std::filesystem::create_directories(dir.path() / "fsroot");
        const std::filesystem::path raw = dir.path() / "source.yuv";
        {
            // The inner block closes the stream, so the whole file is written before vpxenc reads
            // it.
            std::ofstream out(raw, std::ios::binary);
            for (int n = 0; n < kFrames; ++n) {
                const std::vector<uint8_t> picture = qx::test::testPicture(kWidth, kHeight, n);
                out.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
            }
        }
        for (const char* codec : {"vp8", "vp9"}) {
            // Raw I420 has no header, so size and rate are given here as literals. They must agree
            // with kWidth, kHeight and the 30 in engineDecode()'s time step.
            const std::string command = std::string("vpxenc -D -q --rt --cpu-used=8 --ivf --i420 -w 1280 -h 720 --fps=30/1")
                                        + " --codec=" + codec + " -o " + (dir.path() / "fsroot" / (std::string(codec) + ".ivf")).string()
                                        + " " + raw.string() + " > /dev/null 2>&1";
            // After one failure ok stays false and the next encode is not started. The tool's
            // output is discarded, which leaves the exit status as the sign of failure.
            ok = ok && std::system(command.c_str()) == 0;
        }
        ok = ok && fs.initialize();
    }
    // The members are destroyed after this body, so the old directory is current again before dir
    // goes away.
    ~Clips()
    {
        fs.shutdown();
        std::filesystem::current_path(previous);
    }

    std::string osPath(const char* codec) const { return (dir.path() / "fsroot" / (std::string(codec) + ".ivf")).string(); }

    qx::test::TempDir dir;
    std::filesystem::path previous;
    RFileSystem fs;
    bool ok = true;
};

Clips& clips()
{
    static Clips made;
    return made;
}

// Frames per second of wall-clock time (the reference runs in a process of its own).
void setFramesPerSecond(benchmark::State& state, std::chrono::steady_clock::time_point begin)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // With no measurable time the counter is left out instead of dividing by zero. Ten iterations
    // in 4 seconds give 10 * 60 / 4 = 150.
    if (seconds > 0)
        state.counters["fps"] = static_cast<double>(state.iterations()) * kFrames / seconds;
}

void engineDecode(benchmark::State& state, const char* codec, bool shaders)
{
    // The context is tried first, so without one the clips are not encoded for this benchmark.
    if (!qx::test::GlTestContext::open() || !clips().ok) {
        state.SkipWithError("needs a GL context (xvfb-run) and vpxenc");
        return;
    }
    RGraphicContext context;
    context.setGlslEnabled(shaders);
    movieWin32_libvpx::setMillisecondClock(fakeNow);
    // Takes exactly three characters of the codec name: "vp8" opens "/vp8.ivf".
    if (!RMovie::open(u"/" + std::u16string(codec, codec + 3) + u".ivf", 0)) {
        state.SkipWithError("the clip does not open");
        return;
    }
    RMovie& movie = *RMovie::instance();
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Puts the playback state back to before frame 0, so that each iteration plays the clip
        // from its beginning.
        movie.context->lastFrame = -1;
        movie.context->startMs = 0;
        for (int n = 0; n < kFrames; ++n) {
            // The division rounds down, so 1 ms is added to land inside the frame. Frame 1 starts
            // at 33.3 ms: 33 would still belong to frame 0, while 34 belongs to frame 1.
            g_nowMs = static_cast<uint32_t>(n * 1000 / 30 + 1);
            movieWin32_libvpx::update(movie);
        }
    }
    setFramesPerSecond(state, begin);
    // The movie is released while the graphic context, a local of this function, still exists.
    RMovie::release();
    movieWin32_libvpx::setMillisecondClock(nullptr);
}

void referenceDecode(benchmark::State& state, const char* codec)
{
    if (!clips().ok) {
        state.SkipWithError("needs vpxenc");
        return;
    }
    const std::string command = "vpxdec --noblit --threads=8 " + clips().osPath(codec) + " > /dev/null 2>&1";
    const auto begin = std::chrono::steady_clock::now();
    // One iteration is one whole run of the command over all 60 frames.
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("vpxdec failed");
            break;
        }
    setFramesPerSecond(state, begin);
}
}

// The last argument selects the shader or the colour path. The reference has no such choice, so
// the same command is registered under both names to give each engine case its partner.
BENCHMARK_CAPTURE(engineDecode, vp8_shader, "vp8", true)->Name("decode 720p vp8 shader/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(referenceDecode, vp8_shader, "vp8")->Name("decode 720p vp8 shader/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineDecode, vp8_colour, "vp8", false)->Name("decode 720p vp8 colour/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(referenceDecode, vp8_colour, "vp8")->Name("decode 720p vp8 colour/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineDecode, vp9_shader, "vp9", true)->Name("decode 720p vp9 shader/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(referenceDecode, vp9_shader, "vp9")->Name("decode 720p vp9 shader/reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineDecode, vp9_colour, "vp9", false)->Name("decode 720p vp9 colour/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(referenceDecode, vp9_colour, "vp9")->Name("decode 720p vp9 colour/reference")->Unit(benchmark::kMillisecond);
