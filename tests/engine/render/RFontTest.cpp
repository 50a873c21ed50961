/*
 * Checks RFont as its callers use it: finding glyphs with a one-character cache and a fallback,
 * holding custom glyphs, linking itself into a global list and being loaded from files. The
 * fixture writes a debug font, a default font and its texture under a test root, and the tests
 * load, remove or replace these files. Fonts loaded by the different routes are told apart by
 * fontId: 0 for the default font, 1 for the debug font, 2 for resource fonts and -1 when nothing
 * is loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/fs/RFileMode.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/render/RFont.h"
#include "engine/render/Rfnt1FontData.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/GlTestContext.h"
#include "tools/font/TinyFont.h"

namespace {

using qx::tools::Rfnt1Writer;
using qx::tools::Rfnt2Writer;
using qx::tools::TinyFont;

// Built from a range and not from a C string, so zero bytes inside the data are kept.
std::string bytesOf(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Font data that answers 'A' and 'B' and counts its look-ups.
class CountingFontData : public qx::fmt_rfnt1::FontData {
public:
    // The base gets neither bytes nor texture, so it holds no glyphs itself; answers come from the
    // override below.
    explicit CountingFontData(int32_t& lookups) : FontData(nullptr, nullptr), m_lookups(lookups) {}
    int32_t getGlyphIndex(uint16_t character) const override
    {
        ++m_lookups;
        return character == u'A' ? 0 : character == u'B' ? 1 : -1;
    }

private:
    // A reference to the test's own counter, because the font owns this object and replaces it.
    // The count therefore runs on across two instances, and the counter must outlive both.
    int32_t& m_lookups;
};

class RFontTest : public FsTestRoot {
protected:
    // The base SetUp must run before put, which writes below its root. The paths are the ones
    // createDebugFont and createDefaultFont open, so they cannot be renamed here alone.
    void SetUp() override
    {
        QX_REQUIRE_GL_CONTEXT();
        FsTestRoot::SetUp();
        put("/spec_win/font/debug.font.memfs", bytesOf(Rfnt2Writer::write(TinyFont::rfnt2())));
        put("/spec_win/font/higago_b.rtex", bytesOf(TinyFont::rfnt1Texture()));
        put("/spec_win/font/higago_b.fnt", bytesOf(Rfnt1Writer::write(TinyFont::rfnt1())));
    }

    // In the TinyFont fonts a glyph's index is its place in characters(). A character that is not
    // listed gives npos, which the cast turns into -1.
    static int32_t indexOf(char16_t character)
    {
        return static_cast<int32_t>(TinyFont::characters().find(character));
    }
};

} // namespace

TEST_F(RFontTest, ARepeatedCharacterComesFromTheCache)
{
    int32_t lookups = 0;
    rs_ptr<RFont> font(new RFont());
    // A font without data answers -1, and that answer must not be remembered once data are set.
    EXPECT_EQ(font->getGlyphIndex(u'A'), -1);
    font->setFontData(std::make_unique<CountingFontData>(lookups));
    EXPECT_EQ(font->getGlyphIndex(u'A'), 0);
    EXPECT_EQ(font->getGlyphIndex(u'A'), 0);
    // The second 'A' came from the cache and did not reach the font data.
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(font->getGlyphIndex(u'B'), 1);
    EXPECT_EQ(font->getGlyphIndex(u'A'), 0);
    // The cache holds one character: 'B' was look-up two and pushed 'A' out, so the last 'A' was
    // look-up three.
    EXPECT_EQ(lookups, 3);
    // New data forget the old answer.
    font->setFontData(std::make_unique<CountingFontData>(lookups));
    EXPECT_EQ(font->getGlyphIndex(u'A'), 0);
    EXPECT_EQ(lookups, 4);
}

TEST_F(RFontTest, FdFontsFallBackToTheSquare)
{
    const rs_ptr<RTexture> texture = RResourceUtil::loadTexture(u"/spec_win/", u"/spec_win/font/higago_b.rtex");
    ASSERT_TRUE(texture);
    rs_ptr<RFont> font(new RFont());
    ASSERT_TRUE(font->loadFnt(texture, u"/spec_win/font/higago_b.fnt", RFileMode::kLoader));
    EXPECT_EQ(font->fontId(), 0);
    EXPECT_EQ(font->spriteFlagValue(), 1);
    EXPECT_TRUE(font->fallbackEnabled());
    EXPECT_EQ(font->fallbackCharacter(), 0x25A0);
    // loadFnt changes the texture it is given: the filter is now nearest, and the texture is
    // marked dirty.
    EXPECT_EQ(texture->filter(), RTEXTURE_FILTER_NEAREST);
    EXPECT_TRUE(texture->isDirty());
    EXPECT_EQ(font->getGlyphIndex(u'Q'), indexOf(u'Q'));
    // The font has no 'q', so the answer is the square's index. It is asked twice because the
    // second answer comes by way of the cache and must be the fallback too, not -1.
    EXPECT_EQ(font->getGlyphIndex(u'q'), indexOf(u'\u25A0'));
    EXPECT_EQ(font->getGlyphIndex(u'q'), indexOf(u'\u25A0'));

    // Without the square the answer is -1, and asked again still -1.
    Rfnt1Writer::Font noSquare = TinyFont::rfnt1();
    // The square is the last glyph, so dropping it leaves the other indices as they were; 'Z' is
    // checked for that below.
    noSquare.glyphs.pop_back();
    put("/spec_win/font/no_square.fnt", bytesOf(Rfnt1Writer::write(noSquare)));
    // The same font is loaded again on purpose: the square's index remembered for 'q' must go with
    // the old data.
    ASSERT_TRUE(font->loadFnt(texture, u"/spec_win/font/no_square.fnt", RFileMode::kLoader));
    EXPECT_EQ(font->getGlyphIndex(u'q'), -1);
    EXPECT_EQ(font->getGlyphIndex(u'q'), -1);
    EXPECT_EQ(font->getGlyphIndex(u'\u25A0'), -1);
    EXPECT_EQ(font->getGlyphIndex(u'Z'), indexOf(u'Z'));

    // A file that is missing or not valid leaves no font data.
    put("/spec_win/font/broken.fnt", "FD but nothing else");
    // The font still holds good data when the first path is tried, so a failed load has to take
    // the old data, the id and the fallback away and not leave them in place.
    for (const char16_t* path : {u"/spec_win/font/broken.fnt", u"/spec_win/font/missing.fnt"}) {
        EXPECT_FALSE(font->loadFnt(texture, path, RFileMode::kLoader));
        EXPECT_EQ(font->fontData(), nullptr);
        EXPECT_EQ(font->fontId(), -1);
        EXPECT_FALSE(font->fallbackEnabled());
        EXPECT_EQ(font->getGlyphIndex(u'A'), -1);
    }
}

TEST_F(RFontTest, CustomGlyphsHoldUpTo128)
{
    rs_ptr<RFont> font(new RFont());
    RFontCustomGlyph glyph;
    glyph.texture = rs_ptr<RTexture>(new RTexture());
    glyph.x = 16;
    glyph.y = 32;
    glyph.width = 24;
    glyph.height = 20;
    // Before initCustomGlyphs the capacity is 0, so there is no room for a glyph.
    EXPECT_FALSE(font->appendCustomGlyph(u'\u24B6', glyph));
    ASSERT_TRUE(font->initCustomGlyphs());
    EXPECT_EQ(font->customGlyphCapacity(), 128);
    // A custom glyph is found also for a character the font has.
    ASSERT_TRUE(font->appendCustomGlyph(u'\u24B6', glyph));
    ASSERT_TRUE(font->appendCustomGlyph(u'A', RFontCustomGlyph{glyph.texture, 1, 2, 3, 4}));
    const RFontCustomGlyph* circled = font->findCustomGlyph(u'\u24B6');
    ASSERT_NE(circled, nullptr);
    EXPECT_EQ(circled->texture, glyph.texture);
    EXPECT_EQ(circled->x, 16);
    EXPECT_EQ(circled->height, 20);
    ASSERT_NE(font->findCustomGlyph(u'A'), nullptr);
    EXPECT_EQ(font->findCustomGlyph(u'A')->width, 3);
    EXPECT_EQ(font->findCustomGlyph(u'B'), nullptr);
    font->setCustomGlyphOffset({1.5f, -2.0f});
    EXPECT_EQ(font->customGlyphOffset(), RPointT<float>(1.5f, -2.0f));

    // Two glyphs are in already, so this adds 126, from 0xE000 to 0xE000 + 125; the next one, 'Z',
    // is refused and leaves no trace.
    for (uint16_t code = 0xE000; font->customGlyphCount() < 128; ++code)
        ASSERT_TRUE(font->appendCustomGlyph(code, glyph));
    EXPECT_FALSE(font->appendCustomGlyph(u'Z', glyph));
    EXPECT_EQ(font->findCustomGlyph(u'Z'), nullptr);
    EXPECT_NE(font->findCustomGlyph(0xE000 + 125), nullptr);

    font->clearCustomGlyphs();
    EXPECT_EQ(font->customGlyphCapacity(), 0);
    EXPECT_EQ(font->customGlyphCount(), 0);
    EXPECT_EQ(font->findCustomGlyph(u'A'), nullptr);
    // Clearing gives up the capacity as well, so initCustomGlyphs would have to run again before
    // another append.
    EXPECT_FALSE(font->appendCustomGlyph(u'A', glyph));
}

TEST_F(RFontTest, FontsJoinTheListNewestFirstAndLeaveIt)
{
    rs_ptr<RFont> first(new RFont());
    rs_ptr<RFont> second(new RFont());
    rs_ptr<RFont> third(new RFont());
    // A constructor puts its font at the head. What follows first is not asked, so older fonts
    // still alive would not disturb the test.
    EXPECT_EQ(RFont::head(), third.get());
    EXPECT_EQ(third->next(), second.get());
    EXPECT_EQ(second->next(), first.get());
    EXPECT_EQ(third->fontId(), -1);
    // Dropping the last reference destroys the font, which must link its neighbours together;
    // removing the head, below, must move the head on.
    second.reset();
    EXPECT_EQ(third->next(), first.get());
    third.reset();
    EXPECT_EQ(RFont::head(), first.get());
}

TEST_F(RFontTest, TheCreateFunctionsLoadTheirFiles)
{
    const rs_ptr<RFont> debug = RFont::createDebugFont();
    ASSERT_TRUE(debug);
    EXPECT_EQ(debug->fontId(), 1);
    ASSERT_TRUE(debug->fontData() && debug->fontData()->isValid());
    EXPECT_EQ(debug->getGlyphIndex(u'A'), indexOf(u'A'));
    EXPECT_EQ(debug->spriteFlagValue(), 0);
    ASSERT_TRUE(debug->fontData()->getTexture());
    EXPECT_NE(debug->fontData()->getTexture()->glName(), 0u);

    const rs_ptr<RFont> standard = RFont::createDefaultFont();
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->fontId(), 0);
    EXPECT_EQ(standard->getGlyphIndex(u'7'), indexOf(u'7'));
    ASSERT_TRUE(standard->fontData()->getTexture());
    EXPECT_EQ(standard->fontData()->getTexture()->imageWidth(), TinyFont::kPageSize);

    // Loading by hand would return a font without data, but the create functions return null when
    // a file they need is gone.
    std::filesystem::remove(root() / "spec_win/font/debug.font.memfs");
    EXPECT_FALSE(RFont::createDebugFont());
    std::filesystem::remove(root() / "spec_win/font/higago_b.fnt");
    EXPECT_FALSE(RFont::createDefaultFont());
    // The .fnt file is put back first, so the failure that follows is due to the missing texture
    // alone.
    put("/spec_win/font/higago_b.fnt", bytesOf(Rfnt1Writer::write(TinyFont::rfnt1())));
    std::filesystem::remove(root() / "spec_win/font/higago_b.rtex");
    EXPECT_FALSE(RFont::createDefaultFont());
}

TEST_F(RFontTest, ResourceFontsFromAPackageOrTheTree)
{
    const std::vector<uint8_t> tiny = Rfnt2Writer::write(TinyFont::rfnt2());
    RMemfsWriter writer;
    writer.add(u"/tiny.font.memfs", tiny);
    // The font is itself a package and lies inside another one here. A path through "Fonts" names
    // an entry of Fonts.memfs, while "Dir" is a plain directory; both spellings must load the same
    // font.
    putPackage("/spec_win/Fonts.memfs", writer);
    put("/spec_win/Dir/tiny.font.memfs", bytesOf(tiny));
    for (const char16_t* path : {u"/spec_win/Fonts/tiny.font.memfs", u"/spec_win/Dir/tiny.font.memfs"}) {
        const rs_ptr<RFont> font = RResourceUtil::loadFont(RResourceUtil::kSpecPrefix, path);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->fontId(), 2);
        ASSERT_TRUE(font->fontData()->isValid());
        EXPECT_EQ(font->getGlyphIndex(u'K'), indexOf(u'K'));
        EXPECT_TRUE(font->fontData()->getTexture());
    }
    // A missing file gives null, unlike an unreadable one, so callers have to check both the
    // pointer and isValid().
    EXPECT_FALSE(RResourceUtil::loadFont(RResourceUtil::kSpecPrefix, u"/spec_win/Dir/missing.font.memfs"));
    // A file that is there but no font still makes a font, without valid data.
    put("/spec_win/Dir/plain.txt", "no font");
    const rs_ptr<RFont> plain = RResourceUtil::loadFont(RResourceUtil::kSpecPrefix, u"/spec_win/Dir/plain.txt");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->fontData()->isValid());
    EXPECT_EQ(plain->getGlyphIndex(u'A'), -1);
}
