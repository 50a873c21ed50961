/*
 * Starts and shuts down the whole application twice against a real GL context, with the reported
 * GLSL version forced first to 1.2 and then to 1.3. After each start the graphic context, the
 * shader class and one built-in shader have to agree on whether GLSL is in use. The version and
 * the built-in package are static state, so the test puts both back at its end.
 */
#include "game/app/GameApp.h"

#include "engine/core/RSystem.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/RecordingApp.h"

#include <gtest/gtest.h>

namespace {

TEST(GameAppShaderTest, SetUpSwitchesToGlslFromVersion130)
{
    QX_REQUIRE_GL_CONTEXT();
    RSystem::initialize();
    RAppBase::setBuiltinPackage(RBuiltinPackage::data(), RBuiltinPackage::size());
    std::vector<std::string> log;
    qx::test::RecordingAdapter adapter(log);
    const float measured = RGlCaps::glslVersion;
    ASSERT_GE(measured, 1.3f);
    // The two values sit on either side of the switch: 1.2 gives on == false and 1.3, the
    // threshold itself, gives on == true.
    for (const float version : {1.2f, 1.3f}) {
        SCOPED_TRACE(version);
        RGlCaps::glslVersion = version;
        RGraphicContext context;
        GameApp app;
        // The process stays for the next test.
        GameApp::setStepHook([](std::string_view step) { return step != "exit"; });
        ASSERT_TRUE(app.start(0, nullptr, &adapter));
        const bool on = version >= 1.3f;
        EXPECT_EQ(context.isGlslEnabled(), on);
        EXPECT_EQ(RShader::isAvailable(), on);
        // The pipeline set-up builds every shader in fixed-function form first.
        const rs_ptr<RShader> sprite = RShader::get(SPRITE_PC);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->program() != 0, on);
        app.shutdown();
        GameApp::setStepHook({});
        RShader::releaseAll();
    }
    RGlCaps::glslVersion = measured;
    RAppBase::setBuiltinPackage(nullptr, 0);
}

} // namespace
