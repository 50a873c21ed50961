/*
 * Runs one full life of the application, from start to shutdown, and checks what exists at each
 * stage. The input manager and graphic context are created outside the application's block, so
 * they can still be queried after the teardown. Start has to build the pipeline, the overlay
 * layers, the message frame and the effect loader, and shutdown has to release them while the
 * context lives on.
 */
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
    // The package is static state and is set before start, because the pipeline set-up takes its
    // built-in data from it. It is cleared again once the application is gone.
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
        // The layer member is a reference to the application's own pointer, which is fine here
        // because app outlives the loop.
        struct Layer {
            const rs_ptr<LSsLayer>& layer;
            int32_t priority;
        };
        for (const Layer& l : {Layer{app.transition().layer, 6}, Layer{app.loadingIcon().layer, 2}}) {
            ASSERT_TRUE(l.layer);
            EXPECT_EQ(l.layer->priority(), l.priority);
            // Both layers sit at the centre of the 1280x720 screen set above: 1280 / 2 = 640 and
            // 720 / 2 = 360.
            EXPECT_FLOAT_EQ(l.layer->x(), 640.0f);
            EXPECT_FLOAT_EQ(l.layer->y(), 360.0f);
        }
        EXPECT_FALSE(app.isTransitionPlaying()) << "no SS data: nothing plays";
        ASSERT_TRUE(app.systemMessage().frame());
        EXPECT_FALSE(app.systemMessage().frame()->isVisible());
        EXPECT_FALSE(app.systemMessage().isShown());
        ASSERT_TRUE(app.effectLoader());
        EXPECT_TRUE(EffectLoader::s_pool.isInitialised());
        EXPECT_STREQ(EffectLoader::s_pool.name(), "EffectLoader");
        EXPECT_TRUE(app.isEffectPreloadDone()) << "no effect is loading";
        app.shutdown();
        EXPECT_FALSE(app.transition().layer);
        EXPECT_FALSE(app.loadingIcon().layer);
        EXPECT_FALSE(app.systemMessage().frame());
        EXPECT_FALSE(app.effectLoader());
        EXPECT_FALSE(app.isEffectPreloadDone());
        // The hook is static and would otherwise outlive this application and apply to the next
        // one started in the process.
        GameApp::setStepHook({});
        EXPECT_FALSE(context.getWhiteTexture()) << "the teardown released the pipeline";
        EXPECT_TRUE(context.getDefaultLightNode());
    }
    RAppBase::setBuiltinPackage(nullptr, 0);
    // The block has ended, so the destructor has run and both instance pointers must be cleared.
    EXPECT_EQ(GameApp::instance(), nullptr);
    EXPECT_EQ(RAppBase::instance(), nullptr);
}

} // namespace
