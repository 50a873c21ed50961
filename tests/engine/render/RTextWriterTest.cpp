#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/render/RFont.h"
#include "engine/render/RTextWriter.h"
#include "engine/render/Rfnt1FontData.h"
#include "engine/scene/RSprite.h"
#include "tests/engine/render/RenderTestBlocks.h"
#include "tests/engine/render/ScreensTest.h"
#include "tools/font/TinyFont.h"

namespace {

using qx::test::Gl2dScreens;
using qx::test::blockOf;
using qx::tools::Rfnt1Writer;
using qx::tools::Rfnt2Writer;
using qx::tools::TinyFont;

class RTextWriterTest : public qx::test::ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        font = new RFont();
        ASSERT_TRUE(font->load(1, blockOf(Rfnt2Writer::write(TinyFont::rfnt2()))));
        ASSERT_TRUE(font->fontData()->isValid());
        writer.init(sprites.data(), static_cast<int32_t>(sprites.size()), font);
    }
    void TearDown() override
    {
        writer.releaseSprites();
        font = nullptr;
        ScreensTest::TearDown();
    }

    float advanceOf(char16_t c) { return font->fontData()->getGlyphAdvance(font->getGlyphIndex(c)); }
    float lineHeight() { return font->fontData()->getCellHeight(); }

    rs_ptr<RFont> font;
    std::vector<rs_ptr<RSprite>> sprites = std::vector<rs_ptr<RSprite>>(4);
    RTextWriter writer;
};

} // namespace

TEST_F(RTextWriterTest, GlyphSpritesTakeTheGlyphOfTheFont)
{
    RFontData& data = *font->fontData();
    const int32_t index = font->getGlyphIndex(u'C');
    RPointT<float> offset{-1.0f, -1.0f};
    const rs_ptr<RSprite> sprite =
        font->createGlyphSprite(u'C', 0, 10.0f, 20.0f, 4.0f, {1, 1, 1, 1}, 5, 3, 7, &offset);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, data.getGlyphTexture(index));
    EXPECT_EQ(sprite->screen, screens->main.get());
    EXPECT_EQ(sprite->objectId, 5);
    EXPECT_FLOAT_EQ(sprite->sourceRect[0], data.getGlyphPos(index).x);
    EXPECT_FLOAT_EQ(sprite->sourceRect[1], data.getGlyphPos(index).y);
    EXPECT_FLOAT_EQ(sprite->sourceRect[2], data.getGlyphCellSize(index).x);
    EXPECT_FLOAT_EQ(sprite->sourceRect[3], data.getGlyphCellSize(index).y);
    EXPECT_FLOAT_EQ(offset.x, data.getGlyphOffset(index).x);
    EXPECT_FLOAT_EQ(offset.y, data.getGlyphOffset(index).y);
    EXPECT_FLOAT_EQ(sprite->position[0], 10.0f);
    EXPECT_FLOAT_EQ(sprite->position[1], 20.0f);
    EXPECT_FALSE(sprite->isHidden());

    EXPECT_FALSE(font->createGlyphSprite(u'C', 9, 0, 0, 0, {1, 1, 1, 1}, 0, 0, 0, nullptr));
    EXPECT_FALSE(font->createGlyphSprite(u'a', 0, 0, 0, 0, {1, 1, 1, 1}, 0, 0, 0, nullptr));

    // An existing sprite gets only texture and rectangle.
    const int32_t other = font->getGlyphIndex(u'K');
    EXPECT_TRUE(font->setupGlyphSpriteAt(*sprite, u'K', &offset));
    EXPECT_FLOAT_EQ(sprite->sourceRect[0], data.getGlyphPos(other).x);
    EXPECT_FLOAT_EQ(sprite->sourceRect[1], data.getGlyphPos(other).y);
    EXPECT_FLOAT_EQ(sprite->position[0], 10.0f);
    EXPECT_FALSE(font->setupGlyphSprite(*sprite, u'a', &offset, true));
}

TEST_F(RTextWriterTest, ACustomGlyphWinsOverTheFontsOwn)
{
    const rs_ptr<RTexture> picture = Gl2dScreens::makeSolid(32, 32, 0xFF0000FF);
    ASSERT_TRUE(font->initCustomGlyphs());
    ASSERT_TRUE(font->appendCustomGlyph(u'C', RFontCustomGlyph{picture, 4, 8, 12, 16}));
    font->setCustomGlyphOffset({1.5f, -2.0f});
    RPointT<float> offset;
    const rs_ptr<RSprite> sprite = font->createGlyphSprite(u'C', 0, 0, 0, 0, {1, 1, 1, 1}, 1, 0, 0, &offset);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, picture);
    EXPECT_EQ(std::vector<float>(sprite->sourceRect, sprite->sourceRect + 4), (std::vector<float>{4, 8, 12, 16}));
    EXPECT_EQ(offset, RPointT<float>(1.5f, -2.0f));

    // Without custom glyphs allowed the font's own comes back.
    const int32_t index = font->getGlyphIndex(u'C');
    ASSERT_TRUE(font->setupGlyphSprite(*sprite, u'C', &offset, false));
    EXPECT_EQ(sprite->texture, font->fontData()->getGlyphTexture(index));
    EXPECT_FLOAT_EQ(sprite->sourceRect[0], font->fontData()->getGlyphPos(index).x);
    font->clearCustomGlyphs();
}

