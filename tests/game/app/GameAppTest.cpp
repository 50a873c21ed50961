#include "game/app/GameApp.h"

#include "engine/core/RSystem.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RLightNode.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/RecordingApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(GameAppTest, SetUpBuildsThePipelineAndSelectsSleepPacingWithoutVerticalSync)
{
    QX_REQUIRE_GL_CONTEXT();
    RSystem::initialize();
    std::vector<std::string> log;
    qx::test::RecordingAdapter adapter(log);
    RInputManager input;
    RGraphicContext context;
    context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
    RAppBase::setBuiltinPackage(RBuiltinPackage::data(), RBuiltinPackage::size());
    {
        GameApp app;
        EXPECT_EQ(GameApp::instance(), &app);
        EXPECT_EQ(RAppBase::instance(), &app);
        // The process stays for the next test.
        GameApp::setStepHook([](std::string_view step) { return step != "exit"; });
        ASSERT_TRUE(app.start(0, nullptr, &adapter));
        EXPECT_EQ(app.pacingMode(), RAppBase::kPacingSleep);
        EXPECT_EQ(app.targetFps(), 60);
        EXPECT_NE(std::find(log.begin(), log.end(), "vsync off"), log.end());
        EXPECT_EQ(context.keepAliveFrames(), 1);
        EXPECT_TRUE(context.getWhiteTexture());
        EXPECT_EQ(context.defaultMaterialType(), 2);
        EXPECT_EQ(context.clearColor(0, 0), (RVector4{0.0f, 0.0f, 0.0f, 1.0f}));
        // The base initialisation ran: the callbacks are in place.
        EXPECT_NE(adapter.idle, nullptr);
        EXPECT_FALSE(input.directMode()) << "players read their virtual devices";
        app.shutdown();
        GameApp::setStepHook({});
        EXPECT_FALSE(context.getWhiteTexture()) << "the teardown released the pipeline";
        EXPECT_TRUE(context.getDefaultLightNode());
    }
    RAppBase::setBuiltinPackage(nullptr, 0);
    EXPECT_EQ(GameApp::instance(), nullptr);
    EXPECT_EQ(RAppBase::instance(), nullptr);
}

} // namespace
