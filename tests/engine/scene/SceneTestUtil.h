#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/RMatrix34.h"
#include "engine/core/RMatrix44.h"
#include "engine/core/RVector3.h"
#include "engine/render/RGraphicContext.h"

namespace scenetest {

// The graphics context as the pipeline set-up leaves it for collection: pass
// mask 1. It needs no GL until something is drawn through it.
struct PassContext {
    RGraphicContext context;
    PassContext() { context.planarShadow().passMask = 1; }
};

inline uint64_t keyField(uint64_t key, int shift, int width)
{
    return (key >> shift) & ((uint64_t(1) << width) - 1);
}

// Rows of the 3x4 matrix, translation last.
inline void expectMatrixNear(const RMatrix34& actual, const RMatrix34& expected, float eps = 1e-5f)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], eps) << "element " << i;
}

inline void expectMatrixNear(const RMatrix44& actual, const RMatrix44& expected, float eps = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], eps) << "element " << i;
}

inline void expectVectorNear(const RVector3& actual, const RVector3& expected, float eps = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}