TEST_F(RTextWriterTest, PenBreaksAndOverflow)
{
    // A glyph that ends exactly at the wrap width breaks after itself.
    writer.wrapWidth = 800;
    writer.penX = 800.0f - advanceOf(u'A');
    ASSERT_TRUE(writer.putChar(u'A'));
    EXPECT_TRUE(writer.lineFed);
    EXPECT_FLOAT_EQ(writer.penX, 0.0f);
    EXPECT_FLOAT_EQ(writer.penY, lineHeight());

    // A line feed on the last line of the box keeps the pen there.
    writer.clear();
    writer.boxHeight = 128;
    writer.penY = 128.0f - lineHeight();
    EXPECT_FALSE(writer.putChar(10));
    EXPECT_TRUE(writer.lineFed);
    EXPECT_TRUE(writer.overflow);
    EXPECT_FLOAT_EQ(writer.penY, 128.0f - lineHeight());
    // The flags last one character.
    writer.putChar(u'B');
    EXPECT_FALSE(writer.overflow);

    // Control characters other than the line feed use nothing.
    writer.clear();
    for (uint16_t c = 1; c <= 31; ++c)
        if (c != 10) {
            EXPECT_FALSE(writer.putChar(c));
        }
    EXPECT_EQ(writer.count, 0);
    EXPECT_FLOAT_EQ(writer.penX, 0.0f);
    EXPECT_FLOAT_EQ(writer.penY, 0.0f);
}

TEST_F(RTextWriterTest, SlotsSpritesAndColour)
{
    writer.setColor(0x80FF0000u);
    EXPECT_FLOAT_EQ(writer.colour.x, 0.0f);
    EXPECT_FLOAT_EQ(writer.colour.y, 0.0f);
    EXPECT_FLOAT_EQ(writer.colour.z, 1.0f);
    EXPECT_FLOAT_EQ(writer.colour.w, 128.0f / 255.0f);

    // "AB", clear, "C": both earlier sprites are gone, so "C" is new.
    const rs_ptr<RSprite> a = writer.putChar(u'A');
    ASSERT_TRUE(a);
    EXPECT_TRUE(writer.putChar(u'B'));
    writer.clear();
    EXPECT_FALSE(sprites[0]);
    EXPECT_FALSE(sprites[1]);
    const rs_ptr<RSprite> c = writer.putChar(u'C');
    ASSERT_TRUE(c);
    EXPECT_NE(c.get(), a.get());

    // A character without a glyph takes a slot and advances by the cell width.
    writer.clear();
    EXPECT_FALSE(writer.putChar(u'a'));
    EXPECT_EQ(writer.count, 1);
    EXPECT_FLOAT_EQ(writer.penX, font->fontData()->getCellWidth());

    // A full array returns null and moves nothing.
    writer.clear();
    for (char16_t ch : std::u16string(u"WXYZ"))
        ASSERT_TRUE(writer.putChar(ch));
    const float x = writer.penX;
    EXPECT_FALSE(writer.putChar(u'Q'));
    EXPECT_EQ(writer.count, 4);
    EXPECT_FLOAT_EQ(writer.penX, x);
}

TEST_F(RTextWriterTest, AnArrayHandedOverWithSpritesReusesThem)
{
    std::vector<rs_ptr<RSprite>> filled(2);
    filled[0] = new RSprite(1);
    const RSprite* given = filled[0].get();
    writer.layer = 6;
    writer.init(filled.data(), 2, font);
    RPointT<float> offset;
    font->setupGlyphSprite(*filled[0], u'D', &offset, false);
    const rs_ptr<RSprite> placed = writer.putChar(u'D');
    ASSERT_EQ(placed.get(), given);
    EXPECT_EQ(placed->screen, screens->main.get());
    EXPECT_EQ(placed->objectId, 6);
    EXPECT_FALSE(placed->isHidden());
    EXPECT_FLOAT_EQ(placed->position[1], offset.y);
    writer.releaseSprites();
    EXPECT_FALSE(filled[0]);
}

TEST_F(RTextWriterTest, AnFdCharacterWithoutAGlyphAdvancesByZero)
{
    Rfnt1Writer::Font fd = TinyFont::rfnt1();
    fd.flags = 0;
    const rs_ptr<RTexture> texture(new RTexture());
    font->setFontData(std::make_unique<qx::fmt_rfnt1::FontData>(blockOf(Rfnt1Writer::write(fd)), texture));
    ASSERT_TRUE(font->fontData()->isValid());
    EXPECT_FALSE(writer.putChar(u'a'));
    EXPECT_EQ(writer.count, 1);
    EXPECT_FLOAT_EQ(writer.penX, 0.0f);
}

TEST_F(RTextWriterTest, AReusedSlotWithoutAGlyphStillMovesToThePen)
{
    Rfnt1Writer::Font fd;
    fd.cellWidth = fd.cellHeight = 8;
    fd.glyphs = {{u'A', 22}, {u'B', 7}};
    const rs_ptr<RTexture> texture(new RTexture());
    font->setFontData(std::make_unique<qx::fmt_rfnt1::FontData>(blockOf(Rfnt1Writer::write(fd)), texture));
    ASSERT_TRUE(font->fontData()->isValid());
    std::vector<rs_ptr<RSprite>> filled(32);
    filled[0] = new RSprite(1);
    filled[1] = new RSprite(1);
    filled[1]->setPosition(300.0f, 200.0f, 9.0f);
    filled[1]->setVisible(false);
    filled[1]->setColor(1.0f, 0.0f, 0.0f, 1.0f);
    writer.init(filled.data(), 32, font);
    writer.setColor(0x800000FFu);
    writer.putChar(u'A');
    writer.putChar(u'C');
    writer.putChar(u'B');
    const RSprite& slot = *filled[1];
    EXPECT_FLOAT_EQ(slot.position[0], 22.0f);
    EXPECT_FLOAT_EQ(slot.position[1], 0.0f);
    EXPECT_FALSE(slot.isHidden());
    EXPECT_EQ(slot.colorMul, writer.colour);
    writer.releaseSprites();
}
