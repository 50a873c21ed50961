/*
 * Checks how the first mode's id is settled: an id with a creator is kept in silence, another one
 * becomes kGameModeInit with a log line. Each case then starts a fresh stack and expects that id
 * as its next mode.
 */
#include "game/app/GameModeStack.h"
#include "game/debug/DebugModeIds.h"
#include "game/debug/GameDebugModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The developer modes of this program are the creators the start-up finds.
TEST(StartModeTest, TheSetUpStartsWithARegisteredModeAndFallsBackToInitWithOneLogLine)
{
    GameDebugModes::install();
    // The last case needs an id without a creator.
    ASSERT_FALSE(LGameMode::hasCreator(3));
    struct Case {
        int32_t id;
        GameModeId first;
        bool logged;
    };
    for (const Case& c : {Case{kGameModeRelease, kGameModeRelease, false}, Case{40, kGameModeInit, true},
                          Case{-1, kGameModeInit, true}, Case{3, kGameModeInit, true}}) {
        SCOPED_TRACE(c.id);
        testing::internal::CaptureStderr();
        GameModeStack::setFirstMode(c.id);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GameModeStack::firstMode(), c.first);
        EXPECT_EQ(log.empty(), !c.logged) << log;
        EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 1);
        GameModeStack stack;
        stack.start();
        EXPECT_EQ(stack.nextId(), c.first);
        stack.shutdown();
    }
    // The first mode is static, so it is reset for tests that run after this one.
    GameModeStack::setFirstMode(kGameModeInit);
}

}
