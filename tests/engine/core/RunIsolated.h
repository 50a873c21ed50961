#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// Runs body in a child process: for cases that change process-wide state
// for good (the heap table, the shut-down flag, torn-down pools). The child
// leaves with _Exit so that no static destructor runs against that state.
// stderrPattern is a regular expression that the child's stderr must match.
template <typename Body>
void runIsolated(Body body, const char* stderrPattern = "") {
    EXPECT_EXIT(
        {
            body();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), stderrPattern);
}
