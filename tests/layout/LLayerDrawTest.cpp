/*
 * Checks image, frame and animation layers down to the pixels they put on screen, and how
 * animation data finds its textures. A test builds layers, clears the target, renders one frame of
 * the main screen and reads pixels back. The layers attach their sprites to the screens held by
 * the fixture, so those must exist before a layer is made. Files that the data loads are written
 * first through put, under the test root.
 */
#include <gtest/gtest.h>

#include "layout/LAnimeLayer.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/Gl2dScreens.h"
#include "tools/anime/LAnimeDataWriter.h"

namespace {

using qx::test::Gl2dScreens;
using W = qx::tools::LAnimeDataWriter;

// The lowest byte is red and the highest alpha, so blue is 0xFFFF0000.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

class LLayerDrawTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        FsTestRoot::SetUp();
        screens = std::make_unique<Gl2dScreens>();
        ASSERT_TRUE(screens->started());
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp: the screens go before the file root.
        screens.reset();
        FsTestRoot::TearDown();
    }

    std::unique_ptr<Gl2dScreens> screens;
};

TEST_F(LLayerDrawTest, ImageLayerWithoutTextureShowsTheWhiteOne)
{
    rs_ptr<LImageLayer> layer = new LImageLayer(0, 0, nullptr);
    RSprite& sprite = layer->sprite();
    ASSERT_TRUE(sprite.texture);
    EXPECT_EQ(sprite.texture.get(), screens->context().getWhiteTexture().get());
    // The white texture is 16 x 16, and the layer takes its size and source rectangle from it.
    EXPECT_EQ(layer->width(), 16);
    EXPECT_EQ(std::vector<float>(sprite.sourceRect, sprite.sourceRect + 4), (std::vector<float>{0, 0, 16, 16}));
    EXPECT_EQ(sprite.screen, screens->main.get());

    // The stored rectangle marks nothing. The layer's setTexture shows the
    // whole new texture, so the rectangle follows it with the size; a part of
    // a new texture is what setTextureRect is for.
    sprite.objectFlags &= static_cast<uint16_t>(~R2dRenderObject::kGeometryChanged);
    layer->setSourceRect(0, 0, 16, 16);
    EXPECT_EQ(sprite.objectFlags & R2dRenderObject::kGeometryChanged, 0);
    layer->setSourceRect(2, 2, 8, 4);
    EXPECT_NE(sprite.objectFlags & R2dRenderObject::kGeometryChanged, 0);
    EXPECT_EQ(std::vector<float>(sprite.sourceRect, sprite.sourceRect + 4), (std::vector<float>{2, 2, 8, 4}));
    EXPECT_EQ(layer->height(), 4);
    const rs_ptr<RTexture> red = Gl2dScreens::makeSolid(32, 24, kRed);
    layer->setTexture(red);
    EXPECT_EQ(layer->width(), 32);
    EXPECT_EQ(layer->height(), 24);
    EXPECT_EQ(std::vector<float>(sprite.sourceRect, sprite.sourceRect + 4), (std::vector<float>{0, 0, 32, 24}));
    EXPECT_EQ(sprite.rectFixed, 1);
    // The size comes before the corner in this call, while sourceRect stores the corner first.
    layer->setTextureRect(red, 12.5f, 6.0f, 4.0f, 2.0f);
    EXPECT_EQ(std::vector<float>(sprite.sourceRect, sprite.sourceRect + 4), (std::vector<float>{4, 2, 12.5f, 6}));
    // The layer reports whole pixels, so 12.5 is cut to 12; the sprite keeps the fraction.
    EXPECT_EQ(layer->width(), 12);

    // A new pivot with the ignore-pivot flag clear is stored unmarked.
    sprite.objectFlags &= static_cast<uint16_t>(~R2dRenderObject::kGeometryChanged);
    layer->setPivot(3.0f, 4.0f);
    EXPECT_EQ(sprite.pivot[0], 3.0f);
    EXPECT_EQ(sprite.objectFlags & R2dRenderObject::kGeometryChanged, 0);
    // Unlike setPivot, this also sets a flag on the sprite.
    layer->ignorePivot();
    EXPECT_NE(sprite.objectFlags & RSprite::kIgnorePivot, 0);

    // Moving to view 2, then to a view without a screen.
    layer->setView(screens->foreground.get());
    EXPECT_EQ(layer->viewId(), 2);
    EXPECT_EQ(sprite.screen, screens->foreground.get());
    // View 7 has no screen, so the sprite is detached and its pointer becomes null instead of
    // keeping the old screen.
    layer->attachToView(7);
    EXPECT_EQ(sprite.screen, nullptr);
}

