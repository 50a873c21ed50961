#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx::tools {

// Builds RIFF files chunk by chunk for the sound tests and seeds. Sizes are written as
// the chunks hold them; badChunk writes a header whose size is a lie.
class WaveWriter {
public:
    // "fmt " payloads.
    static std::vector<uint8_t> fmtPcm(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1);
    static std::vector<uint8_t> fmtMsAdpcm(uint16_t channels, uint32_t rate, uint16_t blockAlign,
                                           uint16_t samplesPerBlock);
    static std::vector<uint8_t> fmtExtensible(uint16_t channels, uint32_t rate, uint16_t bits,
                                              const uint8_t subFormat[16]);
    static std::vector<uint8_t> fact(uint32_t frames, uint32_t skip = 0);
    // One loop in a sampler chunk.
    static std::vector<uint8_t> smpl(uint32_t start, uint32_t end, uint32_t playCount, uint32_t loops = 1);
    static std::vector<uint8_t> wsmp(uint32_t looping, uint32_t start, uint32_t end);
    static std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples);

    WaveWriter& chunk(const std::string& id, const std::vector<uint8_t>& payload);
    // A chunk header claiming size bytes, followed by only the given payload.
    WaveWriter& badChunk(const std::string& id, uint32_t size, const std::vector<uint8_t>& payload = {});
    std::vector<uint8_t> bytes(const std::string& form = "WAVE") const;

    // A complete 16-bit PCM WAVE of interleaved samples.
    static std::vector<uint8_t> pcm16Wave(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples);
    // A mono 16-bit sine tone at a quarter of full scale; looped, a "smpl"
    // chunk repeats all of it for ever.
    static std::vector<uint8_t> tone(uint32_t rate, uint32_t frames, double hertz, bool looped);

private:
    std::vector<uint8_t> m_body;
};

// Interleaved 16-bit sine frames, every channel the same.
std::vector<int16_t> sineWave(uint32_t frames, uint16_t channels, double hertz, uint32_t rate, double amplitude);

}
