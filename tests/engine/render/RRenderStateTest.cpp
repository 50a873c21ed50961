/*
 * Checks how a cached render state collects changes and sends them to GL. Setters and merge()
 * write fields and mark groups in the dirty mask; apply() turns the marked groups into GL calls
 * and clears the mask. The first tests look only at fields and mask, while those on
 * RRenderStateGlTest read the result back from GL or count calls with GlCallRecorder. Most cases
 * start from clean(), so that the bits they see come from the step under test.
 */
#include <GL/glew.h>

#include "engine/render/RRenderState.h"

#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using qx::test::GlCallRecorder;

// A default state with no group pending, so that a default mask cannot hide a bit that a test
// expects or rules out.
RRenderState clean()
{
    RRenderState s;
    s.dirty = 0;
    return s;
}

// For each case, merges a request that differs from the cache in a few fields, then checks both
// the mask and the stored value. The two are separate results: a field may be stored without
// marking a group, when GL would not see a difference.
TEST(RRenderStateTest, MergeMarksOnlyTheGroupsThatReachGl)
{
    // cached prepares the state before the merge, request edits a copy of it, dirty is the exact
    // mask expected afterwards, and stored checks the merged fields.
    struct Case {
        const char* name;
        std::function<void(RRenderState&)> cached;
        std::function<void(RRenderState&)> request;
        uint16_t dirty;
        std::function<bool(const RRenderState&)> stored;
    };
    // Blend 1 to 9 marks nothing because 1 & 7 and 9 & 7 are both row 1, yet the new word is
    // stored. The alpha reference differs from the depth function here: with its test off it is
    // not stored at all and stays 0x7F.
    const Case cases[] = {
        {"same state", [](RRenderState&) {}, [](RRenderState&) {}, 0, [](const RRenderState&) { return true; }},
        {"front face", [](RRenderState&) {}, [](RRenderState& r) { r.frontFace = 1; },
         RRenderState::kFrontFace | RRenderState::kCull, [](const RRenderState& s) { return s.frontFace == 1; }},
        {"cull mode", [](RRenderState&) {}, [](RRenderState& r) { r.cullMode = 2; }, RRenderState::kCull,
         [](const RRenderState& s) { return s.cullMode == 2; }},
        {"depth writes, test off", [](RRenderState& s) { s.depthTest = 0; },
         [](RRenderState& r) {
             // Already 0 in the copied request; only depthWriteOff differs. With the test off the
             // new value is stored but no depth bit is set.
             r.depthTest = 0;
             r.depthWriteOff = 1;
         },
         0, [](const RRenderState& s) { return s.depthWriteOff == 1; }},
        {"depth writes, test on", [](RRenderState&) {}, [](RRenderState& r) { r.depthWriteOff = 1; },
         RRenderState::kDepth, [](const RRenderState& s) { return s.depthWriteOff == 1; }},
        {"depth function while it is off", [](RRenderState&) {}, [](RRenderState& r) { r.depthFunction = 1; }, 0,
         [](const RRenderState& s) { return s.depthFunction == 1; }},
        {"depth function while it is on", [](RRenderState& s) { s.depthFunctionOn = 1; },
         [](RRenderState& r) {
             // The function is on in both states, so the changed index now matters to GL and marks
             // the depth group.
             r.depthFunctionOn = 1;
             r.depthFunction = 1;
         },
         RRenderState::kDepth, [](const RRenderState& s) { return s.depthFunction == 1; }},
        {"depth test", [](RRenderState&) {}, [](RRenderState& r) { r.depthTest = 0; }, RRenderState::kDepth,
         [](const RRenderState& s) { return s.depthTest == 0; }},
        {"alpha reference, test on", [](RRenderState& s) { s.alphaTest = 1; },
         [](RRenderState& r) {
             r.alphaTest = 1;
             r.alphaReference = 0x80;
         },
         RRenderState::kAlphaTest, [](const RRenderState& s) { return s.alphaReference == 0x80; }},
        {"alpha reference, test off", [](RRenderState&) {}, [](RRenderState& r) { r.alphaReference = 0x80; }, 0,
         [](const RRenderState& s) { return s.alphaReference == 0x7F; }},
        {"blend 1 to 9", [](RRenderState& s) { s.blendMode = 1; }, [](RRenderState& r) { r.blendMode = 9; }, 0,
         [](const RRenderState& s) { return s.blendMode == 9; }},
        {"blend 0 to 32", [](RRenderState&) {}, [](RRenderState& r) { r.blendMode = 32; }, RRenderState::kBlend,
         [](const RRenderState& s) { return s.blendMode == 32; }},
        {"blend 1 to 2", [](RRenderState& s) { s.blendMode = 1; }, [](RRenderState& r) { r.blendMode = 2; },
         RRenderState::kBlend, [](const RRenderState& s) { return s.blendMode == 2; }},
        {"stencil mode", [](RRenderState&) {}, [](RRenderState& r) { r.stencilMode = 3; }, RRenderState::kStencil,
         [](const RRenderState& s) { return s.stencilMode == 3; }},
        {"stencil rows", [](RRenderState&) {},
         [](RRenderState& r) {
             r.frontStencilOp = 1;
             r.backStencilOp = 3;
         },
         RRenderState::kStencil, [](const RRenderState& s) { return s.frontStencilOp == 1 && s.backStencilOp == 3; }},
        {"stencil row 4 refused", [](RRenderState&) {},
         [](RRenderState& r) {
             // Row 1 would be accepted alone, but the bad back row rejects the pair, so the front
             // row stays 0 too.
             r.frontStencilOp = 1;
             r.backStencilOp = 4;
         },
         0, [](const RRenderState& s) { return s.frontStencilOp == 0 && s.backStencilOp == 0; }},
        {"request's own bits", [](RRenderState&) {}, [](RRenderState& r) { r.dirty = RRenderState::kStencil; },
         RRenderState::kStencil, [](const RRenderState&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RRenderState cached = clean();
        c.cached(cached);
        // Copying the cache makes every field the case does not touch compare equal.
        RRenderState request = cached;
        // merge() carries the request's own bits into the cache, as the last case shows, so they
        // have to start at zero.
        request.dirty = 0;
        c.request(request);
        cached.merge(request);
        EXPECT_EQ(cached.dirty, c.dirty);
        EXPECT_TRUE(c.stored(cached));
    }
}

// Shows that one mode word drives three groups. The low three bits pick the blend row, 8 turns the
// alpha test on, 16 keeps depth writes on for a row that would stop them, and 32 selects a row of
// its own. Mode 9 is 8 + 1: row 1 with the alpha test.
TEST(RRenderStateTest, BlendModeWordSetsBlendAlphaTestAndDepthWrites)
{
    struct Case {
        int32_t from;
        int32_t to;
        uint16_t dirty;
        uint8_t alphaTest;
        uint8_t depthWriteOff;
    };
    const Case cases[] = {
        {0, 1, RRenderState::kBlend | RRenderState::kDepth, 0, 1},
        {1, 9, RRenderState::kAlphaTest, 1, 1}, // same row: no blend bit
        {1, 17, RRenderState::kDepth, 0, 0},    // bit 4 keeps depth writes
        {1, 8, RRenderState::kBlend | RRenderState::kDepth | RRenderState::kAlphaTest, 1, 0}, // row 0 writes depth
        {0, 32, RRenderState::kBlend, 0, 0},    // row 8 though 32 & 7 is 0
        {32, 0, RRenderState::kBlend, 0, 0},
        {2, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        RRenderState s = clean();
        // Goes through the setter rather than the field, so that alphaTest and depthWriteOff agree
        // with the starting mode. The mask is then cleared to leave only the second step's bits.
        s.setBlendMode(c.from);
        s.dirty = 0;
        s.setBlendMode(c.to);
        EXPECT_EQ(s.dirty, c.dirty);
        EXPECT_EQ(s.blendMode, c.to);
        EXPECT_EQ(s.alphaTest, c.alphaTest);
        EXPECT_EQ(s.depthWriteOff, c.depthWriteOff);
    }
    // The context's setter must lead to the same side effects: 9 contains 8, so the alpha test
    // comes on.
    RGraphicContext context;
    EXPECT_TRUE(context.setBlendMode(9));
    EXPECT_EQ(context.renderState().alphaTest, 1);
}

// setDefaults() marks the five groups of 0x1F whether or not they changed, and adds the stencil
// group only if the stencil state really differed. The second half sets stencilTest first and
// therefore gets kAll.
TEST(RRenderStateTest, DefaultsMarkStencilOnlyWhenItChanged)
{
    RRenderState s = clean();
    s.blendMode = 3;
    s.setDefaults();
    EXPECT_EQ(s.dirty, 0x1F);
    EXPECT_EQ(s.blendMode, 0);
    s.dirty = 0;
    s.stencilTest = 1;
    s.setDefaults();
    EXPECT_EQ(s.dirty, RRenderState::kAll);
    EXPECT_EQ(s.stencilTest, 0);
    EXPECT_EQ(s.depthFunction, 5);
    EXPECT_EQ(s.depthFunctionOn, 0);
    EXPECT_EQ(s.depthTest, 1);
}

// Base for the tests that need a GL context. It saves and restores RGlCaps::glVersion, a shared
// value that one test lowers to reach the path for old GL; without the restore, later tests would
// take that path as well.
class RRenderStateGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        m_version = RGlCaps::glVersion;
    }
    void TearDown() override { RGlCaps::glVersion = m_version; }

    // Also works for boolean states such as the depth write mask, which GL returns as 0 or 1.
    static GLint integer(GLenum name)
    {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }

private:
    float m_version = 0.0f;
};

TEST_F(RRenderStateGlTest, TheSameStateTwiceIssuesOneCall)
{
    RRenderState cache;
    // Sends whatever the default state has pending before the recorder exists, so those calls are
    // not counted.
    cache.apply();
    GlCallRecorder rec;
    RRenderState request = cache;
    request.setBlendMode(1);
    // setBlendMode marked the request itself. Left in place, those bits would be carried over by
    // both merges and the second apply would send everything again.
    request.dirty = 0;
    cache.merge(request);
    cache.apply();
    cache.merge(request);
    cache.apply();
    // Going from mode 0 to 1 changes the blend row and stops depth writes, which makes one call
    // each. The second merge finds nothing different, so its apply adds none.
    EXPECT_EQ(rec.count("glBlendFuncSeparate"), 1u);
    EXPECT_EQ(rec.count("glDepthMask"), 1u);
    EXPECT_EQ(rec.count("glFrontFace"), 0u);
    EXPECT_EQ(rec.count("glDisable"), 0u);
}

// Applies each blend row and reads equations and factors back from GL. Mode 15 repeats the values
// of 7, since 15 & 7 is 7, and 32 has its own row. Even mode 0 leaves GL_BLEND enabled, with
// factors ONE and ZERO that replace the destination.
TEST_F(RRenderStateGlTest, EveryBlendRowReachesGl)
{
    struct Case {
        int32_t mode;
        GLint rgbEquation, alphaEquation, rgbSource, rgbDestination, alphaSource, alphaDestination;
    };
    const Case cases[] = {
        {0, GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO},
        {1, GL_FUNC_ADD, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {2, GL_FUNC_ADD, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE},
        {3, GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE},
        {4, GL_FUNC_ADD, GL_FUNC_ADD, GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE},
        {5, GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE},
        {6, GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {7, GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE},
        {15, GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE},
        {32, GL_FUNC_ADD, GL_FUNC_ADD, GL_ONE, GL_SRC_ALPHA, GL_ONE, GL_ONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Switched off before each row, so that the later glIsEnabled check proves this apply
        // turned it on.
        glDisable(GL_BLEND);
        RRenderState s = clean();
        // Written directly, as setBlendMode could mark the depth and alpha groups as well.
        s.blendMode = c.mode;
        s.dirty = RRenderState::kBlend;
        s.apply();
        EXPECT_EQ(s.dirty, 0);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(integer(GL_BLEND_EQUATION_RGB), c.rgbEquation);
        EXPECT_EQ(integer(GL_BLEND_EQUATION_ALPHA), c.alphaEquation);
        EXPECT_EQ(integer(GL_BLEND_SRC_RGB), c.rgbSource);
        EXPECT_EQ(integer(GL_BLEND_DST_RGB), c.rgbDestination);
        EXPECT_EQ(integer(GL_BLEND_SRC_ALPHA), c.alphaSource);
        EXPECT_EQ(integer(GL_BLEND_DST_ALPHA), c.alphaDestination);
    }
    // Below GL 1.2 only the colour factors are sent.
    RGlCaps::glVersion = 1.1f;
    GlCallRecorder rec;
    RRenderState s = clean();
    s.blendMode = 1;
    s.dirty = RRenderState::kBlend;
    s.apply();
    // Comparing the whole list also proves that no equation call and no separate alpha factors
    // were sent.
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"glEnable", "glBlendFunc"}));
    EXPECT_EQ(rec.calls()[1].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
}

// The reference sent to GL is 0.1 while depth is both tested and written, and 0.4 otherwise. It
// does not come from the alphaReference field, whose default 0x7F would be about 0.5.
TEST_F(RRenderStateGlTest, AlphaReferenceFollowsTheDepthWrites)
{
    struct Case {
        uint8_t depthTest;
        uint8_t depthWriteOff;
        float reference;
    };
    const Case cases[] = {{1, 0, 0.1f}, {1, 1, 0.4f}, {0, 0, 0.4f}};
    for (const Case& c : cases) {
        RRenderState s = clean();
        s.alphaTest = 1;
        s.depthTest = c.depthTest;
        s.depthWriteOff = c.depthWriteOff;
        s.dirty = RRenderState::kAlphaTest;
        s.apply();
        EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_EQ(integer(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
        GLfloat ref = 0.0f;
        glGetFloatv(GL_ALPHA_TEST_REF, &ref);
        EXPECT_NEAR(ref, c.reference, 1e-6f);
    }
    RRenderState off = clean();
    off.dirty = RRenderState::kAlphaTest;
    off.apply();
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

// Runs one state through three stages, changing a few fields each time, so values set at the top
// still count further down.
TEST_F(RRenderStateGlTest, CullDepthAndStencilReachGl)
{
    RRenderState s = clean();
    s.frontFace = 1;
    s.cullMode = 1;
    s.depthFunctionOn = 1;
    s.depthFunction = 4;
    s.depthWriteOff = 1;
    s.stencilTest = 1;
    s.stencilMode = 4;
    s.frontStencilOp = 3;
    s.backStencilOp = 1;
    s.dirty = RRenderState::kAll;
    {
        // Limited to this block, so it records the first apply alone.
        GlCallRecorder rec;
        s.apply();
        // GL clamps the reference it reports to the stencil bits, which the window lacks.
        ASSERT_EQ(rec.count("glStencilFunc"), 1u);
        EXPECT_EQ(rec.named("glStencilFunc")[0].args, (std::vector<double>{GL_NOTEQUAL, 1, 0xFF}));
    }
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CW);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_NOTEQUAL);
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_PASS), GL_REPLACE);
    EXPECT_EQ(integer(GL_STENCIL_BACK_PASS_DEPTH_FAIL), GL_INCR_WRAP);

    // Cull mode 2 disables culling. The depth function is still on with index 4, which gave
    // GL_LESS above, but with the depth test off GL_ALWAYS is sent.
    s.cullMode = 2;
    s.depthTest = 0;
    s.stencilTest = 0;
    s.dirty = RRenderState::kAll;
    s.apply();
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_ALWAYS);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));

    // The function index only counts while the function is on.
    s.depthTest = 1;
    s.depthFunctionOn = 0;
    s.dirty = RRenderState::kDepth;
    s.apply();
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_ALWAYS);
    // depthWriteOff is still 1 from the first stage, so the mask stays off although the function
    // changed.
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
}

} // namespace
