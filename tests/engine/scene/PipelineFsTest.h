#pragma once

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RWorldNode.h"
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

    // A default camera with the window's aspect, set on the world.
    static rs_ptr<RCameraNode> attachCamera(RWorldNode& world)
    {
        rs_ptr<RCameraNode> camera = new RCameraNode();
        camera->aspect = float(kWidth) / float(kHeight);
        camera->invAspect = float(kHeight) / float(kWidth);
        world.setCamera(camera);
        return camera;
    }

    // The world drawn into the cleared back buffer as the adapter's draw
    // sets up screen 0.
    void drawWorld(RWorldNode& world)
    {
        m_context.beginScreen(0);
        m_context.setViewportAndScissor(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        world.clearNodeList();
        world.collectVisible(world);
        world.treeChanged = false;
        world.drawVisibleNodes();
        glFinish();
    }

    RGraphicContext m_context;
    qx::test::ShaderTestApp m_app{RBuiltinPackage::data(), RBuiltinPackage::size()};
};

}
