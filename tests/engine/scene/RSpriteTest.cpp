/*
 * Checks the state a sprite keeps for drawing: its packed sort key, its split colour, its quad and
 * texture coordinates, and its slot on a screen. A slot is taken in setScreen and fixes where the
 * sprite's vertices lie; collectObjects then fills vertices and indices, and draw submits them.
 * The key and colour tests work on a bare sprite, while the others need a GL context and started
 * screens. Several tests call single stages instead of a whole frame, so that they can inspect the
 * buffers in between.
 */
#include "engine/scene/RSprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/R2dScreen.h"
#include "tests/engine/scene/SceneTestUtil.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/Gl2dScreens.h"

namespace {

using qx::test::Gl2dScreens;
using scenetest::keyField;

TEST(RSpriteTest, KeyFields)
{
    RSprite sprite(3);
    // Bit 63 marks the sprite as hidden. Below it come rendering id 1 (bits 61-62), group 7
    // (57-60), priority 128 (46-54), draw order field 0 (37-45) and sub-order field 127 (29-36).
    EXPECT_EQ(sprite.renderKey, 0xAE20000FE0000000ull);
    EXPECT_TRUE(sprite.isHidden());
    struct Case {
        const char* name;
        void (RSprite::*set)(int32_t);
        int32_t value;
        int shift;
        int width;
        uint64_t field;
    };
    // Setters clamp to the width of their field instead of spilling into neighbours. Draw order
    // and sub-order are also inverted: order 600 is held to 511 and stored as 0, and sub-order -5
    // is held to 0 and stored as 255. Priority, group and rendering id are stored as clamped.
    for (const Case& c : {Case{"draw order 0", &RSprite::setDrawOrder, 0, 37, 9, 511},
                          Case{"draw order 600", &RSprite::setDrawOrder, 600, 37, 9, 0},
                          Case{"sub-order -5", &RSprite::setSubOrder, -5, 29, 8, 255},
                          Case{"sub-order 300", &RSprite::setSubOrder, 300, 29, 8, 0},
                          Case{"priority 600", &RSprite::setRenderPriority, 600, 46, 9, 511},
                          Case{"group 20", &RSprite::setRenderGroup, 20, 57, 4, 15},
                          Case{"rendering id -1", &RSprite::setRenderingId, -1, 61, 2, 0}}) {
        SCOPED_TRACE(c.name);
        RSprite s(1);
        (s.*c.set)(c.value);
        EXPECT_EQ(keyField(s.renderKey, c.shift, c.width), c.field);
    }
    sprite.setVisible(true);
    // Showing the sprite clears the top bit. While it is set, the key is larger than that of any
    // visible sprite.
    EXPECT_EQ(sprite.renderKey >> 63, 0u);

    RSprite depth(1);
    // z is capped at 207. Without kDepthKey the depth field of the key stays 0 whatever z is.
    depth.setZ(300.0f);
    EXPECT_FLOAT_EQ(depth.z, 207.0f);
    EXPECT_EQ(keyField(depth.renderKey, 3, 24), 0u);
    // With the flag set, both expected values fit (208 - z) * 1024: -48 gives 256 * 1024 = 262144
    // and 207 gives 1024. A greater z therefore means a smaller key.
    depth.objectFlags |= R2dRenderObject::kDepthKey;
    depth.setZ(-48.0f);
    EXPECT_EQ(keyField(depth.renderKey, 3, 24), 262144u);
    depth.setZ(207.0f);
    EXPECT_EQ(keyField(depth.renderKey, 3, 24), 1024u);
}

// Each component is split at 1: the multiply part is min(c, 1) and the brighten part max(c, 1).
// Red 1.5 becomes 1.0 and 1.5, green 0.5 becomes 0.5 and 1.0, so the unused part stays neutral.
TEST(RSpriteTest, ColourSplitsIntoMultiplyAndBrighten)
{
    RSprite s(1);
    // Flags left from construction would hide whether setColor raises kGeometryChanged itself.
    s.objectFlags = 0;
    s.setColor(1.5f, 0.5f, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(s.colorMul.x, 1.0f);
    EXPECT_FLOAT_EQ(s.colorMul.y, 0.5f);
    EXPECT_FLOAT_EQ(s.colorMul.z, 1.0f);
    EXPECT_FLOAT_EQ(s.colorMul.w, 1.0f);
    EXPECT_FLOAT_EQ(s.colorBright.x, 1.5f);
    EXPECT_FLOAT_EQ(s.colorBright.y, 1.0f);
    EXPECT_FLOAT_EQ(s.colorBright.z, 1.0f);
    EXPECT_FLOAT_EQ(s.colorBright.w, 2.0f);
    EXPECT_TRUE(s.objectFlags & R2dRenderObject::kGeometryChanged);
    s.objectFlags = 0;
    // Just the alpha brighten value changes, from 2.0 to 1.0, while all multiply parts stay as
    // they were. That must not force the geometry to be rebuilt.
    s.setColor(1.5f, 0.5f, 1.0f, 1.0f);
    EXPECT_FALSE(s.objectFlags & R2dRenderObject::kGeometryChanged);
    EXPECT_EQ(RSprite::shaderIdOfMode(0), 1);
    EXPECT_EQ(RSprite::shaderIdOfMode(4), 31);
    EXPECT_EQ(RSprite::shaderIdOfMode(12), 18);
    // A mode without a shader yields -1, which callers have to test before looking up a shader.
    EXPECT_EQ(RSprite::shaderIdOfMode(13), -1);
}

TEST(RSpriteTest, GeometryOnTheScreen)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(128, 128, 0xFFFFFFFF);
    struct Case {
        const char* name;
        bool absolute;
        bool flipX;
        float z;
        float qx, qy, u0, du, w;
    };
    // A relative sprite at 0,0 starts at the top left of a centred 1280 x 720 space with y up,
    // hence -640, 360. An absolute one keeps its own origin. Flipping starts at the right edge of
    // the rectangle, u 0.5, and runs back by 0.5. A z of 36 scales position and size by 1.1: 64
    // becomes 70.4 and 360 becomes 396.
    for (const Case& c : {Case{"relative", false, false, 0, -640, 360, 0, 0.5f, 64},
                          Case{"absolute", true, false, 0, 0, 0, 0, 0.5f, 64},
                          Case{"flipped", false, true, 0, -640, 360, 0.5f, -0.5f, 64},
                          Case{"deeper", false, false, 36, -704, 396, 0, 0.5f, 70.4f}}) {
        SCOPED_TRACE(c.name);
        rs_ptr<RSprite> s = new RSprite(1);
        s->setScreen(screens.main.get());
        s->setTextureAndRect(texture, 0, 0, 64, 32);
        s->setAbsolutePosition(c.absolute);
        s->setFlipX(c.flipX);
        s->setZ(c.z);
        s->setVisible(true);
        // Called directly, without a frame, so the computed quad can be read from the sprite
        // itself.
        ASSERT_TRUE(s->updateGeometry(screens.main->batch, RSprite::kPassGeometry));
        EXPECT_NEAR(s->quadPosition[0], c.qx, 1e-3);
        EXPECT_NEAR(s->quadPosition[1], c.qy, 1e-3);
        EXPECT_NEAR(s->quadSize[0], c.w, 1e-3);
        EXPECT_FLOAT_EQ(s->uvOrigin[0], c.u0);
        EXPECT_FLOAT_EQ(s->uvSize[0], c.du);
        // The rectangle is 32 texels high in a 128-texel texture, so v spans 32 / 128 = 0.25.
        EXPECT_FLOAT_EQ(s->uvSize[1], 0.25f);
    }
    // Undrawable values are skipped.
    rs_ptr<RSprite> empty = new RSprite(1);
    empty->setScreen(screens.main.get());
    empty->setTexture(texture);
    // A zero scale on one axis leaves no area, so updateGeometry reports that there is nothing to
    // draw.
    empty->setScaleXY(0, 1);
    EXPECT_FALSE(empty->updateGeometry(screens.main->batch, RSprite::kPassGeometry));
    empty->setScreen(nullptr);
    EXPECT_FALSE(empty->updateGeometry(screens.main->batch, RSprite::kPassGeometry));
}

TEST(RSpriteTest, CreateOnScreenAndTextureRectangles)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(32, 16, 0xFFFFFFFF);
    // No screen has id 7, so creation returns null rather than a sprite without a screen.
    EXPECT_FALSE(RSprite::createOnScreen(7, 1, 0, texture, 0, 0, 0, 0, 0, 0, 1, 1, 0, RVector4{1, 1, 1, 1}));
    const rs_ptr<RSprite> s =
        RSprite::createOnScreen(2, 9, 4, texture, 10, 20, 2, 3, 8, 6, 2.0f, 3, 5, RVector4{1.5f, 1, 1, 1});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->screen, screens.foreground.get());
    EXPECT_EQ(s->objectId, 9);
    EXPECT_FALSE(s->isHidden());
    // Draw order 4 arrives in the key as 511 - 4 = 507.
    EXPECT_EQ(keyField(s->renderKey, 37, 9), 507u);
    EXPECT_EQ(s->blendMode(), 3);
    EXPECT_FLOAT_EQ(s->z, 5.0f);
    EXPECT_FLOAT_EQ(s->scale[0], 2.0f);
    EXPECT_FLOAT_EQ(s->colorBright.x, 1.5f);
    EXPECT_EQ(std::vector<float>(s->sourceRect, s->sourceRect + 4), (std::vector<float>{2, 3, 8, 6}));

    // Without a rectangle the sprite takes the texture's; an empty texture
    // leaves it to be derived once pixels are there.
    const rs_ptr<RSprite> whole =
        RSprite::createOnScreen(2, 1, 0, texture, 0, 0, 0, 0, 0, 0, 1, 1, 0, RVector4{1, 1, 1, 1});
    EXPECT_EQ(std::vector<float>(whole->sourceRect, whole->sourceRect + 4), (std::vector<float>{0, 0, 32, 16}));
    const rs_ptr<RTexture> empty = new RTexture();
    whole->setTexture(empty);
    // A value of 0 marks the rectangle as still to be derived. Until the texture has a size the
    // rectangle stays zero and updateGeometry refuses the sprite.
    EXPECT_EQ(whole->rectFixed, 0);
    EXPECT_EQ(std::vector<float>(whole->sourceRect, whole->sourceRect + 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_FALSE(whole->updateGeometry(screens.foreground->batch, RSprite::kPassGeometry));
}

TEST(RSpriteTest, ScreenSlots)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    const rs_ptr<R2dScreen> small = new R2dScreen(5, 32, "small");
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(4, 4, 0xFFFFFFFF);
    std::vector<rs_ptr<RSprite>> sprites;
    // One sprite more than the screen has slots, to reach the overflow case.
    for (int32_t i = 0; i < 33; ++i) {
        rs_ptr<RSprite> s = new RSprite(uint16_t(i));
        s->setScreen(small.get());
        s->setTexture(texture);
        s->setVisible(true);
        sprites.push_back(s);
    }
    EXPECT_EQ(sprites[0]->screenSlot, 0);
    EXPECT_EQ(sprites[31]->screenSlot, 31);
    // Each slot owns four vertices, so slot 31 starts at 31 * 4 = 124.
    EXPECT_EQ(sprites[31]->vertexIndex, 124);
    // On a full screen the sprite still exists but gets no slot and the vertex index 0xFFFF. It is
    // then left out of the frame, with no indices.
    EXPECT_EQ(sprites[32]->screenSlot, R2dRenderObject::kNoSlot);
    EXPECT_EQ(sprites[32]->vertexIndex, 0xFFFF);
    Gl2dScreens::frame(*small);
    EXPECT_EQ(small->drawnCount, 32u);
    EXPECT_EQ(sprites[32]->indexCount, 0);

    // The vector holds the last reference, so this destroys the sprite and returns slot 7. Sprite
    // 32 does not move into it, which leaves it for the next newcomer.
    sprites[7] = nullptr;
    EXPECT_EQ(small->idsInUse, 31u);
    rs_ptr<RSprite> next = new RSprite(40);
    next->setScreen(small.get());
    EXPECT_EQ(next->screenSlot, 7);

    // Moving frees the old slot before taking a new one; from the top with flag 0x2.
    next->objectFlags |= R2dRenderObject::kFromTop;
    next->setScreen(screens.foreground.get());
    EXPECT_EQ(small->idsInUse, 31u);
    // The foreground screen has 512 slots, and searching from the top gives 511, with vertices
    // from 511 * 4 = 2044.
    EXPECT_EQ(next->screenSlot, 511);
    EXPECT_EQ(next->vertexIndex, 2044);
    R2dRenderObject::setScreenById(*next, 5);
    // Slot 7 is the one free slot on the small screen, so the search from the top ends there too.
    EXPECT_EQ(next->screenSlot, 7);
    EXPECT_EQ(screens.foreground->idsInUse, 0u);
    // An unknown screen id leaves the sprite where it is, with its slot.
    R2dRenderObject::setScreenById(*next, 77);
    EXPECT_EQ(next->screen, small.get());
}

