#pragma once

#include "engine/app/RAppRenderer.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "tests/engine/render/ShaderTestApp.h"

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
    }
    PipelineTestContext(const PipelineTestContext&) = delete;
    PipelineTestContext& operator=(const PipelineTestContext&) = delete;

    bool started() const { return app.started(); }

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

} // namespace qx::test
