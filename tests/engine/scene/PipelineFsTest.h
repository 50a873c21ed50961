#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tests/support/GlTestContext.h"

namespace scenetest {

// A data tree in a temporary folder and the PC shaders' pipeline over the
// test window, so that loaded models get their buffers and can be drawn.
class PipelineFsTest : public FsTestRoot {
protected:
    // The test window's size.
    static constexpr int32_t kWidth = 1280;
    static constexpr int32_t kHeight = 720;

    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        FsTestRoot::SetUp();
        ASSERT_TRUE(m_app.started());
        m_context.initScreens(std::vector<RAppRect>{{0, 0, kWidth, kHeight}});
        m_context.setGlslEnabled(true);
        m_context.setupPipeline();
    }
    void TearDown() override
    {
        m_context.releasePipeline();
        RShader::releaseAll();
        RKeepAliveList::releaseIdleAll();
        FsTestRoot::TearDown();
    }

    RGraphicContext m_context;
    qx::test::ShaderTestApp m_app{RBuiltinPackage::data(), RBuiltinPackage::size()};
};

}
