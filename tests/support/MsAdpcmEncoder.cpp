/*
 * Encodes interleaved 16-bit samples into MS-ADPCM blocks and records what those blocks decode to.
 * For each block and channel a trial run picks the coefficient pair, the block header is written
 * from the chosen states, and the same states then run through the remaining samples. Nibbles and
 * expected output therefore come from the same arithmetic.
 */
#include "tests/support/MsAdpcmEncoder.h"

#include "engine/core/RByteWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qx::test {

namespace {

const int32_t kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
const int32_t kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

// sample1 is the newest reconstructed sample and sample2 the one before it. delta is the quantiser
// step and starts at 16, the floor that encodeSample also keeps.
struct ChannelState {
    int32_t predictor = 0;
    int32_t delta = 16;
    int32_t sample1 = 0;
    int32_t sample2 = 0;
};

int16_t clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Encodes one sample, advancing the state as the decoder will; returns the nibble.
uint8_t encodeSample(ChannelState& s, int32_t x, int16_t& decoded)
{
    // The weights are fixed point with 256 as one. The division truncates toward zero: -300 / 256
    // gives -1, where an arithmetic shift would give -2.
    const int32_t predicted = (s.sample1 * kCoefficients[s.predictor][0] + s.sample2 * kCoefficients[s.predictor][1]) / 256;
    const double step = static_cast<double>(x - predicted) / s.delta;
    const int32_t code = std::clamp(static_cast<int32_t>(std::lround(step)), -8, 7);
    // From a fresh state, x = 100 gives 100 / 16 = 6.25, so code 6, decoded 96 and a new delta of
    // 512 * 16 / 256 = 32. Later predictions use 96, not 100, so the error does not build up.
    decoded = clamp16(predicted + code * s.delta);
    const uint8_t nibble = static_cast<uint8_t>(code & 0x0F);
    s.delta = std::max(16, kAdaptation[nibble] * s.delta / 256);
    s.sample2 = s.sample1;
    s.sample1 = decoded;
    return nibble;
}

// The predictor with the smallest error over the block for one channel.
ChannelState bestStart(const std::vector<int16_t>& in, size_t first, uint16_t channels, uint16_t channel,
                       uint16_t samplesPerBlock)
{
    ChannelState best;
    int64_t bestError = std::numeric_limits<int64_t>::max();
    for (int32_t p = 0; p < 7; ++p) {
        ChannelState s;
        s.predictor = p;
        s.sample2 = in[first * channels + channel];
        s.sample1 = in[(first + 1) * channels + channel];
        // Copied before the trial changes s, because the block header needs the starting state. On
        // equal errors the lower predictor index wins.
        ChannelState start = s;
        int64_t error = 0;
        for (uint16_t i = 2; i < samplesPerBlock; ++i) {
            int16_t d;
            const int32_t x = in[(first + i) * channels + channel];
            encodeSample(s, x, d);
            error += std::abs(x - d);
        }
        if (error < bestError) {
            bestError = error;
            best = start;
        }
    }
    return best;
}

}

MsAdpcmEncoded encodeMsAdpcm(const std::vector<int16_t>& interleaved, uint16_t channels, uint16_t samplesPerBlock)
{
    MsAdpcmEncoded out;
    out.samplesPerBlock = samplesPerBlock;
    // The header takes 7 bytes a channel and already holds two frames; the others cost half a byte
    // a sample. Stereo with 500 samples gives 14 + 498 = 512.
    out.blockAlign = static_cast<uint16_t>(7 * channels + (samplesPerBlock - 2) * channels / 2);
    const size_t frames = interleaved.size() / channels;
    const size_t blocks = (frames + samplesPerBlock - 1) / samplesPerBlock;
    // Samples that do not fill a whole frame are dropped here, before the last block is padded.
    std::vector<int16_t> in(interleaved.begin(), interleaved.begin() + frames * channels);
    in.resize(blocks * samplesPerBlock * channels, 0);
    RByteWriter w;
    for (size_t b = 0; b < blocks; ++b) {
        const size_t first = b * samplesPerBlock;
        std::vector<ChannelState> state;
        for (uint16_t c = 0; c < channels; ++c)
            state.push_back(bestStart(in, first, channels, c, samplesPerBlock));
        for (const auto& s : state)
            w.u8(static_cast<uint8_t>(s.predictor));
        for (const auto& s : state)
            w.i16(static_cast<int16_t>(s.delta));
        for (const auto& s : state)
            w.i16(static_cast<int16_t>(s.sample1));
        for (const auto& s : state)
            w.i16(static_cast<int16_t>(s.sample2));
        // sample2 is the block's first frame and sample1 its second, so the output takes them in
        // the reverse of the header's order.
        for (const auto& s : state)
            out.decoded.push_back(static_cast<int16_t>(s.sample2));
        for (const auto& s : state)
            out.decoded.push_back(static_cast<int16_t>(s.sample1));
        // Nibbles run through the frames channel by channel, high nibble first.
        bool high = true;
        uint8_t byte = 0;
        for (uint16_t i = 2; i < samplesPerBlock; ++i) {
            for (uint16_t c = 0; c < channels; ++c) {
                int16_t d;
                const uint8_t nibble = encodeSample(state[c], in[(first + i) * channels + c], d);
                out.decoded.push_back(d);
                // The halves alternate by nibble, not by channel. A byte is written on its low
                // half, so an odd number of nibbles in a block would lose the last one.
                if (high) {
                    byte = static_cast<uint8_t>(nibble << 4);
                } else {
                    w.u8(static_cast<uint8_t>(byte | nibble));
                }
                high = !high;
            }
        }
    }
    out.data = w.buffer();
    return out;
}

}
