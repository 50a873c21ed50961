#include "tests/support/GlTestHarness.h"
#include "tests/support/TempDir.h"
#include "tools/fsroot/FsrootWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool toolAvailable(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct ProgramRun {
    int32_t status = -1;
    bool windowSeen = false;
    std::string out;
    std::string err;
};

// Starts the program in the directory with the swap probe, waits for its
// window (a window titled "qx" that names the program's process), lets it
// run a second, sends SIGTERM and collects its status and output.
ProgramRun runProgram(const qx::test::TempDir& dir, const std::string& environment)
{
    const std::string d = dir.path().string();
    const std::string script =
        "cd '" + d + "' || exit 99\n"
        "env " + environment + " LD_PRELOAD='" QX_SWAP_PROBE "' '" QX_GAME_PROGRAM "' >out.txt 2>err.txt &\n"
        "pid=$!\n"
        "seen=no\n"
        "for i in $(seq 600); do\n"
        "  for id in $(xwininfo -root -tree 2>/dev/null | awk '/ \"qx\": / {print $1}'); do\n"
        "    xprop -id $id _NET_WM_PID 2>/dev/null | grep -q \"= $pid\\$\" && seen=yes\n"
        "  done\n"
        "  [ $seen = yes ] && break\n"
        "  kill -0 $pid 2>/dev/null || break\n"
        "  sleep 0.05\n"
        "done\n"
        "echo $seen >window.txt\n"
        "[ $seen = yes ] && sleep 1\n"
        "kill -TERM $pid 2>/dev/null\n"
        "wait $pid\n"
        "echo $? >status.txt\n";
    dir.write("run.sh", script);
    ProgramRun run;
    if (std::system(("sh '" + d + "/run.sh'").c_str()) != 0)
        return run;
    run.status = std::atoi(readFile(dir.path() / "status.txt").c_str());
    run.windowSeen = readFile(dir.path() / "window.txt") == "yes\n";
    run.out = readFile(dir.path() / "out.txt");
    run.err = readFile(dir.path() / "err.txt");
    return run;
}

// The probe's lines, each whole and numbered from 1 on; the count of them.
int32_t countSwaps(const std::string& out)
{
    std::istringstream lines(out);
    std::string line;
    int32_t swaps = 0;
    while (std::getline(lines, line)) {
        if (line != "swap " + std::to_string(swaps + 1))
            return -1;
        ++swaps;
    }
    return !out.empty() && out.back() != '\n' ? -1 : swaps;
}

TEST(QxGameProgramTest, StartsShowsItsWindowRunsFramesAndEndsOnSigterm)
{
    QX_REQUIRE_DISPLAY();
    if (!toolAvailable("xwininfo") || !toolAvailable("xprop"))
        GTEST_SKIP() << "xwininfo and xprop (x11-utils) are needed to find the window";
    enum class Tree { kSynthetic, kMinimal, kNone, kDataRoot };
    const struct {
        const char* name;
        Tree tree;
        const char* environment;
    } cases[] = {
        {"the synthetic fsroot", Tree::kSynthetic, "SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null"},
        {"a minimal fsroot", Tree::kMinimal, "SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null"},
        // No backend at all: no device opens and the game runs silent.
        {"no sound device", Tree::kMinimal, "SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=none"},
        {"no fsroot", Tree::kNone, "SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null"},
        // No "fsroot/" here: the settings name the built tree.
        {"the built tree as the data root", Tree::kDataRoot, "SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qx::test::TempDir dir;
        if (c.tree == Tree::kSynthetic)
            ASSERT_TRUE(qx::tools::FsrootWriter::write(dir.path() / "fsroot"));
        else if (c.tree == Tree::kMinimal)
            dir.write("fsroot/joystick.ini", "{}\n");
        else if (c.tree == Tree::kDataRoot)
            dir.write("arcade.ini", "dataRoot = " QX_DATA_TREE "\n");
        const ProgramRun run = runProgram(dir, c.environment);
        EXPECT_TRUE(run.windowSeen);
        EXPECT_EQ(run.err.find("dataRoot"), std::string::npos) << run.err;
        // The game's teardown ends the process with status 3.
        EXPECT_EQ(run.status, 3) << run.err;
        // The start-up's clear and at least a few frames of the main loop,
        // every line delivered although none was flushed by the probe.
        EXPECT_GE(countSwaps(run.out), 4) << run.out;
        // The program installs every service, so no set-up step is skipped.
        for (const char* service : {"script manager", "story picture manager", "field loader", "credit overlay",
                                    "arcade overlays", "card service"})
            EXPECT_EQ(run.err.find(std::string("GameApp: no ") + service + " yet"), std::string::npos) << run.err;
    }
}

TEST(QxGameProgramTest, WithoutADisplayItReportsNoOpenGlAndEndsWithMinusThree)
{
    qx::test::TempDir dir;
    dir.write("fsroot/joystick.ini", "{}\n");
    const ProgramRun run = runProgram(dir, "-u DISPLAY SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null");
    EXPECT_FALSE(run.windowSeen);
    EXPECT_EQ(run.status, 253) << "-3 as an exit status";
    EXPECT_NE(run.err.find("[Graphic Error]: The version of the OpenGL is 0.0 <Requred: 1.5 upper>"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(countSwaps(run.out), 0);
}

} // namespace
