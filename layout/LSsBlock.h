#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/RByteReader.h"

// The parts of an SS animation block the layer reads, looked up in place.
// check() walks the header, the animation records and their part and frame
// tables once; a block that fails it is treated as no block. Keys are read
// at draw time through the bounds-checked reader.
class LSsBlock {
public:
    struct Part {
        std::string_view name;
        uint16_t cell = 0;
        uint16_t type = 0;
        uint16_t blend = 0;
    };
    struct Key {
        uint32_t flags = 0;
        uint16_t part = 0;
        uint16_t sourceX = 0, sourceY = 0, width = 0, height = 0;
        int16_t x = 0, y = 0;
        float pivotX = 0.0f, pivotY = 0.0f;
        float rotation = 0.0f;
        float scaleX = 1.0f, scaleY = 1.0f;
        uint16_t alpha = 255;
        bool hasColour = false;
        uint16_t blendType = 0;
        uint32_t colour = 0;
    };

    LSsBlock() = default;
    LSsBlock(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    // True when every offset and count the layer follows stays inside the block.
    bool check();

    int16_t animeCount() const { return static_cast<int16_t>(m_animes.size()); }
    uint16_t partCount(int32_t anime) const;
    uint16_t frameCount(int32_t anime) const;
    int16_t frameRate(int32_t anime) const;
    Part part(int32_t anime, uint16_t index) const;
    uint16_t keyCount(int32_t anime, uint16_t frame) const;
    uint16_t keyIndex(int32_t anime, uint16_t frame, uint16_t slot) const;
    // False when the key runs past the block.
    bool readKey(uint16_t index, Key& out) const;
    // Quick test of the size fields, for keys skipped without being read.
    bool isEmptyKey(uint16_t index) const;

private:
    struct Anime {
        uint32_t parts = 0;
        uint32_t frames = 0;
        uint16_t partCount = 0;
        uint16_t frameCount = 0;
        int16_t rate = 0;
    };
    bool checkAnime(uint32_t record);
    uint16_t u16At(size_t offset) const;
    uint32_t u32At(size_t offset) const;

    const uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
    uint32_t m_keyTable = 0;
    std::vector<Anime> m_animes;
};
