#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "layout/LTextLayer.h"
#include "tests/support/FixedTextLanguage.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TextTestFonts.h"

namespace {

class LTextLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        m_fonts.emplace();
    }

    // The screens' usual text layer: font 2, letter spacing 0, line spacing -4.
    rs_ptr<LTextLayer> layer(uint16_t fontId = 2)
    {
        return new LTextLayer(0, 300, fontId, 0, -4);
    }

    std::optional<qx::test::TextTestFonts> m_fonts;
    qx::test::FixedTextLanguage m_language;
};

TEST_F(LTextLayerTest, SameTextKeepsGlyphsAndANewTextReleasesThem)
{
    rs_ptr<LTextLayer> text = layer();
    EXPECT_EQ(text->spaceWidth(), 5);
    EXPECT_EQ(text->spaceHeight(), 10);
    text->setText(u"AB");
    text->rebuild();
    ASSERT_EQ(text->glyphSprites().size(), 2u);
    const RSprite* first = text->glyphSprites()[0].get();
    // The font puts its glyph on the sprite: "A" is the page's first 20 x 24.
    EXPECT_TRUE(first->texture);
    EXPECT_EQ(first->sourceRect[2], 20.0f);
    EXPECT_EQ(first->sourceRect[3], 24.0f);
    text->setText(u"AB");
    EXPECT_FALSE(text->dirty);
    EXPECT_EQ(text->glyphSprites()[0].get(), first);
    text->setText(u"A");
    EXPECT_TRUE(text->glyphSprites().empty());
    EXPECT_TRUE(text->dirty);
    text->drawStep(0.0f);
    EXPECT_EQ(text->glyphSprites().size(), 1u);
    text->clearText();
    EXPECT_TRUE(text->glyphSprites().empty());
    EXPECT_TRUE(text->text().empty());
    // Formatted texts come in as arguments, never as the format.
    text->setTextf(u"%ls", u"100%s");
    EXPECT_EQ(text->text(), u"100%s");
}

struct MeasureCase {
    const char16_t* text;
    float x;
    float scale;
    float width;
    float height;
};

