/*
 * Turns a RIFF WAVE file in memory into a sound description. Both readers start from the same
 * helper, which finds the "fmt " and "data" payloads and reads the common fields; they then settle
 * the codec, the frame count and the loop, and take the payload from the file's block last. The
 * description is written as the reading goes on, so its contents count only when the result is
 * true. A bad loop does not fail the file: it is dropped and the sound stays playable.
 */
#include "engine/sound/WaveReader.h"

#include "engine/core/RByteReader.h"
#include "engine/sound/MsAdpcmDecoder.h"
#include "engine/sound/RiffChunk.h"

#include <array>

namespace qx::sound {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagMsAdpcm = 2;
constexpr uint16_t kTagImaAdpcm = 0x11;
constexpr uint16_t kTag100 = 100;
constexpr uint16_t kTagExtensible = 0xFFFE;

// {47E142D2-36BA-4D8D-88FC-61654F8C836C} as it lies in the file.
constexpr std::array<uint8_t, 16> kAtrac9SubFormat = {0xD2, 0x42, 0xE1, 0x47, 0xBA, 0x36, 0x8D, 0x4D,
                                                     0x88, 0xFC, 0x61, 0x65, 0x4F, 0x8C, 0x83, 0x6C};

struct Format {
    uint16_t tag = 0;
    uint8_t channels = 0;
    uint32_t sampleRate = 0;
    uint8_t bits = 0;
};

// The chunk offsets count from the start of the file, so every field is read through file at a
// chunk's offset plus the field's own.
struct WaveChunks {
    RByteReader file;
    RiffChunk fmt;
    RiffChunk data;
    Format format;
};

// The form, "fmt " and "data" that every WAVE needs. A "fmt " too short for
// the fields read fails.
bool findWaveChunks(const rs_ptr<RMemBlock>& block, WaveChunks& w)
{
    if (!block)
        return false;
    const uint8_t* bytes = block->data();
    const size_t size = static_cast<size_t>(block->size());
    if (!isRiffFile(bytes, size, "WAVE") || !findRiffChunk(bytes, size, "fmt ", w.fmt)
        || !findRiffChunk(bytes, size, "data", w.data) || w.fmt.size < 16)
        return false;
    w.file = RByteReader(bytes, size);
    uint16_t channels = 0;
    uint16_t bits = 0;
    // The size test above covers these reads: the last one, the bits at 14, ends at byte 16.
    w.file.peekLE(w.fmt.offset, w.format.tag);
    w.file.peekLE(w.fmt.offset + 2, channels);
    w.file.peekLE(w.fmt.offset + 4, w.format.sampleRate);
    w.file.peekLE(w.fmt.offset + 14, bits);
    // Only the low byte is kept, so 256 channels become 0, which readWave refuses. waveDataFrames
    // masks its own copies the same way, so that the two agree.
    w.format.channels = static_cast<uint8_t>(channels);
    w.format.bits = static_cast<uint8_t>(bits);
    return true;
}

// A block whose predictor names no coefficient pair would reach the
// mixer's decoder on one path and be refused by ours on the other, so it is
// refused here, once, whichever path would play it. A format that cannot
// be read is left to the voice, which refuses it.
bool msAdpcmBlocksPlayable(const WaveChunks& w)
{
    MsAdpcmFormat format;
    if (!format.read(w.file.data() + w.fmt.offset, w.fmt.size))
        return true;
    return msAdpcmPredictorsInRange(format, w.file.data() + w.data.offset, w.data.size);
}

bool findChunk(const RByteReader& file, const char id[4], RiffChunk& chunk)
{
    return findRiffChunk(file.data(), file.size(), id, chunk);
}

// The first loop of a "smpl" chunk that holds one: start, end and play count.
bool readSmplLoop(const RByteReader& file, uint32_t& start, uint32_t& end, uint32_t& playCount)
{
    RiffChunk smpl;
    uint32_t loops = 0;
    // 60 bytes are the 36-byte "smpl" header and one 24-byte loop record, whose start, end and
    // play count lie 8, 12 and 20 bytes into it. The outputs are written even when the loop count
    // is 0, so they mean something only on true.
    if (!findChunk(file, "smpl", smpl) || smpl.size < 60)
        return false;
    file.peekLE(smpl.offset + 28, loops);
    file.peekLE(smpl.offset + 44, start);
    file.peekLE(smpl.offset + 48, end);
    file.peekLE(smpl.offset + 56, playCount);
    return loops > 0;
}

// The description holds 32-bit points. The callers keep the 64-bit values and give those to
// checkLoop, because a start of 0xFFFFFFFF would already read as -1 here.
void setLoop(RSoundDesc& desc, int64_t start, int64_t end)
{
    desc.loop = 1;
    desc.loopStart = static_cast<int32_t>(start);
    desc.loopEnd = static_cast<int32_t>(end);
}

// A loop region that does not lie inside the data cannot be played; the
// sound then plays without one.
void checkLoop(RSoundDesc& desc, int64_t start, int64_t end, uint64_t frames)
{
    // The first two tests leave end above 0, so the cast that follows cannot turn a negative end
    // into a huge one. An end equal to frames is allowed.
    if (start < 0 || start >= end || uint64_t(end) > frames || end > INT32_MAX)
        desc.loop = 0;
}

}

