#include <GL/glew.h>

#include "engine/render/ShTextureStage.h"

#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

namespace {

using qx::test::GlCallRecorder;
using qx::test::GlTestContext;

rs_ptr<RTexture> emptyTexture()
{
    return rs_ptr<RTexture>(new RTexture());
}

TEST(ShTextureStageTest, SetTextureRefusesBadStagesModesAndRepeats)
{
    ShTextureStage stages;
    EXPECT_EQ(stages.dirtyMask(), 0xFF);
    EXPECT_EQ(stages.unitLimit(), -1);
    const rs_ptr<RTexture> t = emptyTexture();
    struct Case {
        int32_t stage;
        int32_t mode;
    };
    for (const Case c : {Case{8, 0}, Case{-1, 0}, Case{0, 11}, Case{0, -1}})
        EXPECT_FALSE(stages.setTexture(t, c.stage, c.mode)) << c.stage << " " << c.mode;
    EXPECT_EQ(stages.enabledMask(), 0);

    EXPECT_TRUE(stages.setTexture(t, 7, 10));
    EXPECT_FALSE(stages.setTexture(t, 7, 10));
    EXPECT_TRUE(stages.setTexture(t, 7, 3));
    EXPECT_EQ(stages.enabledMask(), 0x80);
    EXPECT_TRUE(stages.setTexture(nullptr, 7, 3));
    EXPECT_EQ(stages.enabledMask(), 0);

    stages.setTexture(t, 2, 0);
    stages.setDefaultTexture(t);
    stages.releaseTextures();
    EXPECT_EQ(stages.stage(2).texture.get(), nullptr);
    EXPECT_EQ(stages.defaultTexture().get(), nullptr);
    EXPECT_EQ(stages.enabledMask(), 0);
}

class ShTextureStageGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        m_version = RGlCaps::glVersion;
        stages.queryUnitLimits();
    }
    void TearDown() override
    {
        RGlCaps::glVersion = m_version;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }

    static rs_ptr<RTexture> solid(uint32_t colour)
    {
        rs_ptr<RTexture> t = RTexture::createSolid16(colour);
        EXPECT_TRUE(t);
        return t;
    }
    static GLint boundOn(int32_t unit)
    {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        glActiveTexture(GL_TEXTURE0);
        return name;
    }

    ShTextureStage stages;

private:
    float m_version = 0.0f;
};

TEST_F(ShTextureStageGlTest, UnitLimitIsTheCombinedUnitsAtMostEight)
{
    GLint combined = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &combined);
    EXPECT_EQ(stages.unitLimit(), std::min(combined, 8));
    // Queried once only.
    RGlCaps::glVersion = 1.1f;
    stages.queryUnitLimits();
    EXPECT_EQ(stages.unitLimit(), std::min(combined, 8));
    ShTextureStage old;
    old.queryUnitLimits();
    GLint fixed = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &fixed);
    EXPECT_EQ(old.unitLimit(), std::min(fixed, 4));
}

