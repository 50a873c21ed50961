#pragma once

#include "engine/core/rs_ptr.h"
#include "platform/audio/AudioVoice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class RSoundData;

namespace qx::audio {
class AudioDevice;
}

// A channel's holder of its source voice for one play. The voice reports the
// end of its buffer when the channel services it; the report only sets the
// flags that the rest of the service reads.
class XAudio2Implementer : public qx::audio::AudioVoiceCallback {
public:
    enum VoiceState : int32_t {
        VOICE_IDLE = 0,     // no buffer queued: a start must submit
        VOICE_STARTED = 1,
        VOICE_PAUSED = 2,
    };
    enum EndEvent : int32_t {
        END_NONE = 0,
        END_FINISHED = 1,  // the sound ended
        END_RESTART = 2,   // the sound reached its end and plays again
    };

    explicit XAudio2Implementer(const rs_ptr<RSoundData>& sound);
    ~XAudio2Implementer() override;

    // Makes the voice for the sound on the device: PCM and MS-ADPCM WAVEs and
    // decoded PCM; xWMA and every other kind are refused. MS-ADPCM that the
    // mixer cannot take as it is (no support, a loop off the block grid, a
    // short last block, other coefficients) is decoded to PCM here; a block
    // whose predictor names no pair never reaches the mixer (a description
    // set without a load may hold one) and the decoder refuses it.
    bool createSourceVoice(qx::audio::AudioDevice* device);
    void destroyVoice();
    // Submits the whole data, with the sound's loop region endlessly when
    // asked and the sound has one. Counts the sound's users around the call.
    bool submitSound(bool loop);

    void onBufferEnd() override;

    qx::audio::AudioVoice* voice() const { return m_voice.get(); }
    const rs_ptr<RSoundData>& sound() const { return m_sound; }

    int32_t looping = 0;
    uint8_t paused = 0;
    std::atomic<int32_t> refillRequested{0};
    std::atomic<int32_t> ignoreBufferEnds{0};
    std::atomic<int32_t> endEvent{END_NONE};
    int32_t voiceState = VOICE_IDLE;

private:
    bool submitBuffer(bool loop);

    rs_ptr<RSoundData> m_sound;
    std::unique_ptr<qx::audio::AudioVoice> m_voice;
    // The samples as the voice takes them, when they differ from the sound's
    // data (MS-ADPCM decoded here).
    std::vector<uint8_t> m_decoded;
    uint32_t m_frameBytes = 0;
};