uint32_t waveDataFrames(const uint8_t* fmt, uint32_t fmtSize, uint32_t dataSize)
{
    RByteReader reader(fmt, fmtSize);
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    if (!reader.peekLE(0, tag) || !reader.peekLE(2, channels) || !reader.peekLE(12, blockAlign)
        || !reader.peekLE(14, bits))
        return 0;
    channels &= 0xFF;
    bits &= 0xFF;
    if (channels == 0 || bits == 0)
        return 0;
    // 1000 bytes of 16-bit stereo give 8000 / 32 = 250 frames. The product is taken in 64 bits, as
    // eight times a large payload would overflow 32.
    if (tag != kTagMsAdpcm)
        return static_cast<uint32_t>(uint64_t(dataSize) * 8 / (uint32_t(bits) * channels));
    // Each block opens with a 7-byte header per channel that holds two frames.
    uint16_t samplesPerBlock = 0;
    const uint32_t header = 7u * channels;
    // As header is at least 7, this test also keeps the divisions by blockAlign below from
    // dividing by zero.
    if (!reader.peekLE(18, samplesPerBlock) || blockAlign <= header)
        return 0;
    const uint32_t rest = dataSize % blockAlign;
    uint64_t frames = uint64_t(dataSize / blockAlign) * samplesPerBlock;
    // A cut last block counts if its header is whole: two frames from the header, then two 4-bit
    // samples a byte shared among the channels. Mono with 256-byte blocks of 500 samples and 600
    // bytes of data gives 2 * 500, then 2 + (88 - 7) * 2 = 164, so 1164.
    if (rest >= header)
        frames += 2 + (rest - header) * 2 / channels;
    return static_cast<uint32_t>(std::min<uint64_t>(frames, UINT32_MAX));
}

