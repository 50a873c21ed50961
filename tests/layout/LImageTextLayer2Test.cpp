#include <gtest/gtest.h>

#include "engine/render/RRenderdTexBuffer.h"
#include "layout/LImageTextLayer2.h"
#include "tests/support/FixedTextLanguage.h"
#include "tests/support/TextAtlasTest.h"

namespace {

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
    EXPECT_FLOAT_EQ(layer->textWidth, 40.0f - 2.0f + 1.0f);
    EXPECT_FLOAT_EQ(layer->textHeight, (24.0f - 2.0f) + (22.0f - 2.0f) + 1.0f);
    EXPECT_EQ(layer->nodeCount(), 3);
    EXPECT_FALSE(layer->node(3));
    EXPECT_FALSE(layer->node(-1));
    // An empty text keeps the last size and glyphs.
    layer->setText(u"");
    EXPECT_FLOAT_EQ(layer->width(), 39.0f);
    EXPECT_EQ(layer->nodeCount(), 3);
}

TEST_F(LImageTextLayer2Test, SameTextTwiceDoesNothingTheSecondTime)
{
    rs_ptr<LImageTextLayer2> layer = new LImageTextLayer2();
    layer->setText(u"AB");
    ASSERT_EQ(layer->nodeCount(), 2);
    const R2dRenderObject* first = layer->node(0).get();
    const uint32_t regionId = layer->region.id;
    EXPECT_NE(regionId, 0u);
    layer->setText(u"AB");
    EXPECT_EQ(layer->node(0).get(), first);
    EXPECT_EQ(layer->region.id, regionId);
}

TEST_F(LImageTextLayer2Test, FontTwoLowersYOnePixelButNotInKorean)
{
    for (const int32_t lang : {0, 1, 2, 4, 3}) {
        SCOPED_TRACE(lang);
        language.language = lang;
        rs_ptr<LImageTextLayer2> layer = new LImageTextLayer2();
        layer->setText(u"xy");
        ASSERT_EQ(layer->glyphSprites().size(), 2u);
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
    layer->setOffset(10.0f, 20.0f, 0.0f);
    EXPECT_EQ(layer->shadowSprite()->position[0] - layer->mainSprite()->position[0], 2.0f);
    EXPECT_EQ(layer->shadowSprite()->position[1] - layer->mainSprite()->position[1], 2.0f);

    layer->setSubColorRGBA(1.5f, 1.5f, 1.5f, 0.5f);
    EXPECT_EQ(layer->mainSprite()->colorBright.x, 1.5f);
    EXPECT_EQ(layer->shadowSprite()->colorBright.x, 0.0f);
    EXPECT_EQ(layer->shadowSprite()->colorBright.w, 0.5f);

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
    EXPECT_EQ(layer->mainSprite()->sourceRect[0], r.pixelLeft);
    EXPECT_EQ(layer->mainSprite()->sourceRect[1], r.pixelTop);
    EXPECT_EQ(layer->mainSprite()->sourceRect[2], r.pixelRight - r.pixelLeft);
    EXPECT_EQ(layer->mainSprite()->sourceRect[3], r.pixelBottom - r.pixelTop);

    // The glyphs go to the region's screen pass, at the region's corner.
    ASSERT_TRUE(buffer.render());
    ASSERT_EQ(layer->nodeCount(), 1);
    EXPECT_EQ(layer->glyphSprites()[0]->screen, screens->main.get());
    EXPECT_EQ(layer->glyphSprites()[0]->position[0], r.pixelLeft);
    EXPECT_EQ(layer->glyphSprites()[0]->position[1], r.pixelTop);
    EXPECT_TRUE(layer->drawn);
    RRenderdTexBuffer::releasePending();
}

} // namespace
