/*
 * Reads a font package once, in the constructor, and answers glyph queries from memory afterwards.
 * A caller turns a character into an index with getGlyphIndex and passes that index to the other
 * getters, with -1 meaning no glyph. Glyphs are stored in the document's units with paddings and
 * offsets added, and m_scale is applied at each query, so a new pixel scale needs no rebuild of
 * the table. The page list is shared by the texture getters and by both setters.
 */
#include "engine/render/Rfnt2FontData.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/data/RJsonValue.h"
#include "engine/data/RRson.h"
#include "engine/fs/RFile.h"
#include "engine/fs/RMemfsArchive.h"

namespace qx::fmt_rfnt2 {

namespace {

// Sums of two file values, which may not fit 32 bits.
float sum(int32_t a, int32_t b)
{
    // The widening comes before the addition: 2147483647 + 1 gives 2147483648.0 instead of
    // overflowing int32_t.
    return static_cast<float>(static_cast<int64_t>(a) + b);
}

std::u16string pagePath(int32_t page)
{
    // Even the longest int32_t fits: 9 + 11 + 5 characters and the terminator make 26. Page 3
    // gives "fontdata.03.rtex", and page 120 simply takes three digits.
    char name[32];
    std::snprintf(name, sizeof name, "fontdata.%02d.rtex", page);
    return std::u16string(name, name + std::char_traits<char>::length(name));
}

} // namespace

FontData::FontData(rs_ptr<RMemBlock> package) : m_package(std::move(package))
{
    // Filled before the early return below, as the array has no initializer of its own and
    // getGlyphIndex reads it on an invalid font too.
    m_rowOf.fill(-1);
    RFileLoadOptions options;
    options.document = m_package;
    const rs_ptr<RMemBlock> document = RFile::loadWhole(options, u"fontdata.rson");
    const RJsonValue root = RRson::parseDocument(document);
    const RJsonValue fileType = root.get(u"@fileType");
    // Version 100 still passes, 101 does not. A rejected document leaves m_valid false, with no
    // glyphs, no mapped characters and no pages.
    if (root.type() == RJsonValue::Null || fileType.type() != RJsonValue::String || fileType.toString() != kFileType
        || root.get(u"@version").toInt() >= kVersionLimit)
        return;
    m_valid = true;
    const RJsonValue baseInfo = root.get(u"baseInfo");
    m_charWidth = baseInfo.get(u"charWidth").toInt();
    m_charHeight = baseInfo.get(u"charHeight").toInt();
    m_charaCount = baseInfo.get(u"charaCount").toInt();
    m_offsetX = baseInfo.get(u"offsetX").toInt();
    m_offsetY = baseInfo.get(u"offsetY").toInt();
    m_paddingRight = baseInfo.get(u"paddingRight").toInt();
    m_paddingBottom = baseInfo.get(u"paddingBottom").toInt();
    // Needs the paddings and offsets read above, since makeGlyph adds them. The result is not
    // blank: its advance is paddingRight and its height paddingBottom.
    m_missing = makeGlyph({});
    // Every element takes at least a byte of the document, so no count
    // beyond its size is believed.
    const int32_t elementLimit = document->size();
    const RJsonValue glyphInfo = root.get(u"gryphInfo");
    // A negative count becomes 0, so the reserve below never sees a huge value after the cast to
    // size_t.
    const int32_t glyphCount = std::clamp(glyphInfo.count(), 0, elementLimit);
    m_glyphs.reserve(static_cast<size_t>(glyphCount));
    for (int32_t i = 0; i < glyphCount; ++i) {
        const RJsonValue entry = glyphInfo.at(i);
        std::array<int32_t, 8> fields{};
        for (size_t field = 0; field < fields.size(); ++field)
            fields[field] = entry.at(static_cast<int32_t>(field)).toInt();
        m_glyphs.push_back(makeGlyph(fields));
    }
    const RJsonValue charToIndex = root.get(u"charToIndex");
    if (charToIndex.type() == RJsonValue::Table) {
        // The first entry of a character holds, as in a map.
        std::vector<bool> mapped(size_t{1} << 16);
        auto it = charToIndex.tableBegin();
        for (int32_t i = std::min(charToIndex.count(), elementLimit); i > 0; --i, ++it) {
            // Only one-character keys can ever be asked for, and only a
            // glyph of the document is a glyph: anything else is none.
            const RJsonValue value = it.value();
            // The glyph table must be complete by now, because its size is the limit: with three
            // glyphs, values 0 to 2 count and 3 does not.
            const bool glyph = value.type() == RJsonValue::Int && value.toInt() >= 0
                               && static_cast<size_t>(value.toInt()) < m_glyphs.size();
            if (it.key().size() != 1 || mapped[it.key()[0]])
                continue;
            // Set before the glyph test, so a first entry with an unusable value still blocks
            // later duplicates, and the character stays without a glyph.
            mapped[it.key()[0]] = true;
            if (glyph)
                mapCharacter(it.key()[0], value.toInt());
        }
    }
    // A page is an entry of the package, so no more pages than entries are
    // looked for, whatever the count says.
    const int32_t pages = std::min(baseInfo.get(u"textureCount").toInt(), RMemfsArchive::entryCount(m_package));
    // Pages are added in number order without gaps, as getGlyphTexture uses a glyph's page number
    // as the index into m_pages. A negative textureCount runs no round.
    for (int32_t page = 0; page < pages; ++page)
        m_pages.push_back(RTexture::requestFromFile(pagePath(page), m_package, nullptr, 0));
}

// Cell size stays as given, while advance and height include the padding. With fields[5] = 10 and
// a right padding of 2, the advance is 12.
FontData::Glyph FontData::makeGlyph(const std::array<int32_t, 8>& fields) const
{
    Glyph glyph;
    glyph.page = fields[0];
    glyph.x = static_cast<float>(fields[1]);
    glyph.y = static_cast<float>(fields[2]);
    glyph.cellWidth = static_cast<float>(fields[3]);
    glyph.cellHeight = static_cast<float>(fields[4]);
    glyph.advance = sum(fields[5], m_paddingRight);
    glyph.height = sum(fields[4], m_paddingBottom);
    glyph.offsetX = sum(fields[6], m_offsetX);
    glyph.offsetY = sum(fields[7], m_offsetY);
    return glyph;
}

void FontData::mapCharacter(char16_t character, int32_t index)
{
    // The high byte picks the run and the low byte the place in it: 0x3042 uses m_rowOf[0x30] and
    // column 0x42.
    int32_t& row = m_rowOf[character >> 8];
    if (row < 0) {
        // The size before the append is the index of the new row. The row starts at -1 throughout,
        // so the other 255 characters of the run stay unmapped.
        row = static_cast<int32_t>(m_rows.size());
        m_rows.emplace_back().fill(-1);
    }
    m_rows[static_cast<size_t>(row)][character & 0xff] = index;
}

bool FontData::isValid() const
{
    return m_valid;
}

int32_t FontData::getGlyphIndex(uint16_t character) const
{
    const int32_t row = m_rowOf[character >> 8];
    return row < 0 ? -1 : m_rows[static_cast<size_t>(row)][character & 0xff];
}

RPointT<float> FontData::getGlyphPos(int32_t index) const
{
    if (index == -1)
        return {};
    return m_scale.apply(glyph(index).x, glyph(index).y);
}

RPointT<float> FontData::getGlyphCellSize(int32_t index) const
{
    if (index == -1)
        return {};
    return m_scale.apply(glyph(index).cellWidth, glyph(index).cellHeight);
}

RPointT<float> FontData::getGlyphOffset(int32_t index) const
{
    if (index == -1)
        return {};
    return m_scale.apply(glyph(index).offsetX, glyph(index).offsetY);
}

float FontData::getCellWidth() const
{
    // With a charWidth of 20, a padding of 2 and an inverseX of 0.5 the result is 11.
    return sum(m_charWidth, m_paddingRight) * m_scale.inverseX;
}

float FontData::getCellHeight() const
{
    return sum(m_charHeight, m_paddingBottom) * m_scale.inverseY;
}

float FontData::getGlyphAdvance(int32_t index) const
{
    // Only -1 falls back to the font's cell width. Another index outside the table gets m_missing,
    // whose advance is just the scaled right padding.
    if (index == -1)
        return getCellWidth();
    return glyph(index).advance * m_scale.inverseX;
}

float FontData::getGlyphHeight(int32_t index) const
{
    if (index == -1)
        return getCellHeight();
    return glyph(index).height * m_scale.inverseY;
}

RPointT<float> FontData::getGlyphSize(int32_t index) const
{
    return {getGlyphAdvance(index), getGlyphHeight(index)};
}

rs_ptr<RTexture> FontData::getTexture() const
{
    // The first entry may itself be empty when page 0 did not load, so null does not prove that
    // the font has no pages.
    return m_pages.empty() ? nullptr : m_pages.front();
}

rs_ptr<RTexture> FontData::getGlyphTexture(int32_t index) const
{
    if (index == -1)
        return nullptr;
    const int32_t page = glyph(index).page;
    // The page number comes from the document unchecked, so it is tested here. A page outside the
    // list gives null, like an index of -1.
    return page >= 0 && static_cast<size_t>(page) < m_pages.size() ? m_pages[static_cast<size_t>(page)] : nullptr;
}

void FontData::setTextureFilter(RTextureFilter mode)
{
    RFontPixelScale::setFilter(mode, m_pages);
}

void FontData::setPixelScale(float scaleX, float scaleY)
{
    m_scale.set(scaleX, scaleY, m_pages);
}

} // namespace qx::fmt_rfnt2