TEST_F(LLayerDrawTest, ImageLayerHooksReachTheSprite)
{
    rs_ptr<LImageLayer> layer = new LImageLayer(0, 10, nullptr);
    RSprite& sprite = layer->sprite();
    layer->setPosition(40.0f, 60.0f, 300.0f);
    EXPECT_EQ(sprite.position[0], 40.0f);
    // The z of 300 passed above ends at the largest value the sprite allows.
    EXPECT_EQ(sprite.z, R2dRenderObject::kMaxZ);
    layer->setPriority(0);
    // The render key holds the priority in nine bits from bit 37, and turned around: priority 0
    // gives the largest value, 511.
    EXPECT_EQ((sprite.renderKey >> 37) & 0x1FF, 511u);
    layer->setVisible(false);
    EXPECT_TRUE(sprite.isHidden());
    layer->setFlags(0x2);
    EXPECT_EQ(sprite.blendMode(), 2);
    layer->setSubColorRGBA(2.0f, 1.5f, 1.0f, 0.25f);
    // Values above 1 must arrive unclipped, since this colour can brighten.
    EXPECT_EQ(sprite.colorBright.x, 2.0f);
    EXPECT_EQ(sprite.colorBright.w, 0.25f);
}

TEST_F(LLayerDrawTest, ImageLayerDrawsItsTexelsInPlace)
{
    rs_ptr<LImageLayer> white = new LImageLayer(0, 0, nullptr);
    white->setPosition(300.0f, 300.0f);
    rs_ptr<LImageLayer> red = new LImageLayer(0, 0, Gl2dScreens::makeSolid(8, 8, kRed));
    red->setPosition(100.0f, 120.0f);
    Gl2dScreens::clear();
    Gl2dScreens::frame(*screens->main);
    EXPECT_EQ(Gl2dScreens::pixel(305, 305), kWhite);
    // The white square covers 300 to 315, so 317 lies just outside it; the red one ends at x 107
    // in the same way.
    EXPECT_EQ(Gl2dScreens::pixel(317, 317), kBlack);
    EXPECT_EQ(Gl2dScreens::pixel(103, 123), kRed);
    EXPECT_EQ(Gl2dScreens::pixel(109, 123), kBlack);
}

