/*
 * Checks a text layer that renders its glyphs into a shared atlas texture and shows the result
 * through a main sprite and a black shadow sprite. setText measures the text, creates one node per
 * drawn glyph and takes a region of the atlas; rendering the buffer then draws the glyphs into
 * that region. The two sprites read the region as their source rectangle. Sizes depend on the
 * fixed test font and on the language held by the fixture.
 */
#include <gtest/gtest.h>

#include "engine/render/RRenderdTexBuffer.h"
#include "layout/LImageTextLayer2.h"
#include "tests/support/FixedTextLanguage.h"
#include "tests/support/TextAtlasTest.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/GlTestContext.h"

#include <GL/glew.h>

#include <cstring>
#include <vector>

namespace {

using qx::test::Gl2dScreens;

// Pixels compare as 32-bit words with alpha in the top byte, so black here means opaque black.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// A pixel of the atlas, y down from the top as drawn.
uint32_t atlasPixel(const RRenderdTexBuffer& buffer, int32_t x, int32_t y)
{
    const std::vector<uint8_t> texels =
        qx::test::GlTestContext::readTexture(buffer.getTexture()->glName(), GL_RGBA, GL_UNSIGNED_BYTE);
    // The texture is read back with its bottom row first, so y is turned around: y 0 is row
    // kTextureHeight - 1.
    const size_t row = size_t(RRenderdTexBuffer::kTextureHeight - 1 - y);
    const size_t at = (row * RRenderdTexBuffer::kTextureWidth + size_t(x)) * 4;
    uint32_t value = 0;
    // Copies the four bytes as they lie in memory, which matches the constants on a little-endian
    // machine. Neither x nor y is checked, so callers must stay inside the atlas.
    std::memcpy(&value, &texels[at], 4);
    return value;
}

class LImageTextLayer2Test : public qx::test::TextAtlasTest {
protected:
    qx::test::FixedTextLanguage language;
};

TEST_F(LImageTextLayer2Test, MeasuresFromTheFontAndItsZero)
{
    rs_ptr<LImageTextLayer2> layer = new LImageTextLayer2();
    ASSERT_TRUE(layer->font());
    EXPECT_EQ(layer->spaceWidth(), 8);
    EXPECT_EQ(layer->minLineHeight(), 22);
    // 20 - 1 + 1 wide, 24 - 2 + 1 high.
    layer->setText(u"A");
    EXPECT_FLOAT_EQ(layer->textWidth, 20.0f);
    EXPECT_FLOAT_EQ(layer->textHeight, 23.0f);
    EXPECT_FALSE(layer->dirty);
    EXPECT_FLOAT_EQ(layer->width(), 20.0f);
    EXPECT_FLOAT_EQ(layer->height(), 23.0f);
    // Two lines: the wider line counts, a short line takes the minimum height.
    layer->setText(u"AA\nx");
    // A glyph advances by one pixel less than its width, and one pixel is added at the end: 19 +
    // 19 + 1 = 39.
    EXPECT_FLOAT_EQ(layer->textWidth, 40.0f - 2.0f + 1.0f);
    // A line counts two pixels less than its height: 22 + 20 + 1 = 43. The "x" is lower than the
    // minimum of 22, so that value is used.
    EXPECT_FLOAT_EQ(layer->textHeight, (24.0f - 2.0f) + (22.0f - 2.0f) + 1.0f);
    // The line break gets no node, so three glyphs give indices 0 to 2, and other indices return
    // null.
    EXPECT_EQ(layer->nodeCount(), 3);
    EXPECT_FALSE(layer->node(3));
    EXPECT_FALSE(layer->node(-1));
    // An empty text releases the glyphs and measures nothing.
    layer->setText(u"");
    EXPECT_FLOAT_EQ(layer->width(), 0.0f);
    EXPECT_FLOAT_EQ(layer->height(), 0.0f);
    EXPECT_EQ(layer->nodeCount(), 0);
}

TEST_F(LImageTextLayer2Test, SameTextTwiceDoesNothingTheSecondTime)
{
    rs_ptr<LImageTextLayer2> layer = new LImageTextLayer2();
    layer->setText(u"AB");
    ASSERT_EQ(layer->nodeCount(), 2);
    const R2dRenderObject* first = layer->node(0).get();
    const uint32_t regionId = layer->region.id;
    // Makes sure a region was really taken; otherwise the comparison below could match two unset
    // ids.
    EXPECT_NE(regionId, 0u);
    layer->setText(u"AB");
    EXPECT_EQ(layer->node(0).get(), first);
    EXPECT_EQ(layer->region.id, regionId);
}

TEST_F(LImageTextLayer2Test, FontTwoLowersYOnePixelButNotInKorean)
{
    for (const int32_t lang : {0, 1, 2, 4, 3}) {
        SCOPED_TRACE(lang);
        // Set before the layer is built, and each pass uses a new layer, since setting the same
        // text again would do nothing.
        language.language = lang;
        rs_ptr<LImageTextLayer2> layer = new LImageTextLayer2();
        layer->setText(u"xy");
        ASSERT_EQ(layer->glyphSprites().size(), 2u);
        // The glyphs share a line, so any difference in y comes from the font's own shift.
        // Language 3 has none.
        EXPECT_FLOAT_EQ(layer->glyphSprites()[1]->position[1] - layer->glyphSprites()[0]->position[1],
                        lang == 3 ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(layer->glyphSprites()[1]->position[0], 10.0f - 1.0f);
    }
}

TEST_F(LImageTextLayer2Test, ShadowFollowsTheMainSprite)
{
    rs_ptr<LImageTextLayer2> layer = new LImageTextLayer2();
    layer->setText(u"A");
    EXPECT_EQ(layer->shadowSprite()->colorBright.x, 0.0f);
    const std::pair<float, float> moves[] = {{100.0f, 50.0f}, {-3.5f, 7.0f}};
    for (const auto& [x, y] : moves) {
        layer->setPosition(x, y);
        EXPECT_EQ(layer->mainSprite()->position[0], x);
        EXPECT_EQ(layer->shadowSprite()->position[0], x + 2.0f);
        EXPECT_EQ(layer->shadowSprite()->position[1], y + 2.0f);
    }
    // An offset must move both sprites together, which keeps the shadow two pixels away.
    layer->setOffset(10.0f, 20.0f, 0.0f);
    EXPECT_EQ(layer->shadowSprite()->position[0] - layer->mainSprite()->position[0], 2.0f);
    EXPECT_EQ(layer->shadowSprite()->position[1] - layer->mainSprite()->position[1], 2.0f);

    // The main sprite takes the whole colour. The shadow takes just the alpha, so it fades with
    // the text but stays black.
    layer->setSubColorRGBA(1.5f, 1.5f, 1.5f, 0.5f);
    EXPECT_EQ(layer->mainSprite()->colorBright.x, 1.5f);
    EXPECT_EQ(layer->shadowSprite()->colorBright.x, 0.0f);
    EXPECT_EQ(layer->shadowSprite()->colorBright.w, 0.5f);

    // Setting the flag hides nothing by itself; hiding and showing the layer applies it to the
    // shadow.
    layer->shadowEnabled = false;
    layer->setVisible(false);
    layer->setVisible(true);
    EXPECT_FALSE(layer->mainSprite()->isHidden());
    EXPECT_TRUE(layer->shadowSprite()->isHidden());
}

TEST_F(LImageTextLayer2Test, ReleasedRegionDropsGlyphsAndMayHide)
{
    rs_ptr<LImageTextLayer2> layer = new LImageTextLayer2();
    layer->setText(u"AB");
    // Called directly here to act as the loss of the region. The glyphs go, but the layer stays
    // visible unless hideWhenReleased is set.
    layer->released();
    EXPECT_EQ(layer->nodeCount(), 0);
    EXPECT_TRUE(layer->isVisible());
    layer->hideWhenReleased = true;
    layer->released();
    EXPECT_FALSE(layer->isVisible());
    EXPECT_TRUE(layer->mainSprite()->isHidden());
}

TEST_F(LImageTextLayer2Test, GlyphsGoToTheAtlasAndTheMainSpriteShowsTheirRegion)
{
    rs_ptr<LImageTextLayer2> layer = new LImageTextLayer2();
    layer->setText(u"A");
    ASSERT_TRUE(layer->buffer);
    RRenderdTexBuffer& buffer = *layer->buffer;
    const RRenderdTexRegion& r = layer->region;
    EXPECT_EQ(layer->mainSprite()->texture, buffer.getTexture());
    EXPECT_EQ(layer->shadowSprite()->texture, buffer.getTexture());
    // The source rectangle is left, top, width and height in texels, while glyph positions further
    // down use the region's pixel coordinates.
    EXPECT_EQ(layer->mainSprite()->sourceRect[0], r.texelLeft);
    EXPECT_EQ(layer->mainSprite()->sourceRect[1], r.texelTop);
    EXPECT_EQ(layer->mainSprite()->sourceRect[2], r.texelRight - r.texelLeft);
    EXPECT_EQ(layer->mainSprite()->sourceRect[3], r.texelBottom - r.texelTop);

    // The glyphs go to the region's screen pass, at the region's corner.
    ASSERT_TRUE(buffer.render());
    ASSERT_EQ(layer->nodeCount(), 1);
    EXPECT_EQ(layer->glyphSprites()[0]->screen, screens->main.get());
    EXPECT_EQ(layer->glyphSprites()[0]->position[0], r.pixelLeft);
    EXPECT_EQ(layer->glyphSprites()[0]->position[1], r.pixelTop);
    EXPECT_TRUE(layer->drawn);

    layer->setPosition(100.0f, 200.0f);
    Gl2dScreens::clear();
    Gl2dScreens::frame(*screens->main);
    // The white glyph box of "A" (20 x 24) lies at the region's corner of
    // the atlas; the main sprite at (100, 200) shows the region upright, its
    // black shadow two pixels right of and below it.
    EXPECT_EQ(atlasPixel(buffer, int32_t(r.pixelLeft) + 5, int32_t(r.pixelTop) + 5), kWhite);
    // Five pixels right of the region nothing has been drawn, so the atlas still shows black.
    EXPECT_EQ(atlasPixel(buffer, int32_t(r.pixelRight) + 5, int32_t(r.pixelTop) + 5), kBlack);
    const struct {
        int32_t x, y;
        uint32_t colour;
    } shown[] = {{101, 201, kWhite}, {115, 212, kWhite}, {125, 210, kBlack}, {110, 226, kBlack}, {95, 195, kBlack}};
    for (const auto& p : shown)
        EXPECT_EQ(Gl2dScreens::pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    RRenderdTexBuffer::releasePending();
}

} // namespace
