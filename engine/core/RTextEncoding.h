#pragma once
#include <cstdint>

// Byte encodings of text in data files and at the system's edges. The values
// are stored in documents and passed as numbers, so they are fixed. DETECT
// is understood only by RTextConverter::detectBom and the rson text reader.
enum class RTextEncoding : int32_t {
    UTF8 = 0,
    UTF16LE = 1,
    UTF16BE = 2,
    UTF32LE = 3,
    UTF32BE = 4,
    SHIFT_JIS = 5,
    DETECT = 254,
};
