/*
 * Writes small fonts to bytes in memory, reads them back through the two FontData classes and
 * checks glyph indices, metrics, textures and validity. A test starts from metricsFont() or a
 * TinyFont font, may change a field or patch the bytes, and passes the serialised result on
 * through blockOf. The rfnt2 data bring their own texture pages, while the rfnt1 data are handed a
 * texture, or null, by the caller. Most expected numbers are worked out by hand from the fields of
 * the starting font, so changing that font means changing them too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RByteWriter.h"
#include "engine/render/RFont.h"
#include "engine/render/Rfnt1FontData.h"
#include "engine/render/Rfnt2FontData.h"
#include "engine/scene/RSprite.h"
#include "tests/engine/render/RenderTestBlocks.h"
#include "tests/support/GlTestContext.h"
#include "tools/font/TinyFont.h"
#include "tools/image/RtexWriter.h"
#include "tools/rson/RRsonWriter.h"

namespace {

using qx::test::blockOf;
using qx::tools::Rfnt1Writer;
using qx::tools::Rfnt2Writer;
using qx::tools::TinyFont;

// An 8-bit alpha RTEX page of the given size.
std::vector<uint8_t> page(uint16_t width, uint16_t height)
{
    qx::tools::RtexWriter::Options options;
    options.width = width;
    options.height = height;
    options.format = 60;
    // A pixel takes one byte, so the pitch equals the width; the cast limits usable widths to
    // 32767.
    options.pitch = static_cast<int16_t>(width);
    // Widening to size_t first keeps the product out of int, which 65535 x 65535 would overflow.
    const std::vector<uint8_t> pixels(size_t{width} * height, 0xFF);
    return qx::tools::RtexWriter::write(options, pixels.data(), pixels.size());
}

// Cells 16 x 20 with paddings 2 and 4 and offsets (1, -2); 'A' at x 64 with
// advance 20 on page 0, 'B' on page 1.
Rfnt2Writer::Font metricsFont()
{
    Rfnt2Writer::Font font;
    font.charWidth = 16;
    font.charHeight = 20;
    font.offsetX = 1;
    font.offsetY = -2;
    font.paddingRight = 2;
    font.paddingBottom = 4;
    // In order: character, page, x, y, width, height, advance, then the glyph's own x and y
    // offsets.
    font.glyphs.push_back({u'A', 0, 64, 8, 12, 18, 20, 3, 5});
    font.glyphs.push_back({u'B', 1, 0, 0, 10, 16, 11, 0, 0});
    font.pages.push_back(page(128, 32));
    font.pages.push_back(page(32, 32));
    return font;
}

// Goes through the serialised form, so a test sees what the reader makes of the bytes and not the
// writer's structure.
qx::fmt_rfnt2::FontData rfnt2(const Rfnt2Writer::Font& font)
{
    return qx::fmt_rfnt2::FontData(blockOf(Rfnt2Writer::write(font)));
}

class RFontDataTest : public ::testing::Test {
protected:
    void SetUp() override { QX_REQUIRE_GL_CONTEXT(); }
};

// The checks are not fatal: both coordinates are reported, and the calling test goes on after a
// mismatch.
void expectPoint(RPointT<float> point, float x, float y)
{
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_FLOAT_EQ(point.y, y);
}

} // namespace

TEST_F(RFontDataTest, Rfnt2MetricsWithOffsetsAndPaddings)
{
    const qx::fmt_rfnt2::FontData data = rfnt2(metricsFont());
    ASSERT_TRUE(data.isValid());
    EXPECT_EQ(data.glyphCount(), 2);
    ASSERT_EQ(data.pageCount(), 2u);
    EXPECT_EQ(data.getGlyphIndex(u'A'), 0);
    EXPECT_EQ(data.getGlyphIndex(u'B'), 1);
    EXPECT_EQ(data.getGlyphIndex(u'C'), -1);
    expectPoint(data.getGlyphPos(0), 64, 8);
    expectPoint(data.getGlyphCellSize(0), 12, 18);
    // The glyph's offset plus the font's: 3 + 1 and 5 - 2.
    expectPoint(data.getGlyphOffset(0), 4, 3);
    // The paddings are added to the glyph's own numbers: advance 20 + 2, and below it height 18 +
    // 4.
    EXPECT_FLOAT_EQ(data.getGlyphAdvance(0), 22);
    EXPECT_FLOAT_EQ(data.getGlyphHeight(0), 22);
    expectPoint(data.getGlyphSize(0), 22, 22);
    // The cell takes the same paddings: 16 + 2 wide and 20 + 4 high.
    EXPECT_FLOAT_EQ(data.getCellWidth(), 18);
    EXPECT_FLOAT_EQ(data.getCellHeight(), 24);
    // No glyph: the cell's advance and height, no position.
    expectPoint(data.getGlyphPos(-1), 0, 0);
    expectPoint(data.getGlyphOffset(-1), 0, 0);
    expectPoint(data.getGlyphSize(-1), 18, 24);
    EXPECT_FALSE(data.getGlyphTexture(-1));

    ASSERT_TRUE(data.getTexture());
    EXPECT_NE(data.getTexture()->glName(), 0u);
    // The font's own texture is page 0, the page 'A' lies on.
    EXPECT_EQ(data.getGlyphTexture(0), data.getTexture());
    ASSERT_TRUE(data.getGlyphTexture(1));
    // Page 0 is 128 wide and page 1 is 32, so the width shows that 'B' got the right page.
    EXPECT_EQ(data.getGlyphTexture(1)->imageWidth(), 32);
}

TEST_F(RFontDataTest, Rfnt2PixelScaleAndFilterReachThePages)
{
    qx::fmt_rfnt2::FontData data = rfnt2(metricsFont());
    // The scale divides: position (64, 8) becomes (32, 4), and the cell height 20 + 4 becomes 12.
    data.setPixelScale(2, 2);
    expectPoint(data.getGlyphPos(0), 32, 4);
    // 20 and the padding 2, halved.
    EXPECT_FLOAT_EQ(data.getGlyphAdvance(0), 11);
    EXPECT_FLOAT_EQ(data.getCellHeight(), 12);
    // 'A' is on page 0 and 'B' on page 1, so the two glyphs reach both pages.
    for (const int32_t index : {0, 1}) {
        const rs_ptr<RTexture> texture = data.getGlyphTexture(index);
        ASSERT_TRUE(texture);
        EXPECT_FLOAT_EQ(texture->scaleX(), 2);
        EXPECT_FLOAT_EQ(texture->scaledImageWidth(), texture->imageWidth() / 2.0f);
        EXPECT_EQ(texture->filter(), RTEXTURE_FILTER_LINEAR);
    }
    data.setTextureFilter(RTEXTURE_FILTER_NEAREST);
    EXPECT_EQ(data.getGlyphTexture(0)->filter(), RTEXTURE_FILTER_NEAREST);
    EXPECT_EQ(data.getGlyphTexture(1)->filter(), RTEXTURE_FILTER_NEAREST);
}

TEST_F(RFontDataTest, Rfnt2DocumentChecks)
{
    struct Case {
        const char* name;
        std::u16string fileType;
        int32_t version;
        bool valid;
    };
    // Versions from 0 to 100 at the ends tested here are accepted and 101 is refused; the file
    // type must match as well.
    const Case cases[] = {
        {"version 100", u"qxlib/rfnt2", 100, true},
        {"version 0", u"qxlib/rfnt2", 0, true},
        {"version 101", u"qxlib/rfnt2", 101, false},
        {"other file type", u"qxlib/rfnt1", 100, false},
    };
    for (const Case& c : cases) {
        Rfnt2Writer::Font font = metricsFont();
        font.fileType = c.fileType;
        font.version = c.version;
        const qx::fmt_rfnt2::FontData data = rfnt2(font);
        EXPECT_EQ(data.isValid(), c.valid) << c.name;
        // Data that are not valid must still answer calls: no glyph is found and no page is
        // listed.
        EXPECT_EQ(data.getGlyphIndex(u'A'), c.valid ? 0 : -1) << c.name;
        EXPECT_EQ(data.pageCount(), c.valid ? 2u : 0u) << c.name;
    }
}

TEST_F(RFontDataTest, Rfnt2IndicesOutsideTheGlyphsAreNoGlyph)
{
    struct Case {
        char16_t character;
        RJsonValue value;
        int32_t index;
    };
    // metricsFont has glyphs 0 and 1, so 2 is the first index past the end. The text "1" and the
    // float 1.0 are refused although they look like 1; the integer 1 for 'H' shows that an added
    // entry does work.
    const Case cases[] = {
        {u'C', RJsonValue(-5), -1},    {u'D', RJsonValue(1000), -1}, {u'E', RJsonValue(2), -1},
        {u'F', RJsonValue(u"1"), -1},  {u'G', RJsonValue(1.0f), -1}, {u'H', RJsonValue(1), 1},
    };
    const Rfnt2Writer::Font font = metricsFont();
    RJsonValue document = Rfnt2Writer::document(font);
    RJsonValue charToIndex = document.get(u"charToIndex");
    for (const Case& c : cases)
        charToIndex.set(std::u16string(1, c.character), c.value);
    document.set(u"charToIndex", charToIndex);
    // Rfnt2Writer::write takes a Font, which cannot carry these odd JSON values, so the package is
    // put together here from the edited document and the pages under their usual names.
    RMemfsWriter package;
    package.add(u"/fontdata.rson", RRsonWriter::write(document));
    for (size_t i = 0; i < font.pages.size(); ++i)
        package.add(u"/" + Rfnt2Writer::pageName(static_cast<int32_t>(i)), font.pages[i]);
    const rs_ptr<RFont> drawn(new RFont());
    ASSERT_TRUE(drawn->load(1, blockOf(package.write(RMemfsWriter::Options()).document)));
    ASSERT_TRUE(drawn->fontData()->isValid());
    for (const Case& c : cases) {
        EXPECT_EQ(drawn->getGlyphIndex(c.character), c.index) << char(c.character);
        RSprite sprite(1);
        // Drawing must agree with the look-up: the sprite is set up just when the index is not
        // negative.
        EXPECT_EQ(drawn->setupGlyphSprite(sprite, c.character, nullptr, false), c.index >= 0) << char(c.character);
    }
}

TEST_F(RFontDataTest, Rfnt2PagesThatAreMissingOrBrokenStayEmpty)
{
    Rfnt2Writer::Font font = metricsFont();
    // Page 1 is missing; page 2 does not decode.
    font.pages[1].clear();
    font.pages.push_back({'R', 'T', 'E', 'X', 1, 2, 3});
    font.glyphs.push_back({u'C', 2, 0, 0, 8, 8, 8, 0, 0});
    font.glyphs.push_back({u'D', 7, 0, 0, 8, 8, 8, 0, 0});
    const qx::fmt_rfnt2::FontData data = rfnt2(font);
    ASSERT_TRUE(data.isValid());
    // A page that fails to load keeps its place in the list, so the page numbers stored in the
    // glyphs still point at the right entries, and the font as a whole stays valid.
    ASSERT_EQ(data.pageCount(), 3u);
    EXPECT_TRUE(data.getGlyphTexture(0));
    EXPECT_FALSE(data.getGlyphTexture(1));
    EXPECT_FALSE(data.getGlyphTexture(2));
    // A page index past the list.
    EXPECT_FALSE(data.getGlyphTexture(3));
}

TEST_F(RFontDataTest, Rfnt2TextureCountIsBoundByThePackage)
{
    Rfnt2Writer::Font font = metricsFont();
    // The count comes from the document, so a huge value must not decide how many pages are
    // allocated.
    font.textureCount = 0x7FFFFFFF;
    const qx::fmt_rfnt2::FontData huge = rfnt2(font);
    ASSERT_TRUE(huge.isValid());
    // The document and two pages: three entries.
    EXPECT_EQ(huge.pageCount(), 3u);
    EXPECT_TRUE(huge.getGlyphTexture(1));
    font.textureCount = -5;
    // A negative count gives an empty list.
    EXPECT_EQ(rfnt2(font).pageCount(), 0u);
}

TEST_F(RFontDataTest, Rfnt2TruncatedPackagesAreNotValid)
{
    const std::vector<uint8_t> whole = Rfnt2Writer::write(TinyFont::rfnt2());
    // Cuts at nothing, inside the first bytes, in the middle and just before the last byte; even
    // one lost byte makes the package invalid.
    for (const size_t size : {size_t{0}, size_t{3}, size_t{16}, whole.size() / 2, whole.size() - 1}) {
        const qx::fmt_rfnt2::FontData data(blockOf(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(size))));
        EXPECT_FALSE(data.isValid()) << size;
        EXPECT_EQ(data.getGlyphIndex(u'A'), -1);
        EXPECT_FALSE(data.getTexture());
    }
    EXPECT_FALSE(qx::fmt_rfnt2::FontData(nullptr).isValid());
}

TEST_F(RFontDataTest, FdSearchPositionsAndAdvances)
{
    // This format has no pages of its own: the same texture object serves the whole font, and the
    // test keeps a reference to watch what the data do to it.
    const rs_ptr<RTexture> texture(new RTexture());
    qx::fmt_rfnt1::FontData data(blockOf(Rfnt1Writer::write(TinyFont::rfnt1())), texture);
    ASSERT_TRUE(data.isValid());
    const std::u16string chars = TinyFont::characters();
    for (size_t i = 0; i < chars.size(); ++i)
        EXPECT_EQ(data.getGlyphIndex(chars[i]), static_cast<int32_t>(i));
    // The list includes both ends of the 16-bit range, 0 and 0xFFFF.
    for (const char16_t missing : {u'\0', u'!', u'a', u'\uFFFF'})
        EXPECT_EQ(data.getGlyphIndex(missing), -1);
    // Eight cells a column.
    expectPoint(data.getGlyphPos(0), 0, 0);
    // Cells are 8 x 8 and run down the columns. Index 9 is column 1, row 1, hence (8, 8); index 23
    // is column 2, row 7, hence (16, 56).
    expectPoint(data.getGlyphPos(9), 8, 8);
    expectPoint(data.getGlyphPos(23), 16, 56);
    expectPoint(data.getGlyphCellSize(5), 8, 8);
    expectPoint(data.getGlyphOffset(5), 0, 0);
    EXPECT_FLOAT_EQ(data.getGlyphAdvance(0), 6);
    EXPECT_FLOAT_EQ(data.getGlyphAdvance(1), 7);
    // Advances repeat as 6, 7, 8 with the index modulo 3. One index further is past the table and
    // gives 0, as -1 does.
    EXPECT_FLOAT_EQ(data.getGlyphAdvance(static_cast<int32_t>(chars.size()) - 1), 6 + (chars.size() - 1) % 3);
    EXPECT_FLOAT_EQ(data.getGlyphAdvance(static_cast<int32_t>(chars.size())), 0);
    EXPECT_FLOAT_EQ(data.getGlyphAdvance(-1), 0);
    EXPECT_FLOAT_EQ(data.getGlyphHeight(3), 8);
    EXPECT_EQ(data.getTexture(), texture);
    EXPECT_EQ(data.getGlyphTexture(4), texture);

    data.setPixelScale(2, 4);
    // The two axes scale apart: x is 8 / 2 and y is 8 / 4. Advances follow x, so 7 becomes 3.5,
    // and heights follow y.
    expectPoint(data.getGlyphPos(9), 4, 2);
    EXPECT_FLOAT_EQ(data.getGlyphAdvance(1), 3.5f);
    EXPECT_FLOAT_EQ(data.getCellHeight(), 2);
    EXPECT_FLOAT_EQ(texture->scaleY(), 4);
    data.setTextureFilter(RTEXTURE_FILTER_NEAREST);
    EXPECT_EQ(texture->filter(), RTEXTURE_FILTER_NEAREST);
}

TEST_F(RFontDataTest, FdFixedAdvanceUsesTheCellWidth)
{
    Rfnt1Writer::Font font = TinyFont::rfnt1();
    font.flags = qx::fmt_rfnt1::FontData::kFixedAdvance;
    font.recordSize = 6;
    const qx::fmt_rfnt1::FontData data(blockOf(Rfnt1Writer::write(font)), nullptr);
    ASSERT_TRUE(data.isValid());
    // With the flag set the index plays no part: -1, the first index past the glyphs and 5000 all
    // give the cell width 8.
    for (const int32_t index : {-1, 0, 1, static_cast<int32_t>(font.glyphs.size()), 5000})
        EXPECT_FLOAT_EQ(data.getGlyphAdvance(index), 8) << index;
}

TEST_F(RFontDataTest, FdFilesWithRangesOutsideThemAreNotValid)
{
    const std::vector<uint8_t> good = Rfnt1Writer::write(TinyFont::rfnt1());
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        int width;
    };
    // A case overwrites one little-endian field of 1, 2 or 4 bytes, as its width says, and leaves
    // the rest intact. Values near the top of the range also test the arithmetic: in 32 bits,
    // 0xFFFFFFF0 + 0x20 would wrap to 0x10 and seem to lie inside the file.
    const Case cases[] = {
        {"not FD", 1, 'X', 1},
        {"no cells per column", 28, 0, 2},
        {"table past the end", 8, 0x7FFFFFFF, 4},
        {"table end past the end", 8, 60, 4},
        {"records past the end", 12, 0xFFFFFFF0u, 4},
        {"record size times count past the end", 22, 0xFFFF, 2},
        {"records too small for the advance", 22, 1, 2},
        {"count past the table", 20, 0xFFFF, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        RByteWriter patch;
        // The writer is filled with a fresh copy of the good bytes, so patches do not add up from
        // case to case.
        patch.buffer() = bytes;
        if (c.width == 1)
            patch.patchLE<uint8_t>(c.offset, static_cast<uint8_t>(c.value));
        else if (c.width == 2)
            patch.patchLE<uint16_t>(c.offset, static_cast<uint16_t>(c.value));
        else
            patch.patchLE<uint32_t>(c.offset, c.value);
        const qx::fmt_rfnt1::FontData data(blockOf(patch.buffer()), nullptr);
        EXPECT_FALSE(data.isValid()) << c.name;
        EXPECT_EQ(data.getGlyphIndex(u'A'), -1) << c.name;
        EXPECT_FLOAT_EQ(data.getGlyphAdvance(0), 0) << c.name;
    }
    // Losing just the last byte is enough to make the file invalid, since its ranges must fit
    // completely.
    for (const size_t size : {size_t{0}, size_t{2}, size_t{31}, good.size() - 1}) {
        const qx::fmt_rfnt1::FontData data(blockOf(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size))), nullptr);
        EXPECT_FALSE(data.isValid()) << size;
    }
    EXPECT_FALSE(qx::fmt_rfnt1::FontData(nullptr, nullptr).isValid());
}
