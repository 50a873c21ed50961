#include "platform/audio/AudioVoice.h"

#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace qx::audio {

namespace {

bool isPlayable(const AudioDevice& device, const AudioFormat& format)
{
    if ((format.channels != 1 && format.channels != 2) || format.sampleRate == 0)
        return false;
    if (format.encoding == AudioFormat::Encoding::Pcm)
        return format.bitsPerSample == 8 || format.bitsPerSample == 16;
    // A block holds a 7-byte header per channel (with two samples) and one
    // nibble per further sample.
    const uint32_t channels = format.channels;
    const uint32_t spb = format.samplesPerBlock;
    return device.supportsMsAdpcm() && spb >= 2 && ((spb - 2) * channels) % 2 == 0
        && format.blockAlign == 7 * channels + (spb - 2) * channels / 2;
}

uint32_t frameCount(const AudioFormat& format, uint32_t size)
{
    if (format.encoding == AudioFormat::Encoding::MsAdpcm)
        return size % format.blockAlign ? 0 : size / format.blockAlign * format.samplesPerBlock;
    const uint32_t frameBytes = format.channels * format.bitsPerSample / 8u;
    return size % frameBytes ? 0 : size / frameBytes;
}

// The mixer pans mono sources (at less than full level), so a mono buffer is
// widened to two equal channels, which go to the outputs unpanned.
std::vector<uint8_t> widenToStereo(const AudioFormat& format, const uint8_t* data, uint32_t size)
{
    std::vector<uint8_t> out(size_t(size) * 2);
    uint8_t* dst = out.data();
    if (format.encoding == AudioFormat::Encoding::Pcm) {
        const uint32_t sampleBytes = format.bitsPerSample / 8u;
        for (uint32_t i = 0; i < size; i += sampleBytes) {
            std::memcpy(dst, data + i, sampleBytes);
            std::memcpy(dst + sampleBytes, data + i, sampleBytes);
            dst += 2 * sampleBytes;
        }
        return out;
    }
    // A stereo block interleaves the header fields (predictor byte, then the
    // 16-bit delta and the two history samples) and packs left in the high
    // nibble, right in the low one; both channels carry the mono stream.
    for (uint32_t block = 0; block < size; block += format.blockAlign) {
        const uint8_t* in = data + block;
        *dst++ = in[0];
        *dst++ = in[0];
        for (uint32_t field = 1; field < 7; field += 2) {
            std::memcpy(dst, in + field, 2);
            std::memcpy(dst + 2, in + field, 2);
            dst += 4;
        }
        for (uint32_t i = 7; i < format.blockAlign; ++i) {
            const uint8_t high = in[i] >> 4;
            const uint8_t low = in[i] & 0x0F;
            *dst++ = static_cast<uint8_t>(high << 4 | high);
            *dst++ = static_cast<uint8_t>(low << 4 | low);
        }
    }
    return out;
}

ALenum stereoFormat(const AudioFormat& format)
{
    if (format.encoding == AudioFormat::Encoding::MsAdpcm)
        return AL_FORMAT_STEREO_MSADPCM_SOFT;
    return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}

std::unique_ptr<AudioVoice> AudioVoice::create(AudioDevice& device, const AudioFormat& format,
                                               AudioVoiceCallback* callback)
{
    if (!isPlayable(device, format))
        return nullptr;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    // Volumes above 1 amplify; the mixer would cap them at 1 by default.
    alSourcef(source, AL_MAX_GAIN, std::numeric_limits<float>::max());
    return std::unique_ptr<AudioVoice>(new AudioVoice(format, callback, source));
}

AudioVoice::AudioVoice(const AudioFormat& format, AudioVoiceCallback* callback, uint32_t source)
    : m_format(format), m_callback(callback), m_source(source)
{
}

AudioVoice::~AudioVoice()
{
    ALuint source = m_source;
    alDeleteSources(1, &source);
    if (m_buffer) {
        ALuint buffer = m_buffer;
        alDeleteBuffers(1, &buffer);
    }
}

bool AudioVoice::upload(const AudioBuffer& buffer)
{
    std::vector<uint8_t> widened;
    const uint8_t* bytes = buffer.data;
    uint32_t size = buffer.size;
    if (uint64_t(size) * (3 - m_format.channels) > INT32_MAX)
        return false;
    if (m_format.channels == 1) {
        widened = widenToStereo(m_format, buffer.data, buffer.size);
        bytes = widened.data();
        size = static_cast<uint32_t>(widened.size());
    }
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR)
        return false;
    if (m_format.encoding == AudioFormat::Encoding::MsAdpcm)
        alBufferi(name, AL_UNPACK_BLOCK_ALIGNMENT_SOFT, m_format.samplesPerBlock);
    alBufferData(name, stereoFormat(m_format), bytes, static_cast<ALsizei>(size),
                 static_cast<ALsizei>(m_format.sampleRate));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &name);
        return false;
    }
    if (m_buffer) {
        ALuint old = m_buffer;
        alDeleteBuffers(1, &old);
    }
    m_buffer = name;
    m_bufferData = buffer.data;
    m_bufferSize = buffer.size;
    return true;
}

