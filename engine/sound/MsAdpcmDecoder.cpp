/*
 * Reads the format header of an MS-ADPCM WAVE, checks the predictor bytes of its blocks and
 * decodes the blocks to interleaved 16-bit samples. MsAdpcmFormat::read must succeed first, since
 * the check and the decoder both rely on its channel count, block size and coefficient pairs
 * without testing them again. Each block carries its own start state, so nothing passes from one
 * block to the next; within a block, expand turns one nibble at a time into a sample and updates
 * that channel's state.
 */
#include "engine/sound/MsAdpcmDecoder.h"

#include "engine/core/RByteReader.h"

#include <algorithm>
#include <cstdint>

namespace qx::sound {

namespace {

const int16_t kStandardCoefficients[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
// Step factors in 256ths, indexed by the raw nibble: 230 shrinks the step to about 0.9 of its
// size, and 768, for nibble 8 (that is -8), triples it.
const int32_t kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

// One channel's state within a block; sample1 is the newest output and sample2 the one before it.
struct ChannelState {
    int32_t coefficient1 = 0;
    int32_t coefficient2 = 0;
    int32_t delta = 0;
    int32_t sample1 = 0;
    int32_t sample2 = 0;
};

// The sample uses the current step, and only then does the step adapt. With samples 100 and 50,
// coefficients 512 and -256, step 16 and nibble 2, the prediction is 150 and the sample 182; the
// step would fall to 14 and is held at 16.
int16_t expand(ChannelState& s, uint8_t nibble)
{
    // Coefficients from the file can be any 16-bit pair, whose products
    // overflow 32 bits.
    const auto predicted = static_cast<int32_t>((int64_t(s.sample1) * s.coefficient1 + int64_t(s.sample2) * s.coefficient2) / 256);
    // Four-bit two's complement: 7 stays 7, 8 becomes -8 and 15 becomes -1.
    const int32_t signedNibble = nibble >= 8 ? nibble - 16 : nibble;
    const int32_t sample = std::clamp(predicted + signedNibble * s.delta, -32768, 32767);
    // A hostile stream grows the step without bound; cap it where the
    // adaptation cannot overflow.
    s.delta = std::clamp(kAdaptation[nibble] * s.delta / 256, 16, INT32_MAX / 768);
    s.sample2 = s.sample1;
    s.sample1 = sample;
    return static_cast<int16_t>(sample);
}

}

bool MsAdpcmFormat::read(const uint8_t* fmt, uint32_t fmtSize)
{
    RByteReader reader(fmt, fmtSize);
    uint16_t tag = 0;
    uint16_t coefficientCount = 0;
    reader.u16(tag);
    reader.u16(channels);
    reader.skip(8);
    reader.u16(blockAlign);
    reader.skip(4);
    reader.u16(samplesPerBlock);
    reader.u16(coefficientCount);
    // Only the low byte counts as the channel number, so 0x0102 reads as 2.
    channels &= 0xFF;
    // Seven bytes per channel is the block header: a predictor byte, a 16-bit step and two 16-bit
    // samples. Those two samples are also why a block has at least 2.
    if (!reader.ok() || tag != 2 || channels == 0 || channels > 2 || samplesPerBlock < 2
        || blockAlign < 7u * channels)
        return false;
    coefficients.clear();
    for (uint32_t i = 0; i < 2u * coefficientCount; ++i) {
        int16_t c = 0;
        if (!reader.i16(c))
            return false;
        coefficients.push_back(c);
    }
    // A block must hold the samples it claims.
    const uint32_t nibbles = (uint32_t(samplesPerBlock) - 2) * channels;
    // A mono block of 256 bytes has 249 bytes after its header, or 498 nibbles, so it may claim up
    // to 500 samples.
    return !coefficients.empty() && (blockAlign - 7u * channels) * 2 >= nibbles;
}

bool MsAdpcmFormat::hasStandardCoefficients() const
{
    return coefficients.size() >= 14 && std::equal(kStandardCoefficients, kStandardCoefficients + 14, coefficients.begin());
}

bool msAdpcmPredictorsInRange(const MsAdpcmFormat& format, const uint8_t* data, uint32_t size)
{
    const uint32_t channels = format.channels;
    const size_t pairs = format.coefficients.size() / 2;
    RByteReader reader(data, size);
    // A tail shorter than the headers holds no block, as the decoder reads it.
    for (size_t at = 0; size - at >= 7u * channels; at += format.blockAlign) {
        for (uint32_t c = 0; c < channels; ++c) {
            uint8_t predictor = 0;
            if (!reader.peekLE(at + c, predictor) || predictor >= pairs)
                return false;
        }
        // Leaving here keeps at below size, so the unsigned size - at in the loop condition cannot
        // wrap.
        if (format.blockAlign >= size - at)
            break;
    }
    return true;
}

// Clears out first. A predictor out of range returns false, with the samples of earlier blocks
// still in out.
bool decodeMsAdpcm(const MsAdpcmFormat& format, const uint8_t* data, uint32_t size, std::vector<int16_t>& out)
{
    const uint32_t channels = format.channels;
    const uint32_t pairs = static_cast<uint32_t>(format.coefficients.size() / 2);
    out.clear();
    RByteReader reader(data, size);
    while (reader.remaining() >= 7u * channels) {
        // The sub-reader ends with the block or the data, whichever comes first, so a short last
        // block cannot read past its end.
        RByteReader block = reader.sub(reader.offset(), std::min<size_t>(format.blockAlign, reader.remaining()));
        reader.skip(block.size());
        ChannelState state[2];
        for (uint32_t c = 0; c < channels; ++c) {
            uint8_t predictor = 0;
            block.u8(predictor);
            if (predictor >= pairs)
                return false;
            state[c].coefficient1 = format.coefficients[2u * predictor];
            state[c].coefficient2 = format.coefficients[2u * predictor + 1];
        }
        // Header fields are grouped by kind, not by channel: all predictors, all steps, all newer
        // samples, then all older ones.
        for (uint32_t c = 0; c < channels; ++c) {
            int16_t v = 0;
            block.i16(v);
            state[c].delta = v;
        }
        for (uint32_t c = 0; c < channels; ++c) {
            int16_t v = 0;
            block.i16(v);
            state[c].sample1 = v;
        }
        for (uint32_t c = 0; c < channels; ++c) {
            int16_t v = 0;
            block.i16(v);
            state[c].sample2 = v;
        }
        // sample2 is the older of the two, so it goes out first.
        for (uint32_t c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(state[c].sample2));
        for (uint32_t c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(state[c].sample1));
        // Nibbles run through the frames channel by channel, high nibble first.
        const uint32_t nibbles = std::min<uint32_t>((uint32_t(format.samplesPerBlock) - 2) * channels,
                                                    static_cast<uint32_t>(block.remaining() * 2));
        uint8_t byte = 0;
        for (uint32_t i = 0; i < nibbles; ++i) {
            if (i % 2 == 0)
                block.u8(byte);
            // In stereo the high nibble belongs to channel 0 and the low one to channel 1; in mono
            // both go to channel 0, in that order.
            out.push_back(expand(state[i % channels], i % 2 == 0 ? byte >> 4 : byte & 0x0F));
        }
    }
    return true;
}

}