bool readWave(const rs_ptr<RMemBlock>& file, RSoundDesc& desc)
{
    WaveChunks w;
    if (!findWaveChunks(file, w))
        return false;
    const Format& f = w.format;
    switch (f.tag) {
    case kTagPcm:
        if (f.bits == 16)
            desc.codec = SOUND_CODEC_PCM16;
        else if (f.bits == 8)
            desc.codec = SOUND_CODEC_PCM8;
        else
            return false;
        break;
    case kTagMsAdpcm:
        if (!msAdpcmBlocksPlayable(w))
            return false;
        desc.codec = SOUND_CODEC_MS_ADPCM;
        break;
    case kTagImaAdpcm: desc.codec = SOUND_CODEC_IMA_ADPCM; break;
    case kTag100: desc.codec = SOUND_CODEC_WAVE_TAG_100; break;
    default: return false;
    }
    // Frame arithmetic divides by both.
    if (f.channels == 0 || f.bits == 0)
        return false;
    desc.kind = SOUND_KIND_RIFF_WAVE;
    desc.channels = f.channels;
    desc.sampleRate = f.sampleRate;
    desc.bitsPerSample = f.bits;
    const uint32_t bitsPerFrame = uint32_t(f.bits) * f.channels;
    // For block codecs this is only an estimate, since block headers are counted as samples: a
    // 256-byte mono MS-ADPCM block at 4 bits gives 512, though it holds 500. A "fact" chunk, when
    // there is one, replaces it.
    desc.frameCount = static_cast<uint32_t>(uint64_t(w.data.size) * 8 / bitsPerFrame);
    RiffChunk fact;
    if (findChunk(w.file, "fact", fact) && fact.size >= 4)
        w.file.peekLE(fact.offset, desc.frameCount);

    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t playCount = 0;
    if (readSmplLoop(w.file, start, end, playCount)) {
        // MS-ADPCM ignores the play count and takes a loop only when it starts after frame 0. The
        // other codecs take a count of 0 or of 2 and more; a count of 1 is a single pass and sets
        // no loop.
        const bool counts = f.tag == kTagMsAdpcm ? start != 0 : (playCount == 0 || playCount >= 2);
        if (counts) {
            loopStart = start;
            loopEnd = end;
            setLoop(desc, start, end);
        }
    }
    RiffChunk wsmp;
    // Read after "smpl" so that it has the last word: it replaces that chunk's loop, or clears it
    // when its own flag is 0.
    if (findChunk(w.file, "wsmp", wsmp) && wsmp.size >= 28) {
        uint32_t looping = 0;
        w.file.peekLE(wsmp.offset + 8, looping);
        w.file.peekLE(wsmp.offset + 20, start);
        w.file.peekLE(wsmp.offset + 24, end);
        if (looping) {
            loopStart = start;
            loopEnd = end;
            setLoop(desc, start, end);
        } else {
            desc.loop = 0;
        }
    }
    // The bound is worked out from the payload, not from desc.frameCount, which "fact" may have
    // set to something else. A loop flag already set on entry with no loop in the file is cleared
    // too, since start and end are then both 0.
    if (desc.loop)
        checkLoop(desc, loopStart, loopEnd, waveDataFrames(w.file.data() + w.fmt.offset, w.fmt.size, w.data.size));

    // The payload's place in the file, measured in frames: an offset of 44 bytes in 16-bit stereo
    // gives 352 / 32 = 11.
    desc.dataOffsetFrames = static_cast<uint32_t>(uint64_t(w.data.offset) * 8 / bitsPerFrame);
    desc.data = file->makeRef(static_cast<int32_t>(w.data.offset), static_cast<int32_t>(w.data.size));
    return true;
}

bool readWaveAtrac9(const rs_ptr<RMemBlock>& file, RSoundDesc& desc)
{
    WaveChunks w;
    RiffChunk fact;
    // The sizes cover the furthest reads: the skip at 8 in "fact" ends at 12, and the sub-format
    // at 24 in "fmt " ends at 40.
    if (!findWaveChunks(file, w) || !findChunk(w.file, "fact", fact) || fact.size < 12 || w.fmt.size < 40)
        return false;
    uint16_t extensionSize = 0;
    w.file.peekLE(w.fmt.offset + 16, extensionSize);
    RByteReader guid = w.file.sub(w.fmt.offset + 24, 16);
    std::array<uint8_t, 16> subFormat{};
    guid.bytes(subFormat.data(), subFormat.size());
    if (w.format.tag != kTagExtensible || extensionSize <= 33 || subFormat != kAtrac9SubFormat)
        return false;
    desc.codec = SOUND_CODEC_ATRAC9;
    desc.kind = SOUND_KIND_ATRAC9;
    desc.bitsPerSample = 0;
    desc.channels = w.format.channels;
    desc.sampleRate = w.format.sampleRate;
    uint32_t skip = 0;
    w.file.peekLE(fact.offset, desc.frameCount);
    w.file.peekLE(fact.offset + 8, skip);
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t playCount = 0;
    if (readSmplLoop(w.file, start, end, playCount)) {
        // The file's loop points include the skipped frames at the start, so these are taken off:
        // 1000 with a skip of 256 becomes 744. The 64-bit subtraction lets a point inside the skip
        // go negative, and checkLoop then drops the loop.
        const int64_t loopStart = int64_t(start) - skip;
        const int64_t loopEnd = int64_t(end) - skip;
        setLoop(desc, loopStart, loopEnd);
        checkLoop(desc, loopStart, loopEnd, desc.frameCount);
    }
    desc.data = file->makeRef(static_cast<int32_t>(w.data.offset), -1);
    return true;
}

}
