#pragma once

#include "engine/movie/MovieFrameEntry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace movieWin32_libvpx {

// The fields of a 32-byte IVF header that the player uses.
struct IvfHeader {
    static constexpr size_t kSize = 32;
    static constexpr size_t kFrameHeaderSize = 12;

    // The character after "VP" of the codec's four-character code.
    uint8_t codecDigit = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t frameRate = 0;
    uint32_t frameCount = 0;
};

// True when the bytes begin with a complete header starting with "DKIF".
bool readIvfHeader(const uint8_t* data, size_t size, IvfHeader& header);

// Every frame after the header. The last frame is cut to the bytes left
// when its stated size runs past the end.
std::vector<MovieFrameEntry> indexIvfFrames(const uint8_t* data, size_t size);

}
