#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx::tools {

// Writes SS animation blocks: header, animation list and records, named
// parts, frames and keys with any of their optional values.
struct LSsDataWriter {
    struct Key {
        // Bits 0 and 1 flip; the value bits follow from the values present.
        uint32_t flipBits = 0;
        uint16_t part = 0;
        uint16_t sourceX = 0, sourceY = 0, width = 16, height = 16;
        int16_t x = 0, y = 0;
        std::optional<uint16_t> pivotX, pivotY;
        std::optional<float> rotation, scaleX, scaleY;
        std::optional<uint16_t> alpha;
        // A colour without a blend type writes blend type 0.
        std::optional<uint16_t> blendType;
        std::optional<uint32_t> colour;
    };
    struct Part {
        std::string name;
        uint16_t cell = 0;
        uint16_t type = 0;
        uint16_t blend = 0;
    };
    struct Anime {
        std::vector<Part> parts;
        // Frame j: indexes into the key table, in drawing order.
        std::vector<std::vector<uint16_t>> frames;
        int16_t rate = 60;
    };
    struct Block {
        std::vector<Key> keys;
        std::vector<Anime> animes;
    };

    // The flag word a key is written with.
    static uint32_t flags(const Key& key);
    static std::vector<uint8_t> write(const Block& block);
};

} // namespace qx::tools
