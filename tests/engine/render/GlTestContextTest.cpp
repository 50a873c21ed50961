/*
 * Tests the GL test helpers themselves, since other render tests rely on what they report. The
 * first test draws and uploads known values and reads them back through GlTestContext; the second
 * checks that GlCallRecorder logs calls in order, passes them on to GL, and restores the function
 * pointers when it goes out of scope.
 */
#include <GL/glew.h>

#include "engine/render/RWglAdapter.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

namespace {

using qx::test::GlCallRecorder;
using qx::test::GlTestContext;

TEST(GlTestContextTest, BackBufferAndTexturesReadBack)
{
    QX_REQUIRE_GL_CONTEXT();
    EXPECT_TRUE(GlTestContext::adapter().isInitialized());
    EXPECT_EQ(GlTestContext::adapter().getWidth(), 1280);
    // glClear obeys the scissor box, so a box left enabled could keep the clear from pixel (10,
    // 10).
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The outer bytes are red and alpha, both 255, and the inner ones green and blue.
    EXPECT_EQ(GlTestContext::readBackBufferPixel(10, 10), 0xFF0000FFu);

    const uint8_t pixels[3 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    int32_t w = 0;
    int32_t h = 0;
    GlTestContext::textureSize(name, w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(GlTestContext::readTexture(name, GL_RGBA, GL_UNSIGNED_BYTE),
              std::vector<uint8_t>(std::begin(pixels), std::end(pixels)));
    // 3 x 2 texels of 3 bytes are 18, so rows come back tightly packed; 4-byte row alignment would
    // pad the 9-byte rows.
    EXPECT_EQ(GlTestContext::readTexture(name, GL_RGB, GL_UNSIGNED_BYTE).size(), 18u);
    EXPECT_TRUE(GlTestContext::readCompressedTexture(name).empty());
    glDeleteTextures(1, &name);
}

TEST(GlCallRecorderTest, RecordsDirectAndGlewCallsWhileItLives)
{
    QX_REQUIRE_GL_CONTEXT();
    // GLEW reaches this function through a pointer, which is kept here to compare once the
    // recorder is gone.
    const auto original = glBlendFuncSeparate;
    {
        GlCallRecorder rec;
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        const GLfloat colour[4] = {0.5f, 0.25f, 1.0f, 0.0f};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
        glDisable(GL_BLEND);
        EXPECT_EQ(rec.names(), (std::vector<std::string>{"glEnable", "glBlendFuncSeparate", "glTexEnvfv", "glDisable"}));
        EXPECT_EQ(rec.calls()[0].args, (std::vector<double>{GL_BLEND}));
        EXPECT_EQ(rec.calls()[1].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE}));
        // For glTexEnvfv the record leaves out the target and lists the parameter name followed by
        // the four array values. These fractions are exact in float, so comparing them as doubles
        // is sound.
        EXPECT_EQ(rec.calls()[2].args, (std::vector<double>{GL_TEXTURE_ENV_COLOR, 0.5, 0.25, 1.0, 0.0}));
        GLint dst = 0;
        glGetIntegerv(GL_BLEND_DST_RGB, &dst);
        EXPECT_EQ(dst, GL_ONE); // the call still reached GL
        EXPECT_EQ(rec.count("glEnable"), 1u);
    }
    EXPECT_EQ(glBlendFuncSeparate, original);
    // A second recorder must work after the first has put the pointers back.
    GlCallRecorder later;
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    EXPECT_EQ(later.count("glBlendFuncSeparate"), 1u);
}

} // namespace
