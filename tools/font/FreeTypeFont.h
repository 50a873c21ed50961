#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/font/Rfnt2Writer.h"

namespace qx::tools {

// An rfnt2 font rasterised by FreeType: each character from the first face
// that has it, in 8-bit alpha on pages of kPageSize squares.
struct FreeTypeFont {
    static constexpr int32_t kPageSize = 256;

    // faces: font files, in order of preference; characters in any order,
    // repeats allowed. False with the reason when a face does not open, a
    // character is in no face or a glyph does not fit a page.
    static bool rasterise(const std::vector<std::string>& faces, const std::u16string& characters, int32_t pixelHeight,
                          Rfnt2Writer::Font& font, std::string& error);
};

}
