#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/RJsonValue.h"

namespace qx::tools {

// Writes 2D animation definitions and the images they cut frames from.
struct LAnimeDataWriter {
    struct Document {
        std::u16string fileType = u"LAnimeData";
        int32_t version = 101;
        // Absent: the document names no texture list.
        std::optional<std::vector<std::u16string>> texturePaths;
        // Animation i, frame j: 4 or 6 numbers.
        std::vector<std::vector<std::vector<int32_t>>> animes;
    };

    struct TableFrame {
        std::string fileName;
        int32_t x = 0, y = 0, width = 0, height = 0, delay = 60;
    };
    struct TablePattern {
        std::string name;
        std::vector<TableFrame> frames;
    };

    static RJsonValue value(const Document& document);
    static std::string text(const Document& document);
    static std::vector<uint8_t> binary(const Document& document);
    // KEY=VALUE lines, each ending with a line break.
    static std::string table(const std::vector<TablePattern>& patterns);

    // An RGBA image whose texel (x, y) is colour(x, y) as 0xAABBGGRR.
    using Colour = std::function<uint32_t(int32_t x, int32_t y)>;
    static std::vector<uint8_t> pngAtlas(int32_t width, int32_t height, const Colour& colour);
    static std::vector<uint8_t> rtexAtlas(int32_t width, int32_t height, const Colour& colour);
};

} // namespace qx::tools
