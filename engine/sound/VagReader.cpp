/*
 * Describes a VAG file from its big-endian header and scans the sample blocks for a loop start.
 * The samples are not decoded; the descriptor gets a slice of the file behind the header.
 */
#include "engine/sound/VagReader.h"

#include "engine/core/RByteReader.h"

namespace qx::sound {

namespace {

constexpr size_t kHeaderSize = 48;
constexpr size_t kBlockSize = 16;
constexpr uint8_t kLoopStartFlag = 6;

}

bool isVagFile(const uint8_t* file, size_t fileSize)
{
    RByteReader reader(file, fileSize);
    uint32_t magic = 0;
    reader.u32be(magic);
    return fileSize >= kHeaderSize && reader.ok() && magic == 0x56414770u;
}

bool readVag(const rs_ptr<RMemBlock>& file, RSoundDesc& desc)
{
    if (!file || !isVagFile(file->data(), static_cast<size_t>(file->size())))
        return false;
    RByteReader reader(file->data(), static_cast<size_t>(file->size()));
    uint32_t dataSize = 0;
    uint8_t channelByte = 0;
    reader.seek(12);
    reader.u32be(dataSize);
    reader.u32be(desc.sampleRate);
    reader.seek(30);
    reader.u8(channelByte);
    desc.codec = SOUND_CODEC_VAG;
    desc.kind = SOUND_KIND_VAG;
    desc.bitsPerSample = 0;
    desc.channels = channelByte == 2 ? 2 : 1;
    // A 16-byte block holds 28 samples: 1600 bytes are 100 blocks, so 2800 frames.
    desc.frameCount = dataSize / 16 * 28;
    desc.dataOffsetFrames = 84;
    // Cannot wrap, since isVagFile has already required a whole header.
    const size_t dataLength = reader.size() - kHeaderSize;
    // The flags are the second byte of a block, and an incomplete last block is not looked at. The
    // last flagged block wins: a flag in the third block gives loopStart 32. With none, the loop
    // fields keep the caller's values.
    for (size_t block = 0; block + kBlockSize <= dataLength; block += kBlockSize) {
        uint8_t flags = 0;
        reader.peekLE(kHeaderSize + block + 1, flags);
        if (flags == kLoopStartFlag) {
            desc.loop = 1;
            desc.loopStart = static_cast<int32_t>(block);
            desc.loopEnd = static_cast<int32_t>(dataLength);
        }
    }
    desc.data = file->makeRef(static_cast<int32_t>(kHeaderSize), static_cast<int32_t>(dataLength));
    return true;
}

}
