#pragma once

#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioVoiceCallback.h"

#include <cstdint>
#include <memory>

namespace qx::audio {

class AudioDevice;

// A source voice: one mixer source that plays one submitted buffer at a time.
// Mono plays at full level on both front channels and stereo goes left to
// left and right to right, centred and relative to the listener. The end of
// the buffer is noticed by service(), which the owner calls periodically.
class AudioVoice {
public:
    // Null when the format is not one the mixer plays.
    static std::unique_ptr<AudioVoice> create(AudioDevice& device, const AudioFormat& format,
                                              AudioVoiceCallback* callback);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // False while a buffer is still queued, for data that is not whole
    // frames (whole blocks for MS-ADPCM), a loop region outside the data or
    // a finite loop count other than 0.
    bool submitBuffer(const AudioBuffer& buffer);
    // Plays the queued buffer, or the next one submitted, from where it was.
    void start();
    // Holds the position; start resumes.
    void stop();
    // Drops the queued buffer; its end is reported.
    void flush();
    uint32_t queuedBuffers() const;
    void setVolume(float volume);
    void setFrequencyRatio(float ratio);
    // Reports the end of a buffer that has played out.
    void service();

private:
    AudioVoice(const AudioFormat& format, AudioVoiceCallback* callback, uint32_t source);
    bool upload(const AudioBuffer& buffer);
    void detachBuffer();

    AudioFormat m_format;
    AudioVoiceCallback* m_callback;
    uint32_t m_source;
    // The mixer's copy of the last submitted bytes, reused when they come
    // again (a loop without a region resubmits them); the loop region is set
    // on it at each submission.
    uint32_t m_buffer = 0;
    const uint8_t* m_bufferData = nullptr;
    uint32_t m_bufferSize = 0;
    bool m_queued = false;
    bool m_started = false;
};

}
