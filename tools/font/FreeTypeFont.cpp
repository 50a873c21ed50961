/*
 * Turns font files into the glyph list and page textures of an rfnt2 font. rasterise opens the
 * faces, sorts the characters, then renders them one at a time: FreeType draws into the face's
 * glyph slot, PagePacker finds a free rectangle, and the pixels are copied there before the next
 * glyph is loaded. The pages become textures only after the last glyph. Library owns the FreeType
 * handles, so every early return releases them.
 */
#include "tools/font/FreeTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

#include "tools/image/RtexWriter.h"

namespace qx::tools {

namespace {

constexpr uint32_t kAlpha8 = 60;
// Between glyphs on a page, so that filtering never blends neighbours.
constexpr int32_t kGap = 1;

// Faces are released before the library they belong to. A failed start leaves handle null and
// nothing to free.
struct Library {
    FT_Library handle = nullptr;
    std::vector<FT_Face> faces;
    ~Library()
    {
        for (FT_Face face : faces)
            FT_Done_Face(face);
        if (handle)
            FT_Done_FreeType(handle);
    }
};

// Shelves filled left to right, top to bottom, a new page when one is full.
class PagePacker {
public:
    // Fills in the page and top left corner for a glyph. Two glyphs of 100 x 20 share a shelf at x
    // 0 and 101; a third would end at 303, past 256, and starts the next shelf at y 21. Earlier
    // shelves and pages are not tried again. With the gap counted, the largest glyph is 255 x 255.
    bool place(int32_t width, int32_t height, int32_t& page, int32_t& x, int32_t& y)
    {
        if (width + kGap > FreeTypeFont::kPageSize || height + kGap > FreeTypeFont::kPageSize)
            return false;
        if (m_pages.empty() || m_x + width + kGap > FreeTypeFont::kPageSize) {
            m_x = 0;
            m_y += m_shelf;
            m_shelf = 0;
        }
        // Tested after the shelf change, because the new shelf may start too low on the page. It
        // also catches a glyph too tall for the room left below the current shelf.
        if (m_pages.empty() || m_y + height + kGap > FreeTypeFont::kPageSize) {
            m_pages.emplace_back(size_t(FreeTypeFont::kPageSize) * FreeTypeFont::kPageSize, uint8_t(0));
            m_x = m_y = m_shelf = 0;
        }
        page = int32_t(m_pages.size()) - 1;
        x = m_x;
        y = m_y;
        m_x += width + kGap;
        m_shelf = std::max(m_shelf, height + kGap);
        return true;
    }

    // Valid only for a position that place has handed out. Rows are kPageSize bytes apart, one
    // byte a pixel.
    uint8_t* pixels(int32_t page, int32_t x, int32_t y)
    {
        return m_pages[size_t(page)].data() + size_t(y) * FreeTypeFont::kPageSize + size_t(x);
    }

    // Keeps the page order, since glyphs refer to pages by index.
    std::vector<std::vector<uint8_t>> textures() const
    {
        std::vector<std::vector<uint8_t>> out;
        RtexWriter::Options options;
        options.width = FreeTypeFont::kPageSize;
        options.height = FreeTypeFont::kPageSize;
        options.format = kAlpha8;
        options.pitch = FreeTypeFont::kPageSize;
        for (const std::vector<uint8_t>& page : m_pages)
            out.push_back(RtexWriter::write(options, page.data(), page.size()));
        return out;
    }

private:
    std::vector<std::vector<uint8_t>> m_pages;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_shelf = 0;
};

std::string codePoint(char16_t character)
{
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(character));
    return text;
}

}

bool FreeTypeFont::rasterise(const std::vector<std::string>& faces, const std::u16string& characters,
                             int32_t pixelHeight, Rfnt2Writer::Font& font, std::string& error)
{
    Library library;
    if (FT_Init_FreeType(&library.handle) != 0) {
        error = "FreeType does not start";
        return false;
    }
    for (const std::string& path : faces) {
        FT_Face face = nullptr;
        if (FT_New_Face(library.handle, path.c_str(), 0, &face) != 0 ||
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight)) != 0) {
            // A face that opened but refused the size is not yet in the library's list, so it has
            // to be released here.
            if (face)
                FT_Done_Face(face);
            error = path + ": not a font FreeType opens at that size";
            return false;
        }
        library.faces.push_back(face);
    }
    if (library.faces.empty()) {
        error = "no font file";
        return false;
    }
    std::u16string sorted = characters;
    // Glyphs are written in this order and each character must have a single index: "BAB" becomes
    // "AB".
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    // FreeType metrics are in 1/64 pixel. The first face's ascender serves all faces, so that
    // glyphs from different files share one baseline.
    const int32_t ascender = int32_t(library.faces.front()->size->metrics.ascender >> 6);
    // Failures up to here leave the caller's font untouched; later ones leave it partly filled and
    // without pages.
    font = Rfnt2Writer::Font();
    font.charWidth = pixelHeight;
    font.charHeight = pixelHeight;
    PagePacker packer;
    for (const char16_t character : sorted) {
        // Glyph index 0 is FreeType's missing glyph, so such a face is passed over.
        const auto face = std::find_if(library.faces.begin(), library.faces.end(),
                                       [&](FT_Face f) { return FT_Get_Char_Index(f, character) != 0; });
        if (face == library.faces.end() ||
            FT_Load_Glyph(*face, FT_Get_Char_Index(*face, character), FT_LOAD_RENDER) != 0) {
            error = "no face draws " + codePoint(character);
            return false;
        }
        const FT_GlyphSlot slot = (*face)->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Rfnt2Writer::Glyph glyph;
        glyph.character = character;
        glyph.width = int32_t(bitmap.width);
        glyph.height = int32_t(bitmap.rows);
        glyph.advance = int32_t(slot->advance.x >> 6);
        glyph.offsetX = slot->bitmap_left;
        // From the line's top down to the bitmap's: ascender 20 and bitmap_top 15 give 5.
        glyph.offsetY = ascender - slot->bitmap_top;
        if (!packer.place(glyph.width, glyph.height, glyph.page, glyph.x, glyph.y)) {
            error = codePoint(character) + " does not fit a page";
            return false;
        }
        for (int32_t row = 0; row < glyph.height; ++row) {
            // The pitch may be larger than the width, so rows are copied one by one.
            const uint8_t* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
            std::copy(source, source + glyph.width, packer.pixels(glyph.page, glyph.x, glyph.y + row));
        }
        font.glyphs.push_back(glyph);
    }
    font.pages = packer.textures();
    return true;
}

}