TEST(RSpriteTest, UnchangedFramesReuseVerticesAndIndices)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    R2dScreen& screen = *screens.main;
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(8, 8, 0xFFFFFFFF);
    std::vector<rs_ptr<RSprite>> sprites;
    for (int32_t i = 0; i < 10; ++i) {
        rs_ptr<RSprite> s = new RSprite(uint16_t(i));
        s->setScreen(&screen);
        s->setTexture(texture);
        s->setPositionXY(float(20 * i), 10);
        s->setVisible(true);
        sprites.push_back(s);
    }
    Gl2dScreens::frame(screen);
    EXPECT_EQ(screen.drawnCount, 10u);
    EXPECT_EQ(screen.batchCount, 1u);
    std::vector<int32_t> positions;
    for (const rs_ptr<RSprite>& s : sprites)
        positions.push_back(s->indexPosition);

    // The byte counter is cumulative, so an equal value after the second frame proves that nothing
    // was uploaded.
    const uint64_t before = screen.batch.uploadedBytes();
    {
        qx::test::GlCallRecorder recorder;
        Gl2dScreens::frame(screen);
        EXPECT_EQ(recorder.count("glBufferSubData"), 0u);
        const std::vector<qx::test::GlCall> draws = recorder.named("glDrawElements");
        ASSERT_EQ(draws.size(), 1u);
        // The second argument of glDrawElements is the index count: ten sprites with six indices
        // each.
        EXPECT_EQ(draws[0].args[1], 60);
    }
    EXPECT_EQ(screen.batch.uploadedBytes(), before);
    for (size_t i = 0; i < sprites.size(); ++i)
        EXPECT_EQ(sprites[i]->indexPosition, positions[i]);

    // Moving one sprite rewrites only its four vertices: the upload covers
    // the bottom range up to the highest used slot, but the other sprites'
    // vertices are the bytes they were.
    std::vector<R2dVertex> old(screen.batch.vertices(), screen.batch.vertices() + 40);
    const std::vector<uint16_t> oldIndices(screen.batch.indices(), screen.batch.indices() + 60);
    sprites[3]->setPositionXY(300, 300);
    // Collecting without drawing leaves the dirty flag set, so it can be checked before draw()
    // runs.
    screen.collectObjects(0.0f);
    for (int32_t v = 0; v < 40; ++v) {
        // Integer division maps a vertex to its slot: vertices 12 to 15 belong to slot 3. The
        // sprite moves from x 60 to 300, so x alone reveals the change at all four corners.
        const bool moved = v / 4 == sprites[3]->screenSlot;
        EXPECT_EQ(old[size_t(v)].x != screen.batch.vertices()[v].x, moved) << v;
    }
    EXPECT_TRUE(screen.batch.verticesDirty());
    EXPECT_EQ(std::vector<uint16_t>(screen.batch.indices(), screen.batch.indices() + 60), oldIndices);
    screen.draw();
}

