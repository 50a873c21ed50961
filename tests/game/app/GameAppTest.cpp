#include "game/app/GameApp.h"

#include "engine/core/RSystem.h"
#include "engine/input/RInputManager.h"
#include "tests/support/RecordingApp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(GameAppTest, SetUpSelectsSleepPacingWithoutVerticalSync)
{
    RSystem::initialize();
    std::vector<std::string> log;
    qx::test::RecordingAdapter adapter(log);
    RInputManager input;
    {
        GameApp app;
        EXPECT_EQ(GameApp::instance(), &app);
        EXPECT_EQ(RAppBase::instance(), &app);
        ASSERT_TRUE(app.start(0, nullptr, &adapter));
        EXPECT_EQ(app.pacingMode(), RAppBase::kPacingSleep);
        EXPECT_EQ(app.targetFps(), 60);
        EXPECT_NE(std::find(log.begin(), log.end(), "vsync off"), log.end());
        // The base initialisation ran: the callbacks are in place.
        EXPECT_NE(adapter.idle, nullptr);
        EXPECT_FALSE(input.directMode()) << "players read their virtual devices";
        app.shutdown();
    }
    EXPECT_EQ(GameApp::instance(), nullptr);
    EXPECT_EQ(RAppBase::instance(), nullptr);
}

} // namespace
