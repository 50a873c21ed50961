/*
 * Tests a RIFF header and walks the chunks behind it. Ids are compared as little-endian 32-bit
 * numbers, built the same way from the file and from the four characters asked for. The walk does
 * not check the header's id or form, so callers run isRiffFile first.
 */
#include "engine/sound/RiffChunk.h"

#include "engine/core/RByteReader.h"

#include <algorithm>

namespace qx::sound {

namespace {

uint32_t fourCc(const char id[4]) { return RByteReader::decodeLE<uint32_t>(reinterpret_cast<const uint8_t*>(id)); }

}

bool isRiffFile(const uint8_t* file, size_t fileSize, const char form[4])
{
    RByteReader reader(file, fileSize);
    uint32_t riff = 0;
    uint32_t type = 0;
    return fileSize > 11 && reader.peekLE(0, riff) && riff == fourCc("RIFF") && reader.peekLE(8, type)
        && type == fourCc(form);
}

bool findRiffChunk(const uint8_t* file, size_t fileSize, const char id[4], RiffChunk& chunk)
{
    RByteReader reader(file, fileSize);
    uint32_t riffSize = 0;
    if (!reader.peekLE(4, riffSize))
        return false;
    // The file's own size field is not trusted past the end of the block.
    const size_t areaEnd = std::min<uint64_t>(uint64_t(riffSize) + 8, fileSize);
    const uint32_t wanted = fourCc(id);
    size_t offset = 12;
    // The first test keeps areaEnd - 8 from wrapping below zero.
    while (areaEnd >= 8 && offset <= areaEnd - 8) {
        uint32_t chunkId = 0;
        uint32_t size = 0;
        reader.peekLE(offset, chunkId);
        reader.peekLE(offset + 4, size);
        const size_t payload = offset + 8;
        // The loop condition keeps payload within areaEnd, so this subtraction cannot wrap.
        if (size > areaEnd - payload)
            return false;
        if (chunkId == wanted) {
            chunk.offset = payload;
            chunk.size = size;
            return true;
        }
        // Tested after the match, so a wanted chunk of size 0 is still found.
        if (size == 0)
            return false;
        // Chunks start on even offsets: a 5-byte payload at 20 puts the next header at 26.
        offset = payload + size + (size & 1);
    }
    return false;
}

}
