/*
 * Feeds hand-built mono blocks to the MS-ADPCM decoder to check its arithmetic at the limits and
 * its refusal of a bad predictor index.
 */
#include "engine/sound/MsAdpcmDecoder.h"

#include <gtest/gtest.h>

using qx::sound::MsAdpcmFormat;

namespace {

// One mono block of 4 frames: predictor index, delta, the two history
// samples, then one byte of two nibbles.
std::vector<uint8_t> monoBlock(uint8_t predictor, int16_t sample1, int16_t sample2, uint8_t nibbles)
{
    const auto lo = [](int16_t v) { return static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF); };
    const auto hi = [](int16_t v) { return static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8); };
    // Multi-byte fields are little-endian, so 16, 0 is a delta of 16.
    return {predictor, 16, 0, lo(sample1), hi(sample1), lo(sample2), hi(sample2), nibbles};
}

MsAdpcmFormat monoFormat(std::vector<int16_t> coefficients)
{
    MsAdpcmFormat format;
    format.channels = 1;
    // Seven header bytes and one nibble byte make 8; two history samples and two nibbles make 4
    // frames.
    format.blockAlign = 8;
    format.samplesPerBlock = 4;
    format.coefficients = std::move(coefficients);
    return format;
}

}

TEST(MsAdpcmDecoderTest, ExtremeCoefficientsFromTheFilePredictWithoutOverflow)
{
    // The products add up to 2^31, one more than a signed 32-bit integer holds. The first
    // prediction is clamped to 32767, and the next is (32767 x -32768 + 32768 x 32768) / 256 =
    // 128.
    const auto format = monoFormat({-32768, -32768});
    const auto block = monoBlock(0, -32768, -32768, 0x00);
    std::vector<int16_t> pcm;
    ASSERT_TRUE(qx::sound::decodeMsAdpcm(format, block.data(), static_cast<uint32_t>(block.size()), pcm));
    // (-32768 x -32768) x 2 / 256 is far above the 16-bit range.
    EXPECT_EQ(pcm, (std::vector<int16_t>{-32768, -32768, 32767, 128}));
}

TEST(MsAdpcmDecoderTest, PredictorIndexOutsideTheTableFails)
{
    const auto format = monoFormat({256, 0});
    // The table has one coefficient pair, so index 1 is the first invalid one.
    const auto block = monoBlock(1, 0, 0, 0x00);
    std::vector<int16_t> pcm;
    EXPECT_FALSE(qx::sound::decodeMsAdpcm(format, block.data(), static_cast<uint32_t>(block.size()), pcm));
}
