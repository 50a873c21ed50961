#pragma once

#include <cstdint>
#include <vector>

namespace qx::test {

// MS-ADPCM blocks with the standard coefficient table, and the samples a
// decoder must reproduce from them (the encoder's own reconstruction), for
// checking decoders against an independent reference.
struct MsAdpcmEncoded {
    std::vector<uint8_t> data;
    // Interleaved, one frame per encoded frame (the last block is padded
    // with silence).
    std::vector<int16_t> decoded;
    uint16_t blockAlign = 0;
    uint16_t samplesPerBlock = 0;
};

// samplesPerBlock must be at least 2, and even for mono.
MsAdpcmEncoded encodeMsAdpcm(const std::vector<int16_t>& interleaved, uint16_t channels, uint16_t samplesPerBlock);

}
