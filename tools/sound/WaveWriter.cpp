/*
 * Assembles RIFF sound files in memory. Static helpers produce the payloads of the single chunks,
 * the chunk calls append them to a shared body with their headers, and the final call puts the
 * RIFF header before that body. Chunks appear in the file in the order of the calls. Whole-file
 * helpers combine these steps for plain 16-bit PCM, with samples from a sine generator.
 */
#include "tools/sound/WaveWriter.h"

#include "engine/core/RByteWriter.h"

#include <cmath>

namespace qx::tools {

namespace {

// An id is always four bytes: a shorter one is filled up with spaces, so "fmt" becomes "fmt ", and
// a longer one is cut.
void fourCc(RByteWriter& w, const std::string& id)
{
    for (size_t i = 0; i < 4; ++i)
        w.u8(i < id.size() ? static_cast<uint8_t>(id[i]) : ' ');
}

}

std::vector<uint8_t> WaveWriter::fmtPcm(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag)
{
    RByteWriter w;
    // Bytes per frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4, and at 22050 Hz the
    // byte rate below is 88200.
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    w.u16(tag);
    w.u16(channels);
    w.u32(rate);
    w.u32(rate * blockAlign);
    w.u16(blockAlign);
    w.u16(bits);
    return w.buffer();
}

std::vector<uint8_t> WaveWriter::fmtMsAdpcm(uint16_t channels, uint32_t rate, uint16_t blockAlign,
                                            uint16_t samplesPerBlock)
{
    static const int16_t kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64},
                                                {240, 0}, {460, -208}, {392, -232}};
    RByteWriter w;
    w.u16(2);
    w.u16(channels);
    w.u32(rate);
    // Multiplying before dividing keeps the precision of the integer result. samplesPerBlock must
    // not be 0.
    w.u32(rate * blockAlign / samplesPerBlock);
    w.u16(blockAlign);
    w.u16(4);
    // Size of the fields that follow: 2 bytes for the samples per block, 2 for the pair count and
    // 7 * 4 for the pairs, 32 in all.
    w.u16(32);
    w.u16(samplesPerBlock);
    w.u16(7);
    for (const auto& pair : kCoefficients) {
        w.i16(pair[0]);
        w.i16(pair[1]);
    }
    return w.buffer();
}

std::vector<uint8_t> WaveWriter::fmtExtensible(uint16_t channels, uint32_t rate, uint16_t bits,
                                               const uint8_t subFormat[16])
{
    RByteWriter w;
    // Reuses the 16-byte PCM layout with the tag that marks the extensible format; the 22 bytes
    // announced next are 2 for the valid bits, 4 for the speaker mask and 16 for the sub-format.
    w.bytes(fmtPcm(channels, rate, bits, 0xFFFE).data(), 16);
    w.u16(22);
    w.u16(bits);
    // Front centre for mono, front left and right for every other channel count.
    w.u32(channels == 1 ? 0x4 : 0x3);
    w.bytes(subFormat, 16);
    return w.buffer();
}

std::vector<uint8_t> WaveWriter::fact(uint32_t frames, uint32_t skip)
{
    RByteWriter w;
    w.u32(frames);
    w.u32(0);
    w.u32(skip);
    return w.buffer();
}

std::vector<uint8_t> WaveWriter::smpl(uint32_t start, uint32_t end, uint32_t playCount, uint32_t loops)
{
    RByteWriter w;
    // Seven 32-bit header fields left at zero, ahead of the loop count. With one more field and 24
    // bytes per loop, a single loop makes 60 bytes.
    w.fill(0, 28);
    w.u32(loops);
    w.u32(0);
    for (uint32_t i = 0; i < loops; ++i) {
        w.u32(i);
        w.u32(0);
        w.u32(start);
        // The end is the last frame played, not one past it, and a play count of 0 repeats without
        // end.
        w.u32(end);
        w.u32(0);
        w.u32(playCount);
    }
    return w.buffer();
}

std::vector<uint8_t> WaveWriter::wsmp(uint32_t looping, uint32_t start, uint32_t end)
{
    RByteWriter w;
    w.u32(20);
    w.u32(0);
    w.u32(looping);
    w.u32(0);
    w.u32(0);
    w.u32(start);
    w.u32(end);
    return w.buffer();
}

std::vector<uint8_t> WaveWriter::pcm16Bytes(const std::vector<int16_t>& samples)
{
    RByteWriter w;
    for (int16_t s : samples)
        w.i16(s);
    return w.buffer();
}

WaveWriter& WaveWriter::chunk(const std::string& id, const std::vector<uint8_t>& payload)
{
    RByteWriter w;
    fourCc(w, id);
    w.u32(static_cast<uint32_t>(payload.size()));
    w.bytes(payload.data(), payload.size());
    // RIFF chunks start at even offsets. The pad byte is not part of the size written above: a
    // 3-byte payload states 3 but takes 8 + 3 + 1 = 12 bytes.
    w.align(2);
    m_body.insert(m_body.end(), w.buffer().begin(), w.buffer().end());
    return *this;
}

WaveWriter& WaveWriter::badChunk(const std::string& id, uint32_t size, const std::vector<uint8_t>& payload)
{
    RByteWriter w;
    fourCc(w, id);
    // The size is stored as given and no pad byte follows, so the payload may be shorter or longer
    // than the header claims.
    w.u32(size);
    w.bytes(payload.data(), payload.size());
    m_body.insert(m_body.end(), w.buffer().begin(), w.buffer().end());
    return *this;
}

std::vector<uint8_t> WaveWriter::bytes(const std::string& form) const
{
    RByteWriter w;
    fourCc(w, "RIFF");
    // Counts the form id and the body but not the first 8 bytes: a 36-byte body gives 40 in a file
    // of 48 bytes.
    w.u32(static_cast<uint32_t>(4 + m_body.size()));
    fourCc(w, form);
    w.bytes(m_body.data(), m_body.size());
    return w.buffer();
}

std::vector<uint8_t> WaveWriter::pcm16Wave(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    return WaveWriter().chunk("fmt ", fmtPcm(channels, rate, 16)).chunk("data", pcm16Bytes(samples)).bytes();
}

std::vector<uint8_t> WaveWriter::tone(uint32_t rate, uint32_t frames, double hertz, bool looped)
{
    WaveWriter wave;
    wave.chunk("fmt ", fmtPcm(1, rate, 16));
    // Without frames there is nothing to loop, and frames - 1 would wrap round to the largest
    // 32-bit value.
    if (looped && frames > 0)
        wave.chunk("smpl", smpl(0, frames - 1, 0));
    return wave.chunk("data", pcm16Bytes(sineWave(frames, 1, hertz, rate, 0.25))).bytes();
}

std::vector<int16_t> sineWave(uint32_t frames, uint16_t channels, double hertz, uint32_t rate, double amplitude)
{
    std::vector<int16_t> out;
    out.reserve(size_t(frames) * channels);
    const double step = 2.0 * M_PI * hertz / rate;
    for (uint32_t i = 0; i < frames; ++i) {
        // The phase comes from the frame index instead of a running sum, so rounding errors do not
        // build up. An amplitude of at most 1 keeps the result within 16 bits; 0.25 peaks at 8192.
        const auto v = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(step * i)));
        for (uint16_t c = 0; c < channels; ++c)
            out.push_back(v);
    }
    return out;
}

}
