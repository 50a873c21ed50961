#pragma once

#include <gtest/gtest.h>

#include "engine/app/RKeepAliveList.h"
#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/render/RGraphicContext.h"
#include "tests/support/GlTestContext.h"

namespace scenetest {

// The GL context for buffers, a graphics context for default materials and
// the global generator seeded the same for every test.
class GlSceneTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSeed = 20240611u;

    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        RRandomUtil::global().seed(kSeed);
    }
    void TearDown() override { RKeepAliveList::releaseIdleAll(); }

    RGraphicContext m_context;
};

}
