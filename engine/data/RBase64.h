#pragma once
#include <cstddef>
#include <string>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"

// Base64 (RFC 4648 alphabet, '=' padding, no line breaks) in UTF-16 text:
// the text form of binary rson values.
class RBase64 {
public:
    static std::u16string encode(const void* bytes, size_t length);
    // The decoded bytes in a heap-0 block, or null for a count that is not a
    // multiple of 4, a character outside the alphabet, or misplaced padding.
    // Characters after a padded group are ignored.
    static rs_ptr<RMemBlock> decode(size_t count, const char16_t* chars);
};
