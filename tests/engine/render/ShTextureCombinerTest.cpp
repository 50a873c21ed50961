#include <GL/glew.h>

#include "engine/render/ShTextureCombiner.h"

#include "engine/render/RGlCaps.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using qx::test::GlCallRecorder;

TEST(ShTextureCombinerTest, SettersCompareBeforeTheyStore)
{
    ShTextureCombiner c;
    EXPECT_EQ(c.dirtyMask(), 0xFFFF);
    EXPECT_EQ(c.unit(0).rgbSources, (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(c.unit(5).alphaSources, (std::array<int32_t, 3>{2, 2, 2}));
    EXPECT_EQ(c.unit(5).constantColor, (RVector4{1.0f, 1.0f, 1.0f, 1.0f}));
    c.apply();
    EXPECT_EQ(c.dirtyMask(), 0);

    EXPECT_FALSE(c.setFunctions(3, 0, 0));  // already so
    EXPECT_FALSE(c.setRgbSources(0, 1, 1, 1));
    EXPECT_FALSE(c.setConstantColor(2, 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(c.setFunctions(16, 1, 1));  // no such unit
    EXPECT_FALSE(c.setAlphaSources(-1, 0, 0, 0));
    EXPECT_EQ(c.dirtyMask(), 0);

    EXPECT_TRUE(c.setFunctions(3, 1, 4));
    EXPECT_TRUE(c.setAlphaSources(15, 0, 3, 4));
    EXPECT_TRUE(c.setConstantColor(2, 0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(c.dirtyMask(), (1u << 3) | (1u << 15) | (1u << 2));
    EXPECT_EQ(c.unit(3).alphaFunction, 4);
}

class ShTextureCombinerGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        m_version = RGlCaps::glVersion;
    }
    void TearDown() override
    {
        RGlCaps::glVersion = m_version;
        glActiveTexture(GL_TEXTURE0);
    }

    static GLint env(int32_t unit, GLenum name)
    {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        GLint v = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, name, &v);
        glActiveTexture(GL_TEXTURE0);
        return v;
    }

private:
    float m_version = 0.0f;
};

TEST_F(ShTextureCombinerGlTest, UnitsReachTheTextureEnvironment)
{
    ShTextureCombiner c;
    c.setActiveUnitCount(4);
    c.setFunctions(1, 1, 4);
    c.setRgbSources(1, 3, 4, 7);
    c.setAlphaSources(1, 0, 1, 6);
    c.setFunctions(2, 5, 10);
    c.setConstantColor(2, 0.25f, 0.5f, 0.75f, 1.0f);
    c.apply();
    EXPECT_EQ(c.dirtyMask(), 0);
    struct Case {
        int32_t unit;
        GLenum name;
        GLint value;
    };
    const Case cases[] = {
        {0, GL_TEXTURE_ENV_MODE, GL_COMBINE}, {0, GL_COMBINE_RGB, GL_REPLACE}, {0, GL_SOURCE0_RGB, GL_CONSTANT},
        {0, GL_SOURCE2_ALPHA, GL_CONSTANT},   {1, GL_COMBINE_RGB, GL_MODULATE}, {1, GL_COMBINE_ALPHA, GL_INTERPOLATE},
        {1, GL_SOURCE0_RGB, GL_TEXTURE0},     {1, GL_SOURCE1_RGB, GL_TEXTURE1}, {1, GL_SOURCE2_RGB, GL_PREVIOUS},
        {1, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR}, {1, GL_SOURCE2_ALPHA, GL_TEXTURE3},
        {2, GL_COMBINE_RGB, GL_SUBTRACT},     {2, GL_COMBINE_ALPHA, GL_REPLACE}, {3, GL_SOURCE1_RGB, GL_PREVIOUS},
    };
    for (const Case& k : cases)
        EXPECT_EQ(env(k.unit, k.name), k.value) << "unit " << k.unit << " name 0x" << std::hex << k.name;
    glActiveTexture(GL_TEXTURE2);
    GLfloat colour[4] = {};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    EXPECT_EQ(colour[1], 0.5f);
    EXPECT_EQ(colour[2], 0.75f);
}

TEST_F(ShTextureCombinerGlTest, OnlyDirtyActiveUnitsAreSentAndUnitZeroIsLeftActive)
{
    ShTextureCombiner c;
    c.setActiveUnitCount(2);
    {
        GlCallRecorder rec;
        c.apply();
        const auto units = rec.named("glActiveTexture");
        ASSERT_EQ(units.size(), 3u);  // units 0 and 1, then 0 again
        EXPECT_EQ(units[1].args[0], GL_TEXTURE1);
        EXPECT_EQ(units[2].args[0], GL_TEXTURE0);
    }
    c.setFunctions(5, 1, 1);  // beyond the active units
    c.setFunctions(1, 2, 2);
    GlCallRecorder rec;
    c.apply();
    EXPECT_EQ(rec.count("glTexEnvi"), 9u);  // one unit: mode, two functions, six sources
    EXPECT_EQ(c.dirtyMask(), 0);
}

TEST_F(ShTextureCombinerGlTest, BelowGl12OnlyModulateWithUnitZerosColour)
{
    RGlCaps::glVersion = 1.1f;
    ShTextureCombiner c;
    c.setActiveUnitCount(4);
    c.setConstantColor(0, 0.5f, 0.25f, 0.125f, 1.0f);
    GlCallRecorder rec;
    c.apply();
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"glTexEnvi", "glTexEnvfv"}));
    EXPECT_EQ(rec.calls()[0].args, (std::vector<double>{GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE}));
    EXPECT_EQ(rec.calls()[1].args, (std::vector<double>{GL_TEXTURE_ENV_COLOR, 0.5, 0.25, 0.125, 1.0}));
    EXPECT_EQ(c.dirtyMask(), 0);
    EXPECT_EQ(env(0, GL_TEXTURE_ENV_MODE), GL_MODULATE);
}

} // namespace
