#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace qx::audio {

struct AudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    uint32_t sampleRate = 0;
    bool msAdpcm = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    ~Impl()
    {
        if (context) {
            if (alcGetCurrentContext() == context)
                alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device)
            alcCloseDevice(device);
    }

    // Makes the context current and reads what the mixer offers.
    bool finish()
    {
        if (!context || !alcMakeContextCurrent(context))
            return false;
        ALCint rate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
        sampleRate = rate > 0 ? static_cast<uint32_t>(rate) : 0;
        msAdpcm = alIsExtensionPresent("AL_SOFT_MSADPCM") && alIsExtensionPresent("AL_SOFT_block_alignment");
        // Voices need loop regions and unpanned channels; a mixer without
        // them counts as no device.
        return alIsExtensionPresent("AL_SOFT_loop_points") && alIsExtensionPresent("AL_SOFT_direct_channels");
    }
};

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::openDefault(const char* name)
{
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(name);
    if (!impl->device)
        return nullptr;
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->finish())
        return nullptr;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

std::unique_ptr<AudioDevice> AudioDevice::openLoopback(uint32_t sampleRate)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    auto openLoopbackDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopbackDevice || !impl->renderSamples)
        return nullptr;
    impl->device = openLoopbackDevice(nullptr);
    if (!impl->device)
        return nullptr;
    impl->loopback = true;
    // Float output without limiter or head-related filtering, so that the
    // rendered samples are the mix itself.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
        ALC_FREQUENCY, static_cast<ALCint>(sampleRate),
        ALC_HRTF_SOFT, ALC_FALSE,
        ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
        0,
    };
    impl->context = alcCreateContext(impl->device, attributes);
    if (!impl->finish())
        return nullptr;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

bool AudioDevice::isLoopback() const { return m_impl->loopback; }

uint32_t AudioDevice::sampleRate() const { return m_impl->sampleRate; }

bool AudioDevice::supportsMsAdpcm() const { return m_impl->msAdpcm; }

void AudioDevice::render(float* out, uint32_t frames)
{
    if (m_impl->loopback && frames)
        m_impl->renderSamples(m_impl->device, out, static_cast<ALCsizei>(frames));
}

}
