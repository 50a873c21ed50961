#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/sound/RSoundData.h"

#include <cstdint>
#include <memory>

class RAudioBehavior;
class XAudio2Implementer;

// One playback channel. It is free while it holds no sound; each play makes
// a source voice that lives until the play ends. Every operation runs under
// the sound manager's lock, on the main thread.
class RSoundChannel {
public:
    RSoundChannel();
    ~RSoundChannel();
    RSoundChannel(const RSoundChannel&) = delete;
    RSoundChannel& operator=(const RSoundChannel&) = delete;

    // Starts the sound; fadeInMs 0 starts at the volume at once. False, with
    // the channel left free, when the sound cannot play.
    bool play(const rs_ptr<RSoundData>& sound, uint32_t fadeInMs, bool loop, float frequencyRatio, float volume);
    // Fades to silence over at least 16 ms, then stops; nothing while a
    // stop is already under way.
    void fadeOutAndStop(uint32_t fadeMs);
    void stopNow();
    void setPaused(bool paused);
    void setVolume(float volume);
    void setLiveVolume(float volume);
    // At once for 0 ms, else a linear fade from the volume.
    void changeVolume(float target, uint32_t ms);
    // The service: resubmits a loop without a region, frees the channel at
    // the end of a one-shot.
    void update();
    // Teardown: the voice goes, the counters stay.
    void releaseVoice();
    // Start-up: no sound, volumes 1.0, present.
    void reset();
    float getPlayedSeconds() const;

    // Called by the fade behaviour. Only the end of the newest fade ends the
    // fading: an older one deleted later (one of an ended play, whose
    // behaviours go at the next service) leaves the newer one running.
    void beginFade(const RAudioBehavior* fade, float from, float to);
    void endFade(const RAudioBehavior* fade);

    bool isPlaying() const { return m_sound != nullptr; }
    bool exists() const { return m_exists; }
    const rs_ptr<RSoundData>& sound() const { return m_sound; }
    bool isStopping() const { return m_stopping; }
    bool isFading() const { return m_fading; }
    bool isPaused() const { return m_paused; }
    float volume() const { return m_volume; }
    float liveVolume() const { return m_liveVolume; }
    float frequencyRatio() const { return m_frequencyRatio; }
    XAudio2Implementer* implementer() const { return m_implementer.get(); }

private:
    bool prepare(const rs_ptr<RSoundData>& sound);
    void release();
    void applyVolume();
    void deleteImplementer();

    bool m_exists = false;
    bool m_starting = false;
    bool m_stopping = false;
    bool m_fading = false;
    const RAudioBehavior* m_fade = nullptr;
    rs_ptr<RSoundData> m_sound;
    float m_volume = 1.0f;
    float m_liveVolume = 1.0f;
    float m_volumeFactor = 1.0f;
    bool m_paused = false;
    float m_playedSeconds = 0.0f;
    uint32_t m_startMs = 0;
    std::unique_ptr<XAudio2Implementer> m_implementer;
    float m_frequencyRatio = 1.0f;
};
