// The time from exec to the first swapped frame of qxgame (the main loop's
// first frame: the adapter's start-up clear is the first swap), against a
// bare SDL program that opens the same window and GL context and swaps once.
// The swap probe ends each program at that swap; run under xvfb-run.
#include "bench/support/BenchRatioMain.h"

#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The current directory of every run, with a minimal "fsroot/".
struct Workspace {
    qx::test::TempDir dir;
    Workspace() { dir.write("fsroot/joystick.ini", "{}\n"); }
};

// Runs the program until the probe reports the swap; false when it ends
// without reporting it.
bool timeToSwap(const char* program, int swap, double& seconds)
{
    static const Workspace workspace;
    const std::string command = "cd '" + workspace.dir.path().string() +
                                "' && exec env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null QX_SWAP_PROBE_EXIT=" +
                                std::to_string(swap) + " LD_PRELOAD='" QX_SWAP_PROBE "' '" + program + "' 2>/dev/null";
    const std::string marker = "swap " + std::to_string(swap) + "\n";
    const auto start = std::chrono::steady_clock::now();
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return false;
    bool reported = false;
    char line[64];
    while (std::fgets(line, sizeof line, out)) {
        if (marker == line) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            reported = true;
            break;
        }
    }
    pclose(out);
    return reported;
}

void run(benchmark::State& state, const char* program, int swap)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    for (auto _ : state) {
        double seconds = 0.0;
        if (!timeToSwap(program, swap, seconds)) {
            state.SkipWithError("the program ended before its swap");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_FirstFrame_engine(benchmark::State& state)
{
    run(state, QX_GAME_PROGRAM, 2);
}

void BM_FirstFrame_reference(benchmark::State& state)
{
    run(state, QX_BARE_WINDOW, 1);
}

} // namespace

BENCHMARK(BM_FirstFrame_engine)->Name("first_frame/engine")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrame_reference)->Name("first_frame/reference")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
