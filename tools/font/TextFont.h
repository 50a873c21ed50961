#pragma once
#include <cstdint>
#include <vector>

#include "tools/font/Rfnt2Writer.h"

namespace qx::tools {

// A small rfnt2 font of known metrics for the text layer tests: each glyph
// a solid rectangle of its advance by its height on one 64 x 64 alpha page
// (the space empty).
struct TextFont {
    static constexpr int32_t kPageSize = 64;

    struct Metrics {
        char16_t character;
        int32_t advance;
        int32_t height;
    };
    // Space 5 x 10, "0" 8 x 22, "A" 20 x 24, "B" 11 x 16, "x" and "y"
    // 10 x 12, in character order.
    static const std::vector<Metrics>& metrics();
    static Rfnt2Writer::Font rfnt2();
};

} // namespace qx::tools
