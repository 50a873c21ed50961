#pragma once
#include <cstdint>

// Where the parts of a binary rson array or table body lie: read once by an
// iterator, so that each step reads only its own item.
struct RRsonArrayLayout {
    uint32_t count = 0;
    uint32_t items = 0;  // position of the first item or offset
    uint8_t width = 0;   // bytes per item or offset
    uint8_t typed = 0;   // the high nibble of the flags for typed arrays, else 0
};

struct RRsonTableLayout {
    uint32_t count = 0;
    uint32_t values = 0;
    uint32_t keys = 0;
    uint32_t hashes = 0;
    uint8_t valueWidth = 0;
    uint8_t keyWidth = 0;
};
