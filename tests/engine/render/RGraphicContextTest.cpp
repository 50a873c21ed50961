/*
 * Exercises the graphics context from construction to a drawn frame: its registration as
 * process-wide instance and renderer, the screen layout, the viewport matrices, and the render
 * state it resets. Each test builds its own context, because the instance pointer follows the
 * object's lifetime. Screens come from initScreens, which has to run before the per-screen calls
 * have anything to work on. The last two tests issue real GL calls and read the results back from
 * the driver.
 */
#include <GL/glew.h>

#include "engine/render/RGraphicContext.h"

#include "engine/core/RSystem.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/RecordingApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// m x (x, y, 0, 1), the x and y of the result.
RPointT<float> transform(const RMatrix44& m, float x, float y)
{
    // The matrix is read row by row, with the translation in elements 3 and 7. Elements 2 and 6
    // are left out because z is 0, and there is no division by w.
    return {m.m[0] * x + m.m[1] * y + m.m[3], m.m[4] * x + m.m[5] * y + m.m[7]};
}

TEST(RGraphicContextTest, IsTheProcessContextAndTheRendererWhileItLives)
{
    {
        // The inner block ends the context's life before the last two checks, which need the
        // destructor to have cleared both pointers.
        RGraphicContext context;
        EXPECT_EQ(RGraphicContext::instance(), &context);
        EXPECT_EQ(RAppRenderer::get(), &context);
        EXPECT_FALSE(context.isInitialised());
        EXPECT_EQ(context.currentScreen(), -1);
        EXPECT_EQ(context.keepAliveFrames(), 0);
        EXPECT_FALSE(context.isGlslEnabled());
        EXPECT_LE(context.startTime(), RSystem::getMicroseconds());
        EXPECT_EQ(context.planarShadow().lift, 0.25f);
        EXPECT_EQ(context.planarShadow().colour, (RVector4{0.0f, 0.0f, 0.0f, 0.125f}));
    }
    EXPECT_EQ(RGraphicContext::instance(), nullptr);
    EXPECT_EQ(RAppRenderer::get(), nullptr);
}

