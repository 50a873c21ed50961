#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/RJsonValue.h"
#include "tools/memfs/RMemfsWriter.h"

namespace qx::tools {

// Writes rfnt2 fonts: a memfs package with the binary rson document
// "fontdata.rson" and the page textures "fontdata.%02d.rtex".
struct Rfnt2Writer {
    struct Glyph {
        char16_t character = 0;
        int32_t page = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t advance = 0;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
    };

    struct Font {
        std::u16string fileType = u"qxlib/rfnt2";
        int32_t version = 100;
        int32_t charWidth = 0;
        int32_t charHeight = 0;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        int32_t paddingRight = 0;
        int32_t paddingBottom = 0;
        // -1 writes the number of pages.
        int32_t textureCount = -1;
        // In glyph-index order.
        std::vector<Glyph> glyphs;
        // RTEX files; an empty one is left out of the package (a missing page).
        std::vector<std::vector<uint8_t>> pages;
    };

    // The "fontdata.rson" tree.
    static RJsonValue document(const Font& font);
    // The package's entries.
    static RMemfsWriter package(const Font& font);
    // The package document with the bodies inline.
    static std::vector<uint8_t> write(const Font& font);
    // "fontdata.%02d.rtex".
    static std::u16string pageName(int32_t page);
};

} // namespace qx::tools