TEST_F(ShTextureStageGlTest, BindsEachUnitWithTheTexturesFilterAndWrap)
{
    const rs_ptr<RTexture> a = solid(0xFF0000FF);
    const rs_ptr<RTexture> b = solid(0xFF00FF00);
    a->setFilter(RTEXTURE_FILTER_NEAREST);
    a->setWrap(RTEXTURE_WRAP_MIRROR);
    b->setWrap(RTEXTURE_WRAP_CLAMP);
    stages.setTexture(a, 0, 0);
    stages.setTexture(b, 2, 0);
    stages.apply();
    EXPECT_EQ(stages.dirtyMask(), 0);
    EXPECT_EQ(boundOn(0), static_cast<GLint>(a->glName()));
    EXPECT_EQ(boundOn(1), 0);
    EXPECT_EQ(boundOn(2), static_cast<GLint>(b->glName()));
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    struct Case {
        const rs_ptr<RTexture>& texture;
        GLenum name;
        GLint value;
    };
    const Case cases[] = {
        {a, GL_TEXTURE_MIN_FILTER, GL_NEAREST},     {a, GL_TEXTURE_MAG_FILTER, GL_NEAREST},
        {a, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT}, {b, GL_TEXTURE_MIN_FILTER, GL_LINEAR},
        {b, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
    };
    for (const Case& c : cases) {
        glBindTexture(GL_TEXTURE_2D, c.texture->glName());
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, c.name, &v);
        EXPECT_EQ(v, c.value) << std::hex << c.name;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Clean stages send nothing.
    GlCallRecorder rec;
    stages.apply();
    EXPECT_TRUE(rec.calls().empty());
}

TEST_F(ShTextureStageGlTest, BelowGl12OnlyUnitZeroIsBound)
{
    RGlCaps::glVersion = 1.1f;
    const rs_ptr<RTexture> a = solid(0xFF0000FF);
    a->setWrap(RTEXTURE_WRAP_CLAMP);
    stages.setTexture(a, 0, 0);
    stages.setTexture(a, 1, 0);
    GlCallRecorder rec;
    stages.apply();
    EXPECT_EQ(rec.count("glActiveTexture"), 0u);
    // The upload binds the texture too; unit 1 is never visited.
    for (const qx::test::GlCall& bind : rec.named("glBindTexture"))
        EXPECT_EQ(bind.args[1], a->glName());
    const auto wraps = rec.named("glTexParameteri");
    ASSERT_FALSE(wraps.empty());
    EXPECT_EQ(wraps.back().args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP}));
}

TEST_F(ShTextureStageGlTest, PendingPixelsGoUpEvenWhenTheStopRuleHolds)
{
    const rs_ptr<RTexture> red = solid(0xFF0000FF);
    ASSERT_TRUE(red->isDirty());
    stages.setTexture(red, 0, 0);
    stages.setTexture(emptyTexture(), 1, 0);
    stages.apply();
    EXPECT_FALSE(red->isDirty());
    EXPECT_EQ(stages.dirtyMask(), 0xFF) << "nothing is bound without a stand-in";
}

TEST_F(ShTextureStageGlTest, AStageWithoutPixelsDrawsTheDefaultTexture)
{
    const rs_ptr<RTexture> empty = emptyTexture();
    stages.setTexture(empty, 0, 4);
    // Without a stand-in GL and the dirty stages stay as they are.
    {
        GlCallRecorder rec;
        stages.apply();
        EXPECT_TRUE(rec.calls().empty());
        EXPECT_EQ(stages.dirtyMask(), 0xFF);
    }
    // The stand-in's pixels are still pending: they are sent before it is bound.
    const rs_ptr<RTexture> red = solid(0xFF0000FF);
    ASSERT_TRUE(red->isDirty());
    stages.setDefaultTexture(red);
    stages.apply();
    EXPECT_FALSE(red->isDirty());
    EXPECT_EQ(stages.stage(0).texture.get(), red.get());
    EXPECT_EQ(stages.stage(0).mode, 4);
    EXPECT_EQ(boundOn(0), static_cast<GLint>(red->glName()));

    // Drawn with the fixed-function pipeline, the quad takes the texture's colour.
    RGraphicContext context;
    context.textureCombiner().setActiveUnitCount(1);
    context.textureCombiner().setFunctions(0, 0, 0);
    context.textureCombiner().setRgbSources(0, 3, 3, 3);
    context.textureCombiner().setAlphaSources(0, 3, 3, 3);
    context.textureCombiner().apply();
    RRenderState& state = context.renderState();
    state.depthTest = 0;
    state.dirty = RRenderState::kAll;
    state.apply();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, 64, 64);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    EXPECT_EQ(GlTestContext::readBackBufferPixel(32, 32), 0xFF0000FFu);
}

} // namespace
