/*
 * Draws one textured rectangle through the real shader path and compares the window with a picture
 * computed on the CPU. The bytes from texels() feed both the GL texture and reference(), and
 * SpriteUniforms uploads the same kMul and kAdd that reference() applies, so a mismatch comes from
 * the drawing itself. The order counts: shaders are built before the sprite shader is fetched, and
 * texture, render state and program are set before the draw is submitted.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RImageDesc.h"
#include "engine/render/RMesh.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RRender.h"
#include "engine/render/RShader.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RShaderUniformServer.h"
#include "tests/engine/render/ShaderTestApp.h"
#include "tests/support/GlTestContext.h"

namespace {

// With 64 texels the ramps in texels() step by 4 and end at 63 * 4 = 252, so no value overflows a
// byte.
constexpr int32_t kSize = 64;
constexpr float kMul[4] = {1.0f, 0.5f, 1.0f, 1.0f};
constexpr float kAdd[3] = {0.0f, 0.0f, 0.25f};

// The sprite's uniforms: no transforms, a colour multiply and add, unit 0.
class SpriteUniforms : public RShaderUniformServer {
public:
    void uploadUniforms(const RShader& shader) override
    {
        // An identity matrix reads the same by rows and by columns, so the result does not depend
        // on the storage order.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float noMask[4] = {};
        // Has to agree with the setTexture call in the test, or the shader samples a unit without
        // the texture.
        const int32_t unit0 = 0;
        shader.setUniformMatrix(RUNIFORM_worldViewProjection, identity, 1, 4);
        shader.setUniformMatrix(RUNIFORM_uMtxTex0, identity, 1, 4);
        shader.setUniformVector(RUNIFORM_mulColor, kMul, 1, 4);
        shader.setUniformVector(RUNIFORM_addColor, kAdd, 1, 3);
        shader.setUniformVector(RUNIFORM_alphaMask, noMask, 1, 4);
        shader.setUniformInt(RUNIFORM_tex0, &unit0);
    }
};

// A kSize x kSize pattern of smooth ramps (the stages filter every texture
// anisotropically, which may blend neighbours even one to one), top row
// first. R equals B in every texel, so the test holds whichever of the two
// the format stores first.
std::vector<uint8_t> texels()
{
    std::vector<uint8_t> t(static_cast<size_t>(kSize * kSize * 4));
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            uint8_t* p = &t[static_cast<size_t>((y * kSize + x) * 4)];
            p[0] = p[2] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[3] = 255;
        }
    }
    return t;
}

// The picture a full-viewport rectangle with uv (0, 0) at its top left
// gives, one texel per pixel: each texel times kMul plus kAdd. Rows
// bottom-up, as GL reads them.
std::vector<uint8_t> reference(const std::vector<uint8_t>& texture)
{
    std::vector<uint8_t> picture(texture.size());
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            // GL's row 0 is the bottom one, so picture row 0 is taken from texture row 63.
            const uint8_t* t = &texture[static_cast<size_t>(((kSize - 1 - y) * kSize + x) * 4)];
            uint8_t* p = &picture[static_cast<size_t>((y * kSize + x) * 4)];
            // The 0.5 rounds to nearest. Blue at x = 10 is 40 + 63.75 + 0.5 = 104.25, stored as
            // 104; at x = 63 the sum is 316.25 and min() cuts it to 255, as the framebuffer
            // clamps.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::min(255.0f, t[c] * kMul[c] + kAdd[c] * 255.0f + 0.5f));
            p[3] = 255;
        }
    }
    return picture;
}

TEST(RRenderSmokeTest, ATexturedRectangleThroughShader1MatchesTheCpuPicture)
{
    QX_REQUIRE_GL_CONTEXT();
    RGraphicContext context;
    qx::test::ShaderTestApp app{RBuiltinPackage::data(), RBuiltinPackage::size()};
    ASSERT_TRUE(app.started());
    context.setGlslEnabled(true);
    RShader::buildAll();
    rs_ptr<RShader> sprite = RShader::get(SPRITE_PC);
    ASSERT_TRUE(sprite && sprite->program() != 0);

    rs_ptr<RTexture> texture = new RTexture();
    ASSERT_TRUE(texture->createWithFormat(kSize, kSize, RPixelFormat::RGBA8888, false));
    std::vector<uint8_t> bytes = texels();
    RImageDesc source;
    source.init(RPixelFormat::RGBA8888, kSize, kSize);
    // The descriptor points into bytes, which must stay alive and unchanged until writeImage
    // returns.
    source.data = bytes.data();
    ASSERT_TRUE(texture->writeImage(0, 0, source, kSize, kSize));
    // Without clamping, filtering at an edge could mix in the opposite side, where the ramp jumps
    // between 252 and 0.
    texture->setWrap(RTEXTURE_WRAP_CLAMP);
    // With identity transforms the visible clip space is 2 units wide and high, so a 2 x 2
    // rectangle fills the viewport.
    rs_ptr<RMesh> mesh = RMesh::createRect(0, 2.0f, 2.0f, 0.0f, 0.0f, SPRITE_PC);
    ASSERT_TRUE(mesh);

    // glClear obeys the scissor, so a leftover one would leave part of the window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kSize, kSize);
    // Black gives away undrawn pixels: the expected blue is at least 64 everywhere because of
    // kAdd.
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    context.resetRenderState();
    context.setBlendMode(0);
    context.textureStages().queryUnitLimits();
    context.textureStages().setTexture(texture, 0, 0);
    sprite->bind();
    SpriteUniforms uniforms;
    RRender::submitDraw(&uniforms, RRender::kTriangles, *sprite, *mesh->indexBuffer, *mesh->vertexBuffer, 0, 6,
                        RRender::kPolygonFill, RRender::kShadeSmooth);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::vector<uint8_t> got = qx::test::GlTestContext::readBackBuffer(0, 0, kSize, kSize);
    const std::vector<uint8_t> want = reference(bytes);
    ASSERT_EQ(got.size(), want.size());
    int32_t wrong = 0;
    // Differences up to 2 pass, to allow for filtering and rounding. The increment runs only on a
    // mismatch, so wrong counts them all while just the first five are printed.
    for (size_t i = 0; i < got.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(got[i + c] - want[i + c]) > 2 && wrong++ < 5)
                ADD_FAILURE() << "pixel " << i / 4 << " channel " << c << ": " << int{got[i + c]} << " for "
                              << int{want[i + c]};
    EXPECT_EQ(wrong, 0);

    // The program is unbound first, since GL puts off deleting a program that is still in use.
    glUseProgram(0);
    context.textureStages().releaseTextures();
    context.resetRenderState();
    RShader::releaseAll();
    RKeepAliveList::releaseIdleAll();
}

} // namespace