TEST(RSpriteTest, TopAllocatedSpritesMergeDownward)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    const rs_ptr<R2dScreen> screen = new R2dScreen(6, 100, "top");
    const rs_ptr<RTexture> texture = Gl2dScreens::makeSolid(8, 8, 0xFFFFFFFF);
    std::vector<rs_ptr<RSprite>> sprites;
    for (int32_t i = 0; i < 2; ++i) {
        rs_ptr<RSprite> s = new RSprite(1);
        // Has to be set before setScreen, because that call picks the slot.
        s->objectFlags |= R2dRenderObject::kFromTop;
        s->setScreen(screen.get());
        s->setTexture(texture);
        s->setVisible(true);
        sprites.push_back(s);
    }
    EXPECT_EQ(sprites[0]->screenSlot, 99);
    EXPECT_EQ(sprites[1]->screenSlot, 98);
    screen->collectObjects(0.0f);
    // The index position here is six times the slot: 99 * 6 = 594 and 98 * 6 = 588.
    EXPECT_EQ(sprites[0]->indexPosition, 594);
    EXPECT_EQ(sprites[1]->indexPosition, 588);
    qx::test::GlCallRecorder recorder;
    screen->draw();
    const std::vector<qx::test::GlCall> draws = recorder.named("glDrawElements");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[1], 12);
    // The merged draw starts at the lower sprite. The last argument is a byte offset, and indices
    // are 16 bits wide, hence the factor 2.
    EXPECT_EQ(draws[0].args[3], 588 * 2);
}

} // namespace