TEST_F(LTextLayerTest, LayoutMeasuresLinesFromThePosition)
{
    // Line gap = -4 x sy; a line is as tall as its tallest glyph or the space.
    const MeasureCase cases[] = {
        {u"", 0.0f, 1.0f, 0.0f, 0.0f},
        {u"", 30.0f, 1.0f, 0.0f, 0.0f},
        {u"A", 0.0f, 1.0f, 20.0f, -4.0f + 24.0f},
        {u"A", 0.0f, 2.0f, 40.0f, -8.0f + 48.0f},
        {u"x", 10.0f, 1.0f, 10.0f, -4.0f + 12.0f},
        {u"A\n", 10.0f, 1.0f, 20.0f, 20.0f},
        {u"A\nx", 0.0f, 1.0f, 20.0f, 20.0f + 8.0f},
        {u"x A", 0.0f, 1.0f, 35.0f, 20.0f},
        {u"\x01x", 0.0f, 1.0f, 10.0f, 8.0f},
        {u"\n\n", 0.0f, 1.0f, 0.0f, 12.0f},
        // Left of 0 the width is still the glyphs' extent.
        {u"A", -100.0f, 1.0f, 20.0f, -4.0f + 24.0f},
        {u"", -10.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        SCOPED_TRACE(c.scale);
        rs_ptr<LTextLayer> text = layer();
        text->setPosition(c.x, 5.0f);
        text->setScale(c.scale, c.scale);
        text->setText(c.text);
        text->rebuild();
        EXPECT_FLOAT_EQ(text->textWidth, c.width);
        EXPECT_FLOAT_EQ(text->textHeight, c.height);
    }
}

TEST_F(LTextLayerTest, ACustomGlyphWinsOverTheFontsOwn)
{
    RFont& font = *m_fonts->font2;
    const rs_ptr<RTexture> picture = new RTexture();
    ASSERT_TRUE(font.initCustomGlyphs());
    ASSERT_TRUE(font.appendCustomGlyph(u'A', RFontCustomGlyph{picture, 2, 3, 7, 9}));
    rs_ptr<LTextLayer> text = layer();
    text->setText(u"AA");
    text->rebuild();
    ASSERT_EQ(text->glyphSprites().size(), 2u);
    const RSprite& first = *text->glyphSprites()[0];
    EXPECT_EQ(first.texture, picture);
    EXPECT_EQ(std::vector<float>(first.sourceRect, first.sourceRect + 4), (std::vector<float>{2, 3, 7, 9}));
    // The custom glyph's width is the advance, not the font's 20.
    EXPECT_FLOAT_EQ(text->glyphSprites()[1]->position[0] - first.position[0], 7.0f);
    EXPECT_FLOAT_EQ(text->textWidth, 14.0f);
    font.clearCustomGlyphs();
}

TEST_F(LTextLayerTest, FontTwoLowersDescendersByLanguage)
{
    struct Case {
        uint16_t fontId;
        int32_t language;
        float shift;  // of "y" below "x", at scale 2
    };
    const Case cases[] = {{2, 1, 12.0f}, {2, 4, 12.0f}, {2, 0, 4.0f}, {2, 2, 6.0f}, {2, 3, 0.0f}, {3, 1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.fontId << " language " << c.language);
        m_language.language = c.language;
        rs_ptr<LTextLayer> text = layer(c.fontId);
        text->setScale(2.0f, 2.0f);
        text->setText(u"xy");
        text->rebuild();
        ASSERT_EQ(text->glyphSprites().size(), 2u);
        EXPECT_FLOAT_EQ(text->glyphSprites()[1]->position[1] - text->glyphSprites()[0]->position[1], c.shift);
    }
}

TEST_F(LTextLayerTest, WrapComesBeforeTheGlyphThatWouldPassTheWidth)
{
    rs_ptr<LTextLayer> text = layer(3);
    text->defaultWrapWidth = 45.0f;
    text->setText(u"AAA");
    text->rebuild();
    ASSERT_EQ(text->glyphSprites().size(), 3u);
    EXPECT_EQ(text->glyphSprites()[1]->position[0], 20.0f);
    EXPECT_EQ(text->glyphSprites()[2]->position[0], 0.0f);
    EXPECT_EQ(text->glyphSprites()[2]->position[1], 20.0f);
    EXPECT_FLOAT_EQ(text->textHeight, 40.0f);

    // Ending exactly at the width is no wrap; spaces never wrap.
    text->setText(u"A A          ");
    text->rebuild();
    EXPECT_EQ(text->glyphSprites()[1]->position[0], 25.0f);
    EXPECT_EQ(text->glyphSprites()[1]->position[1], 0.0f);
    EXPECT_FLOAT_EQ(text->textHeight, 20.0f);

    // A line's own wrap width and indent take the place of the default.
    text->getLineSettings(1)->indent = 7.0f;
    text->getLineSettings(0)->wrapWidth = 100.0f;
    text->setText(u"AAA\nAAA");
    text->rebuild();
    ASSERT_EQ(text->glyphSprites().size(), 6u);
    EXPECT_EQ(text->glyphSprites()[2]->position[0], 40.0f);
    EXPECT_EQ(text->glyphSprites()[3]->position[0], 7.0f);
    EXPECT_EQ(text->glyphSprites()[4]->position[0], 0.0f);
}

TEST_F(LTextLayerTest, ShadowBackgroundAndVisibility)
{
    rs_ptr<LTextLayer> text = layer(3);
    text->setPosition(10.0f, 20.0f);
    text->setText(u"AB");
    text->shadowColor = {0.0f, 0.0f, 0.0f, 0.0f};
    text->rebuild();
    EXPECT_EQ(text->glyphSprites().size(), 2u);

    text->shadowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    text->dirty = true;
    text->rebuild();
    ASSERT_EQ(text->glyphSprites().size(), 4u);
    for (size_t i = 0; i < 4; i += 2) {
        const RSprite& shadow = *text->glyphSprites()[i];
        const RSprite& glyph = *text->glyphSprites()[i + 1];
        EXPECT_EQ(shadow.position[0], glyph.position[0] + 1.0f);
        EXPECT_EQ(shadow.position[1], glyph.position[1] + 1.0f);
        EXPECT_EQ(shadow.colorMul.w, 1.0f);
    }

    text->backgroundEnabled = true;
    text->backgroundColor = {0.5f, 0.25f, 0.0f, 1.0f};
    text->dirty = true;
    text->rebuild();
    ASSERT_EQ(text->glyphSprites().size(), 5u);
    const RSprite& box = *text->glyphSprites()[0];
    EXPECT_EQ(box.sourceRect[2], text->textWidth);
    EXPECT_EQ(box.sourceRect[3], text->textHeight);
    EXPECT_EQ(box.colorBright.y, 0.25f);
    text->backgroundWidth = 200;
    text->setText(u"ABABAB");
    text->rebuild();
    EXPECT_EQ(text->glyphSprites()[0]->sourceRect[2], 200.0f);

    // A hidden layer keeps only its background.
    text->setVisible(false);
    text->rebuild();
    EXPECT_EQ(text->glyphSprites().size(), 1u);
    text->backgroundEnabled = false;
    text->dirty = true;
    text->rebuild();
    EXPECT_TRUE(text->glyphSprites().empty());
}

TEST_F(LTextLayerTest, LineSettingsAreBounded)
{
    rs_ptr<LTextLayer> text = layer();
    EXPECT_EQ(text->getLineSettings(-1), nullptr);
    EXPECT_EQ(text->getLineSettings(LTextLayer::kMaxLines), nullptr);
    EXPECT_EQ(text->getLineSettings(2'000'000'000), nullptr);
    ASSERT_NE(text->getLineSettings(LTextLayer::kMaxLines - 1), nullptr);
    EXPECT_EQ(text->getLineSettings(3)->wrapWidth, -1.0f);
    EXPECT_EQ(text->getLineSettings(3)->indent, 0.0f);
    // A text of more lines still lays out.
    text->setText(std::u16string(LTextLayer::kMaxLines + 10, u'\n') + u"A");
    text->rebuild();
    EXPECT_EQ(text->glyphSprites().size(), 1u);
}

TEST_F(LTextLayerTest, UnknownFontNeverLaysOut)
{
    rs_ptr<LTextLayer> text = layer(9);
    EXPECT_FALSE(text->font());
    EXPECT_EQ(text->spaceWidth(), 0);
    text->setText(u"A");
    text->rebuild();
    EXPECT_TRUE(text->dirty);
    EXPECT_TRUE(text->glyphSprites().empty());
}

} // namespace