void AudioVoice::detachBuffer()
{
    alSourceRewind(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
}

bool AudioVoice::submitBuffer(const AudioBuffer& buffer)
{
    if (m_queued || !buffer.data || buffer.size == 0)
        return false;
    const uint32_t frames = frameCount(m_format, buffer.size);
    if (frames == 0)
        return false;
    uint32_t loopEnd = frames;
    if (buffer.loopCount != 0) {
        // The mixer loops without end or not at all.
        if (buffer.loopCount != AudioBuffer::kLoopInfinite || buffer.loopBegin >= frames)
            return false;
        if (buffer.loopLength != 0) {
            if (buffer.loopLength > frames - buffer.loopBegin)
                return false;
            loopEnd = buffer.loopBegin + buffer.loopLength;
        }
    }
    detachBuffer();
    if ((buffer.data != m_bufferData || buffer.size != m_bufferSize || !m_buffer) && !upload(buffer))
        return false;
    const ALint loopPoints[2] = {static_cast<ALint>(buffer.loopCount ? buffer.loopBegin : 0),
                                 static_cast<ALint>(loopEnd)};
    alBufferiv(m_buffer, AL_LOOP_POINTS_SOFT, loopPoints);
    alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer));
    alSourcei(m_source, AL_LOOPING, buffer.loopCount ? AL_TRUE : AL_FALSE);
    m_queued = true;
    if (m_started)
        alSourcePlay(m_source);
    return true;
}

void AudioVoice::start()
{
    m_started = true;
    if (!m_queued)
        return;
    // A source that has already played out waits for service() to report
    // its end; playing it again here would restart it.
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state == AL_INITIAL || state == AL_PAUSED)
        alSourcePlay(m_source);
}

void AudioVoice::stop()
{
    m_started = false;
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        alSourcePause(m_source);
}

void AudioVoice::flush()
{
    if (!m_queued)
        return;
    detachBuffer();
    m_queued = false;
    if (m_callback)
        m_callback->onBufferEnd();
}

uint32_t AudioVoice::queuedBuffers() const { return m_queued ? 1 : 0; }

void AudioVoice::setVolume(float volume) { alSourcef(m_source, AL_GAIN, volume > 0.0f ? volume : 0.0f); }

void AudioVoice::setFrequencyRatio(float ratio)
{
    if (ratio > 0.0f)
        alSourcef(m_source, AL_PITCH, ratio);
}

void AudioVoice::service()
{
    if (!m_queued || !m_started)
        return;
    ALint state = AL_PLAYING;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED)
        return;
    m_queued = false;
    if (m_callback)
        m_callback->onBufferEnd();
}

}
