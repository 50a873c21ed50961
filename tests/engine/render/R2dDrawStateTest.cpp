/*
 * Checks how diff folds a draw request into the pending one and how a state's colour reaches
 * OpenGL. The first test runs diff on pairs of states and reads the mask and index ranges it
 * leaves in both. The other two call applyMaterial with and without a GLSL program, then read back
 * the uniforms or the texture combiner unit.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/R2dBatch.h"
#include "engine/render/R2dDrawState.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RUniformTable.h"
#include "tests/support/Gl2dScreens.h"

namespace {

// A request and pending state on one batch with the given index ranges.
void ranges(R2dDrawState& request, R2dDrawState& pending, R2dBatch* batch, int32_t requestStart,
            int32_t pendingStart)
{
    request.batch = pending.batch = batch;
    request.indexStart = requestStart;
    pending.indexStart = pendingStart;
    // A merge leaves 12 in the request and 0 in the pending state, so both counts are restored
    // before the states are reused.
    request.indexCount = pending.indexCount = 6;
    request.changeMask = 0;
}

TEST(R2dDrawStateTest, DiffMasksAndMergesTouchingRanges)
{
    R2dBatch batch;
    R2dDrawState request;
    R2dDrawState pending;
    R2dDrawState::diff(request, pending);
    EXPECT_EQ(request.changeMask, 0x7F8);

    struct Case {
        const char* name;
        int32_t requestStart;
        int32_t pendingStart;
        int32_t mask;
        int32_t start;
        int32_t count;
    };
    // Pending indices 0 to 5 followed by a request for 6 to 11 become one range, start 0, count
    // 12. A request just below the pending range merges too: 588 to 593 with 594 to 599 gives
    // start 588. A gap sets 0x04 and leaves the request as it was.
    for (const Case& c : {Case{"upward", 6, 0, 0, 0, 12}, Case{"downward from the top", 588, 594, 0, 588, 12},
                          Case{"apart", 30, 0, 0x04, 30, 6}}) {
        SCOPED_TRACE(c.name);
        ranges(request, pending, &batch, c.requestStart, c.pendingStart);
        R2dDrawState::diff(request, pending);
        EXPECT_EQ(request.changeMask, c.mask);
        EXPECT_EQ(request.indexStart, c.start);
        EXPECT_EQ(request.indexCount, c.count);
        // After a merge the request owns all the indices; a count left in the pending state would
        // draw them twice.
        EXPECT_EQ(pending.indexCount, c.mask == 0 ? 0 : 6);
    }

    // Any changed group ends the open draw.
    struct Change {
        const char* name;
        std::function<void(R2dDrawState&)> apply;
        int32_t mask;
    };
    const rs_ptr<RTexture> t = new RTexture();
    // The ranges touch, so without the change they would merge. Each mask holds 0x04, as for
    // separate ranges, plus the bits of the changed group: blend adds 0x08, while colour and
    // operation share 0x10.
    for (const Change& c : {Change{"blend", [](R2dDrawState& s) { s.blendMode = 2; }, 0x0C},
                            Change{"colour", [](R2dDrawState& s) { s.colour.x = 0.5f; }, 0x14},
                            Change{"texture", [&](R2dDrawState& s) { s.textures[0] = t; }, 0x64},
                            Change{"depth", [](R2dDrawState& s) { s.depthFlag = 0; }, 0x204},
                            Change{"angle", [](R2dDrawState& s) { s.angle = 1.0f; }, 0x404},
                            Change{"operation", [](R2dDrawState& s) { s.colourOperation = 2; }, 0x14}}) {
        SCOPED_TRACE(c.name);
        R2dDrawState r;
        R2dDrawState p;
        ranges(r, p, &batch, 6, 0);
        c.apply(r);
        R2dDrawState::diff(r, p);
        EXPECT_EQ(r.changeMask, c.mask);
        EXPECT_EQ(p.indexCount, 6);
    }
}

// The float uniform values of the bound program.
std::vector<float> uniformValues(const RShader& shader, int32_t id, size_t n)
{
    std::vector<float> v(4);
    // glGetUniformfv takes no size and writes as many floats as the uniform has components, so the
    // buffer has room for a vec4 and is trimmed afterwards.
    glGetUniformfv(shader.program(), shader.uniformLocation(id), v.data());
    v.resize(n);
    return v;
}

TEST(R2dDrawStateTest, ColourThroughTheSpriteShader)
{
    QX_REQUIRE_GL_CONTEXT();
    qx::test::Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    const rs_ptr<RShader> sprite = RShader::get(SPRITE_PC);
    ASSERT_TRUE(sprite && sprite->program() != 0);
    struct Case {
        RVector4 colour;
        int32_t operation;
        RVector4 operationColour;
        std::vector<float> mul;
        std::vector<float> add;
    };
    // A red of 1.5 splits into a multiplier of 1 and an addend of 0.5. Operation 3 turns 0.2 into
    // an addend of -0.2, and operation 4 puts its colour into the multiplier.
    for (const Case& c : {Case{{1.5f, 1, 1, 1}, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, {0.5f, 0, 0}},
                          Case{{1, 1, 1, 1}, 3, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {-0.2f, -0.2f, -0.2f}},
                          Case{{0.5f, 1, 1, 0.5f}, 0, {1, 1, 1, 1}, {0.5f, 1, 1, 0.5f}, {0, 0, 0}},
                          Case{{1, 1, 1, 1}, 4, {0.5f, 0.25f, 1, 1}, {0.5f, 0.25f, 1, 1}, {0, 0, 0}}}) {
        R2dDrawState state;
        state.setShader(sprite);
        state.colour = c.colour;
        state.colourOperation = c.operation;
        state.operationColour = c.operationColour;
        state.changeMask = 0x7F8;
        sprite->bind();
        state.applyMaterial();
        const std::vector<float> mul = uniformValues(*sprite, RUNIFORM_mulColor, 4);
        const std::vector<float> add = uniformValues(*sprite, RUNIFORM_addColor, 3);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(mul[i], c.mul[i], 1e-6) << i;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(add[i], c.add[i], 1e-6) << i;
    }
}

TEST(R2dDrawStateTest, ColourThroughTheCombinerWithoutGlsl)
{
    QX_REQUIRE_GL_CONTEXT();
    qx::test::Gl2dScreens screens(false);
    ASSERT_TRUE(screens.started());
    const rs_ptr<RShader> sprite = RShader::get(SPRITE_PC);
    ASSERT_TRUE(sprite && sprite->program() == 0);
    struct Case {
        RVector4 colour;
        int32_t rgbFunction;
        int32_t alphaFunction;
        RVector4 constant;
    };
    // One constant colour has to carry the whole effect here. Red 1.5 gives function 2 with the
    // excess 0.5, red -0.25 gives function 5 with the magnitude 0.25, a colour within 0 to 1 is
    // the constant itself, and plain white gives function 0.
    for (const Case& c : {Case{{1.5f, 1, 1, 1}, 2, 1, {0.5f, 0, 0, 1}}, Case{{1, 1, 1, 0.5f}, 1, 1, {1, 1, 1, 0.5f}},
                          Case{{-0.25f, 1, 1, 1}, 5, 1, {0.25f, 0, 0, 1}}, Case{{1, 1, 1, 1}, 0, 0, {1, 1, 1, 1}}}) {
        R2dDrawState state;
        state.setShader(sprite);
        state.colour = c.colour;
        state.changeMask = 0x7F8;
        state.applyMaterial();
        const ShTextureCombiner::Unit& unit = screens.context().textureCombiner().unit(0);
        EXPECT_EQ(unit.rgbFunction, c.rgbFunction);
        EXPECT_EQ(unit.alphaFunction, c.alphaFunction);
        EXPECT_FLOAT_EQ(unit.constantColor.x, c.constant.x);
        EXPECT_FLOAT_EQ(unit.constantColor.y, c.constant.y);
        EXPECT_FLOAT_EQ(unit.constantColor.z, c.constant.z);
        EXPECT_FLOAT_EQ(unit.constantColor.w, c.constant.w);
    }
}

} // namespace
