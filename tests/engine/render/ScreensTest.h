#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/RAppBase.h"
#include "engine/app/RKeepAliveList.h"
#include "engine/render/RScreenCompositor.h"
#include "engine/scene/RNode.h"
#include "tests/support/Gl2dScreens.h"

namespace qx::test {

// The three 2D screens on a window of their size (ending the last render
// target returns to it), and nothing of them left idle afterwards.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        screens = std::make_unique<Gl2dScreens>();
        ASSERT_TRUE(screens->started());
        RAppBase::onResize(Gl2dScreens::kWidth, Gl2dScreens::kHeight);
    }
    void TearDown() override
    {
        screens.reset();
        // What the context released on its way out.
        RKeepAliveList::releaseIdleAll();
    }

    std::unique_ptr<Gl2dScreens> screens;
};

// The screens with a compositor root, and the compositor taken down after.
class CompositorScreensTest : public ScreensTest {
protected:
    void TearDown() override
    {
        RScreenCompositor::teardown();
        root = nullptr;
        ScreensTest::TearDown();
    }
    void setupCompositor()
    {
        RScreenCompositor::setup(root.get(), nullptr, screens->main.get(), screens->foreground.get());
    }

    rs_ptr<RNode> root = new RNode();
};

} // namespace qx::test
