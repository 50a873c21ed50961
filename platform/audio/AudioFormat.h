#pragma once

#include <cstdint>

namespace qx::audio {

// What a source voice is made for: the sample encoding of the one buffer it
// plays. Mono and stereo only.
struct AudioFormat {
    enum class Encoding { Pcm, MsAdpcm };

    Encoding encoding = Encoding::Pcm;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    // 8 (unsigned) or 16 (signed) for PCM; 4 for MS-ADPCM.
    uint16_t bitsPerSample = 0;
    // MS-ADPCM only: the bytes and the sample frames of one block.
    uint16_t blockAlign = 0;
    uint16_t samplesPerBlock = 0;
};

// The buffer submitted to a voice. The bytes are copied into the mixer; a
// later submission of the same bytes to the same voice reuses that copy, so
// they must not change while the voice lives. The loop region, in sample
// frames, plays again and again once reached; a loop count of 0 plays the
// buffer once.
struct AudioBuffer {
    // Loops until the buffer is flushed.
    static constexpr uint32_t kLoopInfinite = 255;

    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t loopBegin = 0;
    uint32_t loopLength = 0;
    uint32_t loopCount = 0;
};

}
