#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RImageDesc.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RShader.h"
#include "engine/render/RTexture.h"
#include "engine/scene/R2dScreen.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tests/support/GlTestContext.h"

namespace qx::test {

// The game's 2D set-up on the test context: a 1280 x 720 graphic context
// after the pipeline set-up (built-in shaders, white stand-in texture), and its three screens, id 1 (512 objects),
// id 2 (512) and id 0 (2048), with GLSL shaders or the fixed-function
// forms. Open it after QX_REQUIRE_GL_CONTEXT.
class Gl2dScreens {
public:
    static constexpr int32_t kWidth = 1280;
    static constexpr int32_t kHeight = 720;

    explicit Gl2dScreens(bool glsl = true) : m_app(RBuiltinPackage::data(), RBuiltinPackage::size())
    {
        const RAppRect rect{0, 0, kWidth, kHeight};
        m_context.initScreens(std::vector<RAppRect>{rect});
        m_context.setGlslEnabled(glsl);
        m_context.setupPipeline();
        background = new R2dScreen(1, 512, "uiWorld0_bg");
        foreground = new R2dScreen(2, 512, "uiWorld0_fg");
        main = new R2dScreen(0, 2048, "uiWorld0");
        clear();
    }
    ~Gl2dScreens()
    {
        main = nullptr;
        foreground = nullptr;
        background = nullptr;
        glUseProgram(0);
        m_context.releasePipeline();
        m_context.resetRenderState();
        RShader::releaseAll();
        RKeepAliveList::releaseIdleAll();
    }
    Gl2dScreens(const Gl2dScreens&) = delete;
    Gl2dScreens& operator=(const Gl2dScreens&) = delete;

    bool started() const { return m_app.started(); }
    RGraphicContext& context() { return m_context; }

    // Black, full viewport, no scissor.
    static void clear()
    {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // One frame of a screen: collection, then drawing.
    static void frame(R2dScreen& screen)
    {
        screen.collectObjects(0.0f);
        screen.draw();
    }

    // The colour of a top-left-origin pixel, as 0xAABBGGRR.
    static uint32_t pixel(int32_t x, int32_t y) { return GlTestContext::readBackBufferPixel(x, kHeight - 1 - y); }

    // An RGBA8 texture whose texel (x, y), top row first, is colour(x, y)
    // as 0xAABBGGRR; nearest filtering, clamped.
    static rs_ptr<RTexture> makeTexture(int32_t width, int32_t height,
                                        const std::function<uint32_t(int32_t, int32_t)>& colour)
    {
        rs_ptr<RTexture> t = new RTexture();
        if (!t->createWithFormat(width, height, RPixelFormat::RGBA8888, false))
            return nullptr;
        std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 4);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                for (int32_t c = 0; c < 4; ++c)
                    bytes[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] =
                        static_cast<uint8_t>(colour(x, y) >> (8 * c));
        RImageDesc source;
        source.init(RPixelFormat::RGBA8888, width, height);
        source.data = bytes.data();
        t->writeImage(0, 0, source, width, height);
        t->setFilter(RTEXTURE_FILTER_NEAREST);
        t->setWrap(RTEXTURE_WRAP_CLAMP);
        return t;
    }
    static rs_ptr<RTexture> makeSolid(int32_t width, int32_t height, uint32_t colour)
    {
        return makeTexture(width, height, [colour](int32_t, int32_t) { return colour; });
    }

    rs_ptr<R2dScreen> background;
    rs_ptr<R2dScreen> foreground;
    rs_ptr<R2dScreen> main;

private:
    RGraphicContext m_context;
    ShaderTestApp m_app;
};

} // namespace qx::test
