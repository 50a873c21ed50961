/*
 * Turns a Font into a package in three layers: document builds the metrics tree, package adds it
 * in binary form beside the page textures, and write serialises the package to bytes. Values go in
 * as given, without checks against each other, so a caller can also produce inconsistent fonts.
 * Pages are tied to glyphs only by index, which pageName turns into the entry name.
 */
#include "tools/font/Rfnt2Writer.h"

#include <cstdio>

#include "tools/rson/RRsonWriter.h"

namespace qx::tools {

namespace {

RJsonValue intValue(int32_t value)
{
    return RJsonValue(value);
}

} // namespace

// Page 3 gives "fontdata.03.rtex". The text is plain ASCII, so widening it char by char is enough.
std::u16string Rfnt2Writer::pageName(int32_t page)
{
    char name[32];
    std::snprintf(name, sizeof name, "fontdata.%02d.rtex", page);
    return std::u16string(name, name + std::char_traits<char>::length(name));
}

RJsonValue Rfnt2Writer::document(const Font& font)
{
    RJsonValue baseInfo;
    baseInfo.setTable();
    baseInfo.set(u"charWidth", intValue(font.charWidth));
    baseInfo.set(u"charHeight", intValue(font.charHeight));
    baseInfo.set(u"charaCount", intValue(static_cast<int32_t>(font.glyphs.size())));
    baseInfo.set(u"offsetX", intValue(font.offsetX));
    baseInfo.set(u"offsetY", intValue(font.offsetY));
    baseInfo.set(u"paddingRight", intValue(font.paddingRight));
    baseInfo.set(u"paddingBottom", intValue(font.paddingBottom));
    baseInfo.set(u"textureCount",
                 intValue(font.textureCount == -1 ? static_cast<int32_t>(font.pages.size()) : font.textureCount));

    RJsonValue charToIndex;
    charToIndex.setTable();
    RJsonValue glyphInfo;
    glyphInfo.setArray();
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const Glyph& g = font.glyphs[i];
        // The value is the glyph's position in gryphInfo, so both must be filled from the same
        // loop.
        charToIndex.set(std::u16string(1, g.character), intValue(static_cast<int32_t>(i)));
        RJsonValue entry;
        entry.setArray();
        // The fields have no names in the file; their position is their meaning, so the order must
        // not change.
        for (const int32_t field : {g.page, g.x, g.y, g.width, g.height, g.advance, g.offsetX, g.offsetY})
            entry.push(intValue(field));
        glyphInfo.push(entry);
    }

    RJsonValue root;
    root.setTable();
    root.set(u"@fileType", RJsonValue(font.fileType));
    root.set(u"@version", intValue(font.version));
    root.set(u"baseInfo", baseInfo);
    root.set(u"charToIndex", charToIndex);
    root.set(u"gryphInfo", glyphInfo);
    return root;
}

RMemfsWriter Rfnt2Writer::package(const Font& font)
{
    RMemfsWriter writer;
    writer.add(u"/fontdata.rson", RRsonWriter::write(document(font)));
    // Skipped pages keep their number: with an empty page 0 and a filled page 1 only
    // "fontdata.01.rtex" is added, while the default textureCount is still 2.
    for (size_t page = 0; page < font.pages.size(); ++page)
        if (!font.pages[page].empty())
            writer.add(u"/" + pageName(static_cast<int32_t>(page)), font.pages[page]);
    return writer;
}

std::vector<uint8_t> Rfnt2Writer::write(const Font& font)
{
    return package(font).write(RMemfsWriter::Options()).document;
}

} // namespace qx::tools