TEST_F(LLayerDrawTest, FrameLayerDrawsItsNinePartsFromTheAtlas)
{
    // A 48 x 16 atlas: red, green and blue squares of 16.
    put("/spec_win/ui/frame.png", [] {
        const std::vector<uint8_t> png = W::pngAtlas(48, 16, [](int32_t x, int32_t) {
            return x < 16 ? kRed : x < 32 ? kGreen : kBlue;
        });
        return std::string(png.begin(), png.end());
    }());
    W::Document document;
    document.animes = {{{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 16, 16}}};
    put("/spec_win/ui/frame.rson", W::text(document));
    rs_ptr<LAnimeData> data = new LAnimeData;
    ASSERT_TRUE(data->load(u"/spec_win/ui/frame.rson"));
    // load reads only the definition; the images come in with this separate call, which has to
    // precede the check of texture 0.
    data->loadTextures();
    ASSERT_TRUE(data->getTexture(0));

    // Corners red, edges green, centre blue.
    rs_ptr<LFrameLayer> frame = new LFrameLayer(0, 0, data);
    frame->setParts(0, 0, 1, 0, 1, 2, 1, 0, 1, 0);
    // The frame keeps its default size of 128, so it covers 100 to 227. Its borders are 16, and
    // the centre stretches by 96 / 16 = 6.
    frame->setTopLeft(100.0f, 100.0f);
    frame->update();
    rs_ptr<LAnimeLayer> anime = new LAnimeLayer(0, 0, data);
    // Frame 2 is the blue square. applyFrame is needed because setting the position alone does not
    // change what is shown.
    anime->sprite().framePosition = 2;
    anime->sprite().applyFrame();
    anime->setPosition(400.0f, 100.0f);
    Gl2dScreens::clear();
    Gl2dScreens::frame(*screens->main);
    EXPECT_EQ(Gl2dScreens::pixel(104, 104), kRed);
    EXPECT_EQ(Gl2dScreens::pixel(150, 104), kGreen);
    EXPECT_EQ(Gl2dScreens::pixel(104, 150), kGreen);
    EXPECT_EQ(Gl2dScreens::pixel(150, 150), kBlue);
    // The bottom right corner begins at 100 + 128 - 16 = 212, and 230 is already outside the
    // frame.
    EXPECT_EQ(Gl2dScreens::pixel(220, 220), kRed);
    EXPECT_EQ(Gl2dScreens::pixel(230, 230), kBlack);
    EXPECT_EQ(Gl2dScreens::pixel(404, 104), kBlue);
}

TEST_F(LLayerDrawTest, TexturesLoadByEachFormsRule)
{
    // Makes a red square texture whose size tells the files apart once they are loaded.
    const auto rtex = [](int32_t size) {
        const std::vector<uint8_t> bytes = W::rtexAtlas(size, size, [](int32_t, int32_t) { return kRed; });
        return std::string(bytes.begin(), bytes.end());
    };
    // A table's image falls back to its base name with ".rtx".
    put("/spec_win/ui/a.png", rtex(2));
    put("/spec_win/ui/b.rtx", rtex(4));
    // The first image is named with a folder but stored beside the table, so only its base name is
    // used. Its bytes are not PNG despite the extension, so the content decides how it is read.
    put("/spec_win/ui/walk.txt", W::table({{"walk", {{"x/a.png", 0, 0, 1, 1, 60}, {"b.png", 0, 0, 1, 1, 60},
                                                    {"c.png", 0, 0, 1, 1, 60}}}}));
    LAnimeData table;
    ASSERT_TRUE(table.load(u"/spec_win/ui/walk.txt"));
    // Still true although the third image does not exist; the gap shows only as a null texture.
    EXPECT_TRUE(table.loadTextures());
    ASSERT_TRUE(table.getTexture(0));
    ASSERT_TRUE(table.getTexture(1));
    EXPECT_EQ(table.getTexture(1)->imageWidth(), 4);
    EXPECT_FALSE(table.getTexture(2));
    // There are three textures, so index 3 is out of range and gives null as well.
    EXPECT_FALSE(table.getTexture(3));

    // A document's "/" path lies below "/spec_win", any other beside the definition.
    put("/spec_win/common/c.rtex", rtex(8));
    W::Document document;
    document.texturePaths = std::vector<std::u16string>{u"/common/c.rtex", u"a.png", u"missing.png"};
    document.animes = {{{0, 0, 1, 1}}};
    put("/spec_win/ui/doc.rson", W::text(document));
    LAnimeData data;
    ASSERT_TRUE(data.load(u"/spec_win/ui/doc.rson"));
    data.loadTextures();
    ASSERT_TRUE(data.getTexture(0));
    // Width 8 belongs to the file in the common folder, so the path was resolved below
    // "/spec_win".
    EXPECT_EQ(data.getTexture(0)->imageWidth(), 8);
    EXPECT_TRUE(data.getTexture(1));
    // A missing image leaves its own entry null and does not disturb the two before it.
    EXPECT_FALSE(data.getTexture(2));
}

} // namespace
