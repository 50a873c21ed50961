#pragma once

#include <cstdint>
#include <memory>

namespace qx::audio {

// The mastering voice: an output device with its mixing context. The voices
// of a device are made and used while it is the one open device, which the
// process-wide current context of the mixer requires.
class AudioDevice {
public:
    // The system's output device, or the one of that name; null when none
    // opens, and the game then runs silent.
    static std::unique_ptr<AudioDevice> openDefault(const char* name = nullptr);
    // A device that mixes into memory on request (render) instead of playing:
    // interleaved stereo float at the given rate. Null when the mixer lacks it.
    static std::unique_ptr<AudioDevice> openLoopback(uint32_t sampleRate);

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isLoopback() const;
    uint32_t sampleRate() const;
    // Whether the mixer takes MS-ADPCM buffers itself.
    bool supportsMsAdpcm() const;
    // Loopback devices only: mixes the next frames into out (2 floats each).
    void render(float* out, uint32_t frames);

private:
    struct Impl;
    explicit AudioDevice(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}
