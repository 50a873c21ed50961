#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::sound {

// A chunk of a RIFF file: where its payload starts in the file and how long
// it is. Every chunk found lies wholly inside the file.
struct RiffChunk {
    size_t offset = 0;
    uint32_t size = 0;
};

// "RIFF" with the given form type ("WAVE", "XWMA") in a file longer than 11 bytes.
bool isRiffFile(const uint8_t* file, size_t fileSize, const char form[4]);

// The first chunk with the id, walking from offset 12. The chunk area ends at
// 8 + the RIFF size, or at the end of the file when that comes first. The walk
// ends without a result at a chunk of size 0 and at a chunk that does not fit
// in the area.
bool findRiffChunk(const uint8_t* file, size_t fileSize, const char id[4], RiffChunk& chunk);

}
