#pragma once

#include "engine/core/RMemBlock.h"

#include <cstdint>

// Codec ids of the engine's own numbering. Some are only hints that callers
// pass to the loader; the content decides the rest.
enum RSoundCodec : int32_t {
    SOUND_CODEC_PCM16 = 2,
    SOUND_CODEC_PCM8 = 11,
    SOUND_CODEC_IMA_ADPCM = 100,
    SOUND_CODEC_WAVE_TAG_100 = 110,
    SOUND_CODEC_MS_ADPCM = 120,
    SOUND_CODEC_CWAV = 140,
    SOUND_CODEC_VAG = 145,
    SOUND_CODEC_HINT_ADPCM_FILE = 150,
    SOUND_CODEC_HINT_OGG_VORBIS = 230,
    SOUND_CODEC_ATRAC9 = 262,
    SOUND_CODEC_HCA = 270,
    SOUND_CODEC_HINT_HCAMX_FILE = 271,
    SOUND_CODEC_XWMA = 281,
};

// How a voice is to be made for the data.
enum RSoundKind : int32_t {
    // CWAV and HCA: described only.
    SOUND_KIND_NONE = 0,
    // A RIFF WAVE whose "fmt " chunk is the voice format.
    SOUND_KIND_RIFF_WAVE = 1,
    // 16-bit PCM the engine decoded itself; the format follows rate and channels.
    SOUND_KIND_DECODED_PCM = 12,
    SOUND_KIND_VAG = 20,
    SOUND_KIND_ATRAC9 = 22,
    // xWMA, whose voice also needs the "dpds" packet table.
    SOUND_KIND_XWMA = 50,
};

// How a loaded sound's samples are encoded, shared by the sound data, the
// channels and the movie player.
struct RSoundDesc {
    // The samples as a voice consumes them: a slice of the data chunk, the
    // decoded PCM or the whole file.
    rs_ptr<RMemBlock> data;
    // The whole file; voice creation reads its "fmt " chunk.
    rs_ptr<RMemBlock> source;
    int32_t codec = 0;
    int32_t kind = 0;
    uint32_t sampleRate = 0;
    uint32_t frameCount = 0;
    uint8_t channels = 0;
    uint8_t bitsPerSample = 0;
    uint8_t loop = 0;
    // Sample frames (bytes from the start of the data for VAG); -1 when cleared.
    int32_t loopStart = -1;
    int32_t loopEnd = -1;
    uint32_t dataOffsetFrames = 0;

    // Releases both blocks, zeroes the fields and sets both loop points to -1.
    void clear();
};
