#pragma once

#include <GL/glew.h>

#include "engine/app/RAppRenderer.h"
#include "engine/app/RKeepAliveList.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RShader.h"
#include "engine/scene/RCameraNode.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qx::test {

// A graphic context with its screens, an application over the built-in
// package and the pipeline set up; released again at the end. Needs the GL
// context open.
class PipelineTestContext {
public:
    explicit PipelineTestContext(const std::vector<RAppRect>& screens = {{0, 0, 1280, 720}}, bool glsl = true)
        : m_screens(context, screens)
    {
        context.setKeepAliveFrames(1);
        context.setupPipeline();
        if (glsl) {
            // As the game does after its set-up.
            context.setGlslEnabled(true);
            RShader::releaseAll();
            RShader::buildAll();
        }
    }
    ~PipelineTestContext()
    {
        context.releasePipeline();
        RShader::releaseAll();
        // The GL context outlives the test: leave what the next one expects.
        glUseProgram(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, 1280, 720);
    }
    PipelineTestContext(const PipelineTestContext&) = delete;
    PipelineTestContext& operator=(const PipelineTestContext&) = delete;

    bool started() const { return app.started(); }

private:
    // Destroyed last: what the context held (its default skeleton's buffers)
    // leaves the live lists with it rather than at a later test's frame end.
    struct Flush {
        ~Flush() { RKeepAliveList::releaseUnusedAll(); }
    };
    Flush m_flush;

public:
    RGraphicContext context;

private:
    // The screens come before the application, which takes its design size from them.
    struct Screens {
        Screens(RGraphicContext& c, const std::vector<RAppRect>& rects) { c.initScreens(rects); }
    };
    Screens m_screens;

public:
    ShaderTestApp app{RBuiltinPackage::data(), RBuiltinPackage::size()};
};

// An orthographic camera of size x size viewport units at (0, 0, 10),
// looking down -z at the origin.
inline rs_ptr<RCameraNode> makeTopCamera(int32_t size)
{
    rs_ptr<RCameraNode> camera = new RCameraNode(3);
    camera->viewportWidth = size;
    camera->viewportHeight = size;
    camera->setPositionXYZ(0, 0, 10);
    camera->nearDistance = 0.1f;
    camera->farDistance = 100.0f;
    return camera;
}

// Tests that each need the GL context and a set-up pipeline; every begun
// frame buffer is ended after each.
class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        m_pipeline = std::make_unique<PipelineTestContext>();
        ASSERT_TRUE(m_pipeline->started());
    }
    void TearDown() override
    {
        RFrameBuffer::endAll();
        m_pipeline.reset();
    }
    RGraphicContext& context() { return m_pipeline->context; }

    std::unique_ptr<PipelineTestContext> m_pipeline;
};

} // namespace qx::test
