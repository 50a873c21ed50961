/*
 * Draws sprites through a live GL context and checks the pixels read back, and in two tests the
 * recorded GL calls as well. The usual path is to start the screens, place sprites, clear, run a
 * frame and then sample pixels. A sprite stays on its screen while a reference to it is held, so
 * the inner blocks release theirs before the next case begins. The last test compares a batched
 * image byte by byte with one drawn by Naive2dRenderer.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RShaderTable.h"
#include "engine/scene/R2dScreen.h"
#include "engine/scene/RSprite.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/Naive2dRenderer.h"

namespace {

using qx::test::Gl2dScreens;

// Red sits in the lowest byte and alpha in the highest, the same layout that pixel() returns, so
// 0xFF0000FF is opaque red.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;

// The order of calls to this helper is the registration order, which decides who is on top when
// keys are equal. A new sprite starts hidden, so it has to be shown explicitly.
rs_ptr<RSprite> spriteAt(R2dScreen& screen, const rs_ptr<RTexture>& texture, float x, float y)
{
    rs_ptr<RSprite> s = new RSprite(1);
    s->setScreen(&screen);
    s->setTexture(texture);
    s->setPositionXY(x, y);
    s->setVisible(true);
    return s;
}

TEST(RSpriteDrawTest, OrderOfOverlappingSprites)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    R2dScreen& screen = *screens.main;
    const rs_ptr<RTexture> red = Gl2dScreens::makeSolid(32, 32, kRed);
    const rs_ptr<RTexture> green = Gl2dScreens::makeSolid(32, 32, kGreen);

    // Equal keys: the later-registered sprite is on top.
    {
        const rs_ptr<RSprite> first = spriteAt(screen, red, 100, 100);
        // Red covers 100 to 131 and green 116 to 147 on both axes, so 124 lies in the overlap, 140
        // in green alone and 90 outside both.
        const rs_ptr<RSprite> second = spriteAt(screen, green, 116, 116);
        Gl2dScreens::clear();
        Gl2dScreens::frame(screen);
        EXPECT_EQ(screen.drawnCount, 2u);
        EXPECT_EQ(Gl2dScreens::pixel(104, 104), kRed);
        EXPECT_EQ(Gl2dScreens::pixel(124, 124), kGreen);
        EXPECT_EQ(Gl2dScreens::pixel(140, 140), kGreen);
        EXPECT_EQ(Gl2dScreens::pixel(90, 90), 0xFF000000u);
    }
    // A higher priority draws behind a lower one, whatever the registration order.
    {
        const rs_ptr<RSprite> low = spriteAt(screen, red, 200, 200);
        const rs_ptr<RSprite> high = spriteAt(screen, green, 216, 216);
        // The key stores the draw order inverted, as 511 minus the value: 3 becomes 508 and 9
        // becomes 502. The smaller key is drawn first and ends up underneath.
        low->setDrawOrder(3);
        high->setDrawOrder(9);
        Gl2dScreens::clear();
        Gl2dScreens::frame(screen);
        EXPECT_EQ(Gl2dScreens::pixel(224, 224), kRed);
        EXPECT_EQ(Gl2dScreens::pixel(240, 240), kGreen);
    }
    // A hidden sprite draws nothing.
    {
        const rs_ptr<RSprite> hidden = spriteAt(screen, red, 300, 300);
        hidden->setVisible(false);
        Gl2dScreens::clear();
        Gl2dScreens::frame(screen);
        // A count of zero also relies on the sprites of the earlier blocks having left the screen
        // with their last reference.
        EXPECT_EQ(screen.drawnCount, 0u);
        EXPECT_EQ(Gl2dScreens::pixel(310, 310), 0xFF000000u);
    }
}

TEST(RSpriteDrawTest, ColourAndFlips)
{
    QX_REQUIRE_GL_CONTEXT();
    for (bool glsl : {true, false}) {
    SCOPED_TRACE(glsl ? "GLSL" : "fixed function");
    Gl2dScreens screens(glsl);
    ASSERT_TRUE(screens.started());
    // Confirms that this pass takes the path it is labelled with: the program is non-zero exactly
    // when glsl is true.
    ASSERT_EQ(RShader::get(SPRITE_PC)->program() != 0, glsl);
    R2dScreen& screen = *screens.main;
    // Left half red, right half blue.
    const rs_ptr<RTexture> halves =
        Gl2dScreens::makeTexture(16, 16, [](int32_t x, int32_t) { return x < 8 ? kRed : kBlue; });
    const rs_ptr<RSprite> plain = spriteAt(screen, halves, 0, 0);
    // The quads are 16 pixels wide and start 32 apart. Flipping swaps the halves, so x 34, two
    // pixels into this one, is blue and x 46 is red.
    const rs_ptr<RSprite> flipped = spriteAt(screen, halves, 32, 0);
    flipped->setFlipX(true);
    const rs_ptr<RSprite> dark = spriteAt(screen, halves, 64, 0);
    dark->setColor(0.5f, 0.5f, 0.5f, 1.0f);
    const rs_ptr<RSprite> bright = spriteAt(screen, halves, 96, 0);
    // The multiply colour stops at 1, so the excess goes into the brighten colour. Multiplying
    // alone would leave the blue half without any red.
    bright->setColor(2.0f, 1.0f, 1.0f, 1.0f);
    Gl2dScreens::clear();
    Gl2dScreens::frame(screen);
    EXPECT_EQ(Gl2dScreens::pixel(2, 4), kRed);
    EXPECT_EQ(Gl2dScreens::pixel(14, 4), kBlue);
    EXPECT_EQ(Gl2dScreens::pixel(34, 4), kBlue);
    EXPECT_EQ(Gl2dScreens::pixel(46, 4), kRed);
    const uint32_t half = Gl2dScreens::pixel(66, 4);
    // Half of 255 is 127.5, so the tolerance absorbs rounding differences between the two paths.
    EXPECT_NEAR(int32_t(half & 0xFF), 128, 2);
    EXPECT_EQ(half & 0xFFFF00, 0u);
    // Brightened red stays red; brightened blue gains full red.
    EXPECT_EQ(Gl2dScreens::pixel(98, 4), kRed);
    EXPECT_EQ(Gl2dScreens::pixel(110, 4), 0xFFFF00FFu);
    }
}

TEST(RSpriteDrawTest, EveryModeDrawsWithItsShader)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    R2dScreen& screen = *screens.main;
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(16, 16, 0xFF808080);
    for (int32_t mode = 0; mode <= 13; ++mode) {
        SCOPED_TRACE(mode);
        const int32_t id = RSprite::shaderIdOfMode(mode);
        // Mode 13 has no shader id, and get() may also yield null; either way the sprite must be
        // skipped without a draw call.
        const rs_ptr<RShader> shader = id >= 0 ? RShader::get(id) : nullptr;
        const rs_ptr<RSprite> s = spriteAt(screen, texture, 8, 8);
        s->mode = mode;
        s->texture2 = texture;
        s->texture3 = texture;
        // Created anew for each mode, so the counts cover this single frame.
        qx::test::GlCallRecorder recorder;
        Gl2dScreens::frame(screen);
        if (!shader) {
            EXPECT_EQ(screen.drawnCount, 0u);
            EXPECT_EQ(recorder.count("glDrawElements"), 0u);
            continue;
        }
        EXPECT_EQ(screen.drawnCount, 1u);
        EXPECT_EQ(recorder.count("glDrawElements"), 1u);
        // A frame may bind several programs, so one matching glUseProgram call is enough. Recorded
        // arguments are doubles, hence the cast.
        bool used = false;
        for (const qx::test::GlCall& call : recorder.named("glUseProgram"))
            used |= call.args[0] == double(shader->program());
        EXPECT_TRUE(used);
    }
}

TEST(RSpriteDrawTest, ManySpritesMatchOneDrawPerSprite)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    // Each sprite takes one slot, so the screen needs room for at least 3000.
    const rs_ptr<R2dScreen> large = new R2dScreen(3, 4096, "large");
    R2dScreen& screen = *large;
    std::vector<rs_ptr<RTexture>> textures;
    for (uint32_t c : {kRed, kGreen, kBlue, 0xFF00FFFFu})
        textures.push_back(Gl2dScreens::makeTexture(8, 8, [c](int32_t x, int32_t y) {
            return (x + y) % 3 == 0 ? c : 0x80FFFFFF;
        }));
    // Runs of ten sprites on one texture, in registration order (equal
    // keys); each run starts a new draw.
    constexpr int32_t kCount = 3000;
    constexpr int32_t kRun = 10;
    std::vector<rs_ptr<RSprite>> sprites;
    for (int32_t i = 0; i < kCount; ++i) {
        // Sprite 25 belongs to run 2 and gets the blue texture. Neighbouring runs never share a
        // texture, which is why 3000 sprites give exactly 300 draws.
        const rs_ptr<RTexture>& t = textures[size_t((i / kRun) % 4)];
        // The wrap keeps each 8-pixel quad inside the 1280 x 720 area that is read back: x ends at
        // 1277 at most and y at 717.
        rs_ptr<RSprite> s = spriteAt(screen, t, float((i * 7) % 1270), float((i * 13) % 710));
        sprites.push_back(s);
    }
    screen.collectObjects(0.0f);
    Gl2dScreens::clear();
    int32_t draws = 0;
    {
        qx::test::GlCallRecorder recorder;
        screen.draw();
        draws = int32_t(recorder.count("glDrawElements"));
    }
    EXPECT_EQ(screen.drawnCount, uint32_t(kCount));
    EXPECT_EQ(draws, kCount / kRun);
    EXPECT_EQ(screen.batchCount, uint32_t(kCount / kRun));
    const std::vector<uint8_t> batched = qx::test::GlTestContext::readBackBuffer(0, 0, 1280, 720);

    // Both images must start from the same background, or leftovers of the batched frame would
    // hide missing sprites.
    Gl2dScreens::clear();
    EXPECT_EQ(qx::test::Naive2dRenderer::draw(screen), kCount);
    const std::vector<uint8_t> naive = qx::test::GlTestContext::readBackBuffer(0, 0, 1280, 720);
    ASSERT_EQ(batched.size(), naive.size());
    size_t differing = 0;
    for (size_t i = 0; i < batched.size(); ++i)
        differing += batched[i] != naive[i];
    EXPECT_EQ(differing, 0u);
}

} // namespace