TEST(RGraphicContextTest, ScreenRectanglesAreNormalisedAndBoundedFromTheOrigin)
{
    struct Case {
        const char* name;
        std::vector<RAppRect> rects;
        RAppRect firstRect;
        RAppRect bounds;
    };
    // The bounds always start at 0, 0: a screen at 100, 50 to 300, 200 gives 300 x 200, not 200 x
    // 150. For two screens the largest right and bottom edges count, so 640 x 720 beside 640 x 360
    // gives 1280 x 720.
    const Case cases[] = {
        {"one screen", {{0, 0, 1280, 720}}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {"reversed", {{1280, 720, 0, 0}}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {"away from the origin", {{100, 50, 300, 200}}, {100, 50, 300, 200}, {0, 0, 300, 200}},
        {"two", {{0, 0, 640, 720}, {640, 0, 1280, 360}}, {0, 0, 640, 720}, {0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RGraphicContext context;
        context.initScreens(c.rects);
        EXPECT_TRUE(context.isInitialised());
        EXPECT_EQ(context.screenCount(), static_cast<int32_t>(c.rects.size()));
        const RAppRect r = context.screenRect(0);
        // Putting the four edges into a vector compares them in one check and prints them together
        // when it fails.
        EXPECT_EQ((std::vector<int32_t>{r.x0, r.y0, r.x1, r.y1}),
                  (std::vector<int32_t>{c.firstRect.x0, c.firstRect.y0, c.firstRect.x1, c.firstRect.y1}));
        const RAppRect b = context.unionBounds();
        EXPECT_EQ((std::vector<int32_t>{b.x0, b.y0, b.x1, b.y1}),
                  (std::vector<int32_t>{c.bounds.x0, c.bounds.y0, c.bounds.x1, c.bounds.y1}));
        const RGraphicContextScreen& s = context.screenAt(0);
        EXPECT_EQ(s.size, (RPointT<int32_t>{r.x1 - r.x0, r.y1 - r.y0}));
        // Until a setter changes it, the viewport covers the whole screen, placed at the screen's
        // corner within the window layout.
        EXPECT_EQ(s.viewportOffset, (RPointT<int32_t>{r.x0, r.y0}));
        EXPECT_EQ(s.viewportSize, s.size);
        EXPECT_FLOAT_EQ(s.aspect, static_cast<float>(r.x1 - r.x0) / static_cast<float>(r.y1 - r.y0));
    }
}

TEST(RGraphicContextTest, DrawOrderKeepsTheOrderOfEqualKeysAndAtMostFourScreens)
{
    RGraphicContext context;
    // Five identical screens give equal sort keys, so the expected order 0, 1, 2, 3 holds only if
    // ties keep their index order. The fifth screen is dropped.
    const std::vector<RAppRect> rects(5, RAppRect{0, 0, 320, 180});
    context.initScreens(rects);
    EXPECT_EQ(context.screenCount(), 4);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(context.drawOrderScreen(k), k);
    // A second initScreens replaces the first layout. The draw order slots beyond the two new
    // screens must then read -1 instead of the old 2 and 3.
    context.initScreens(std::vector<RAppRect>{{0, 0, 640, 360}, {640, 0, 1280, 360}});
    EXPECT_EQ(context.drawOrderScreen(1), 1);
    EXPECT_EQ(context.drawOrderScreen(2), -1);
    EXPECT_EQ(context.drawOrderScreen(3), -1);
}

TEST(RGraphicContextTest, ViewportMatrixMapsClipCornersToTheViewportCorners)
{
    RGraphicContext context;
    context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
    context.setViewportOffset(0, {40, 30});
    context.setViewportSize(0, {800, 450});
    // Runs after both setters, so the matrices below describe the 800 x 450 viewport at 40, 30.
    // Clip y points up and window y down: (-1, 1) lands on 40, 30 and (1, -1) on 40 + 800, 30 +
    // 450.
    context.updateScreenMatrix(0);
    const RGraphicContextScreen& s = context.screenAt(0);
    EXPECT_EQ(transform(s.viewportMatrix, -1.0f, 1.0f), (RPointT<float>{40.0f, 30.0f}));
    EXPECT_EQ(transform(s.viewportMatrix, 1.0f, -1.0f), (RPointT<float>{840.0f, 480.0f}));
    const RPointT<float> back = transform(s.viewportInverse, 840.0f, 480.0f);
    EXPECT_FLOAT_EQ(back.x, 1.0f);
    EXPECT_FLOAT_EQ(back.y, -1.0f);
    // The logical matrix keeps the screen's own size, at the origin.
    EXPECT_EQ(transform(s.logicalMatrix, 1.0f, -1.0f), (RPointT<float>{1280.0f, 720.0f}));
    EXPECT_EQ(transform(s.logicalMatrix, -1.0f, 1.0f), (RPointT<float>{0.0f, 0.0f}));
}

TEST(RGraphicContextTest, BeginScreenOutsideTheScreensOrDisabledChangesNothing)
{
    RGraphicContext context;
    context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}, {0, 0, 640, 360}});
    // A cleared dirty mask and program 7 serve as markers: a beginScreen that got past its checks
    // would change both, as the next test shows.
    context.renderState().dirty = 0;
    context.setCurrentProgram(7);
    context.setScreenDisabled(1, true);
    // 2 is the first index past the two screens, 4 lies past the four-screen limit, -1 is
    // negative, and 1 exists but is disabled.
    for (const int32_t i : {2, 4, -1, 1}) {
        context.beginScreen(i);
        EXPECT_EQ(context.currentScreen(), -1) << i;
        EXPECT_EQ(context.renderState().dirty, 0) << i;
        EXPECT_EQ(context.currentProgram(), 7u) << i;
    }
}

TEST(RGraphicContextTest, BeginScreenPutsTheStateIntoThe3dDrawDefaults)
{
    RGraphicContext context;
    context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
    RRenderState& s = context.renderState();
    s.dirty = 0;
    // The blend, alpha and depth test values are the opposite of what is expected later, so a
    // field that beginScreen forgets cannot pass by chance.
    s.blendMode = 2;
    s.alphaTest = 1;
    s.depthTest = 0;
    s.stencilTest = 1;
    context.setCurrentProgram(3);
    context.textureCombiner().apply();
    context.beginScreen(0);
    EXPECT_EQ(context.currentScreen(), 0);
    EXPECT_EQ(context.currentProgram(), RGraphicContext::kNoProgram);
    EXPECT_EQ(s.dirty, RRenderState::kAll);
    EXPECT_EQ(s.alphaTest, 0);
    EXPECT_EQ(s.blendMode, 0);
    EXPECT_EQ(s.depthTest, 1);
    EXPECT_EQ(s.depthWriteOff, 1);
    EXPECT_EQ(s.depthFunctionOn, 1);
    EXPECT_EQ(s.depthFunction, 5);
    EXPECT_EQ(context.textureCombiner().dirtyMask(), 0xFFFF);
}

TEST(RGraphicContextTest, ResetRenderStateIsThe3dDefaultWithEveryGroupDirty)
{
    RGraphicContext context;
    RRenderState& s = context.renderState();
    s.dirty = 0;
    s.setBlendMode(1);
    s.depthFunctionOn = 0;
    s.depthFunction = 2;
    // This default is not the one beginScreen leaves: here the alpha test is on and depthWriteOff
    // is 0, there the alpha test is off and depthWriteOff is 1. Both use depth function 5.
    context.resetRenderState();
    EXPECT_EQ(s.dirty, RRenderState::kAll);
    EXPECT_EQ(s.alphaTest, 1);
    EXPECT_EQ(s.alphaReference, 0x7F);
    EXPECT_EQ(s.blendMode, 0);
    EXPECT_EQ(s.depthWriteOff, 0);
    EXPECT_EQ(s.depthFunctionOn, 1);
    EXPECT_EQ(s.depthFunction, 5);
}

TEST(RGraphicContextTest, ClearColoursAndTheDrawCounter)
{
    RGraphicContext context;
    context.initScreens(std::vector<RAppRect>{{0, 0, 640, 360}, {640, 0, 1280, 360}});
    context.setClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t k = 0; k < 2; ++k)
            EXPECT_EQ(context.clearColor(i, k), (RVector4{0.25f, 0.5f, 0.75f, 1.0f}));
    // Index 2 is past the two screens and yields a zero vector instead of reading outside the
    // array.
    EXPECT_EQ(context.clearColor(2, 0), RVector4{});
    context.countDraw();
    context.countDraw();
    EXPECT_EQ(context.drawCount(), 2u);
}

