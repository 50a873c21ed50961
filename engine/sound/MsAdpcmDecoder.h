#pragma once

#include <cstdint>
#include <vector>

namespace qx::sound {

// The block layout of an MS-ADPCM WAVE, read from its "fmt " payload.
struct MsAdpcmFormat {
    uint16_t channels = 0;
    uint16_t blockAlign = 0;
    uint16_t samplesPerBlock = 0;
    std::vector<int16_t> coefficients;  // pairs

    // False when the payload lacks the fields or they do not fit together.
    bool read(const uint8_t* fmt, uint32_t fmtSize);
    // The seven pairs that every decoder assumes.
    bool hasStandardCoefficients() const;
};

// True when the predictor byte of every channel of every block (a short
// last block's included) names one of the format's coefficient pairs. The
// mixer's own decoder indexes its table with that byte unchecked.
bool msAdpcmPredictorsInRange(const MsAdpcmFormat& format, const uint8_t* data, uint32_t size);

// Decodes MS-ADPCM blocks to interleaved 16-bit PCM, a short last block
// included; the predictor index of each block must name a coefficient pair.
bool decodeMsAdpcm(const MsAdpcmFormat& format, const uint8_t* data, uint32_t size, std::vector<int16_t>& out);

}
