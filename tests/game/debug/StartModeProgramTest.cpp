/*
 * Runs the built game program as a separate process and judges it by its exit code and its stderr.
 * Each run gets a temporary directory with a file root, an arcade.ini naming the start mode and a
 * shell script that starts, stops and waits for the program. The test needs a display and compares
 * a registered start mode with one that has none.
 */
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

// The search resumes one character after a hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Runs the program for two seconds with that "startMode", ends it through
// its quit path (SIGTERM) and answers its stderr.
std::string runWithStartMode(const std::string& startMode, int32_t& status)
{
    qx::test::TempDir dir;
    EXPECT_TRUE(qx::tools::FsrootWriter::write(dir.path() / "fsroot"));
    dir.write("arcade.ini", "startMode = " + startMode + "\n");
    const std::string d = dir.path().string();
    // The program runs in the background so that its pid can be signalled; wait then yields its
    // exit code for status.txt.
    dir.write("run.sh", "cd '" + d + "' || exit 99\n"
                        "env SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null '" QX_GAME_PROGRAM "' >out.txt 2>err.txt &\n"
                        "pid=$!\n"
                        "sleep 2\n"
                        "kill -TERM $pid 2>/dev/null\n"
                        "wait $pid\n"
                        "echo $? >status.txt\n");
    status = -1;
    if (std::system(("sh '" + d + "/run.sh'").c_str()) != 0)
        return {};
    // A missing or empty status file reads as 0, which differs from the 3 the test expects.
    status = std::atoi(readFile(dir.path() / "status.txt").c_str());
    return readFile(dir.path() / "err.txt");
}

TEST(StartModeProgramTest, TheProgramStartsInTheModeOfStartModeOrInModeZero)
{
    QX_REQUIRE_DISPLAY();
    int32_t status = 0;
    // The script run test is there: nothing is logged about the start.
    const std::string scenario = runWithStartMode("14", status);
    EXPECT_EQ(status, 3) << scenario;
    EXPECT_EQ(countOf(scenario, "start mode"), 0u) << scenario;
    EXPECT_EQ(countOf(scenario, "no mode registered for id 0\n"), 0u) << scenario;

    const std::string outside = runWithStartMode("40", status);
    EXPECT_EQ(status, 3) << outside;
    EXPECT_EQ(countOf(outside, "GameModeStack: start mode 40 has no mode, starting with 0\n"), 1u) << outside;
    // The shorter text also occurs just once, so no second line speaks of the start mode.
    EXPECT_EQ(countOf(outside, "start mode"), 1u) << outside;
}

}