TEST(RGraphicContextGlTest, ClearBackBufferClearsToOpaqueBlackAndFarDepth)
{
    QX_REQUIRE_GL_CONTEXT();
    RGraphicContext context;
    // With the scissor test on, the preparing clear could miss the pixel read later. White and
    // depth 0.25 differ from the expected black and 1.0, so old contents cannot pass for a clear.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClearDepth(0.25);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A frame that ended with depth writes off (a translucent draw) still
    // gets its depth cleared, and the cache sends the state again.
    glDepthMask(GL_FALSE);
    context.clearBackBuffer();
    EXPECT_EQ(qx::test::GlTestContext::readBackBufferPixel(5, 5), 0xFF000000u);
    GLfloat depth = 0.0f;
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
    EXPECT_EQ(context.renderState().dirty, RRenderState::kAll);
}

TEST(RGraphicContextGlTest, DrawnFrameLeavesTheFittedViewport)
{
    QX_REQUIRE_GL_CONTEXT();
    struct Case {
        int32_t windowWidth;
        int32_t windowHeight;
        GLint viewport[4];
    };
    // The 1280 x 720 picture scaled by 1.5 keeping its aspect; a taller
    // window centres it.
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},
        {1920, 1440, {0, 180, 1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowHeight);
        // The context exists before the app starts, so it is the registered renderer when
        // drawFrame runs. It goes away at the end of each turn, which lets the next case register
        // its own.
        RGraphicContext context;
        context.initScreens(std::vector<RAppRect>{{0, 0, 1280, 720}});
        std::vector<std::string> log;
        qx::test::RecordingAdapter adapter{log};
        qx::test::RecordingApp app{log};
        ASSERT_TRUE(app.start(0, nullptr, &adapter));
        app.resize(c.windowWidth, c.windowHeight);
        app.drawFrame();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The arrays are copied into vectors because comparing them directly would compare their
        // addresses.
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), std::vector<GLint>(c.viewport, c.viewport + 4));
        GLint scissor[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        EXPECT_EQ(std::vector<GLint>(scissor, scissor + 4), std::vector<GLint>(c.viewport, c.viewport + 4));
        EXPECT_EQ(context.currentScreen(), 0);
        app.shutdown();
    }
}

} // namespace
