/*
 * Runs one playing sound at a time on a channel: play takes the sound and builds a voice for it,
 * update reacts to the voice's events, and stopNow or a finished buffer tears it down again.
 * Volume changes over time are handed to RAudioBehavior objects, which call back into the channel.
 * The sound's user and play counts go up when a play begins and come down in release, so each play
 * must end there.
 */
#include "engine/sound/RSoundChannel.h"

#include "engine/core/RScopedLock.h"
#include "engine/core/RSystem.h"
#include "engine/sound/RAudioBehavior_fade.h"
#include "engine/sound/RAudioBehavior_stop.h"
#include "engine/sound/RSoundManager.h"
#include "engine/sound/XAudio2Implementer.h"

#include <algorithm>

namespace {

constexpr uint32_t kMinimumFadeMs = 16;
constexpr float kMinimumRatio = 1.0f / 1024.0f;
constexpr float kMaximumRatio = 1024.0f;

bool isPlayableCodec(int32_t codec)
{
    return codec == SOUND_CODEC_PCM16 || codec == SOUND_CODEC_PCM8 || codec == SOUND_CODEC_MS_ADPCM
        || codec == SOUND_CODEC_XWMA;
}

}

RSoundChannel::RSoundChannel() = default;

RSoundChannel::~RSoundChannel() = default;

void RSoundChannel::reset()
{
    m_sound = nullptr;
    m_starting = false;
    m_stopping = false;
    m_fading = false;
    m_fade = nullptr;
    m_paused = false;
    m_playedSeconds = 0.0f;
    m_startMs = 0;
    m_implementer.reset();
    m_volume = 1.0f;
    m_liveVolume = 1.0f;
    m_volumeFactor = 1.0f;
    m_frequencyRatio = 1.0f;
    m_exists = true;
}

// Checks the sound before stopping the old play, so a request without data leaves the channel
// playing. The user count is taken here, the play count later in play.
bool RSoundChannel::prepare(const rs_ptr<RSoundData>& sound)
{
    if (!sound || !sound->hasData())
        return false;
    stopNow();
    RSoundManager* manager = RSoundManager::s_instance;
    {
        RScopedLock guard(RSoundData::s_lock);
        // With a limit of 2 and two plays running, the third finds plays() at 2 and one of them is
        // chosen to fade out. The new play is not counted yet.
        sound->addUser();
        // The new play starts anyway; the stolen one fades out.
        if (manager && sound->plays() >= sound->maxPlays()) {
            const int candidate = manager->findStealCandidate(sound.get());
            if (candidate >= 0)
                manager->channel(candidate)->fadeOutAndStop(0);
        }
    }
    m_playedSeconds = 0.0f;
    m_startMs = RSystem::getMilliseconds();
    return true;
}

bool RSoundChannel::play(const rs_ptr<RSoundData>& requested, uint32_t fadeInMs, bool loop, float frequencyRatio,
                         float volume)
{
    RSoundManager* manager = RSoundManager::s_instance;
    if (!manager)
        return false;
    RScopedLock guard(manager->lock());
    // The request may be this channel's own sound, which the stop of the
    // old play drops.
    const rs_ptr<RSoundData> sound = requested;
    if (!prepare(sound))
        return false;
    m_sound = sound;
    // While this is set, release and fadeOutAndStop return at once.
    m_starting = true;
    // A fade towards volume 0 has nothing to do, so the sound just starts silent.
    const bool fadeIn = fadeInMs != 0 && volume != 0.0f;
    const float startVolume = fadeInMs != 0 ? 0.0f : volume;
    int32_t codec = 0;
    {
        RScopedLock dataGuard(RSoundData::s_lock);
        sound->addPlay();
        codec = sound->desc().codec;
    }
    m_playedSeconds = 0.0f;
    m_startMs = RSystem::getMilliseconds();
    auto fail = [this] {
        // Must be cleared before release, which would otherwise return early and keep both counts
        // and the sound.
        m_starting = false;
        deleteImplementer();
        release();
        return false;
    };
    if (!isPlayableCodec(codec))
        return fail();
    m_implementer = std::make_unique<XAudio2Implementer>(sound);
    if (!m_implementer->createSourceVoice(manager->device()))
        return fail();
    m_implementer->looping = loop ? 1 : 0;
    qx::audio::AudioVoice* voice = m_implementer->voice();
    voice->setVolume(startVolume);
    if (frequencyRatio == 1.0f) {
        m_frequencyRatio = 1.0f;
    } else {
        voice->setFrequencyRatio(frequencyRatio);
        // The voice gets the ratio as requested; the channel stores it limited to 1/1024 to 1024,
        // so 2000 is stored as 1024.
        m_frequencyRatio = std::clamp(frequencyRatio, kMinimumRatio, kMaximumRatio);
    }
    if (m_implementer->voiceState == XAudio2Implementer::VOICE_IDLE) {
        // A buffer the voice refuses would leave the channel playing nothing forever.
        if (!m_implementer->submitSound(m_implementer->looping != 0))
            return fail();
    }
    voice->start();
    m_implementer->voiceState = XAudio2Implementer::VOICE_STARTED;
    m_volume = volume;
    // Linked only now that the voice runs, so no failure path above leaves a fade behind. Its
    // constructor sets the live volume to 0 and applies it.
    if (fadeIn)
        RAudioBehavior::link(new RAudioBehavior_fade(this, 0.0f, volume, fadeInMs), 0);
    m_starting = false;
    return true;
}

void RSoundChannel::deleteImplementer()
{
    // The voice is destroyed before the object that holds it is freed.
    if (m_implementer)
        m_implementer->destroyVoice();
    m_implementer.reset();
}

void RSoundChannel::stopNow()
{
    if (!m_sound || !m_implementer)
        return;
    if (qx::audio::AudioVoice* voice = m_implementer->voice()) {
        voice->stop();
        // The flush reports the dropped buffer's end; that report is not the
        // sound's end.
        m_implementer->ignoreBufferEnds += static_cast<int32_t>(voice->queuedBuffers());
        // Comes after the count above, because the flush empties the queue that is counted.
        voice->flush();
        m_implementer->voiceState = XAudio2Implementer::VOICE_IDLE;
    }
    deleteImplementer();
    release();
}

// Gives back what prepare and play took, then clears the play's state. Without a sound it does
// nothing, so a repeated call does not lower the counts twice.
void RSoundChannel::release()
{
    if (!m_sound || m_starting)
        return;
    // Marks the behaviours instead of deleting them, since this can run inside the step of one of
    // them, as with RAudioBehavior_stop.
    RAudioBehavior::markChannelDone(this);
    {
        RScopedLock guard(RSoundData::s_lock);
        m_sound->removeUser();
        m_sound->removePlay();
    }
    m_paused = false;
    m_playedSeconds = 0.0f;
    m_startMs = 0;
    m_sound = nullptr;
    m_stopping = false;
}

// Takes the channel out of use until reset sets m_exists again; a second call does nothing.
void RSoundChannel::releaseVoice()
{
    if (!m_exists)
        return;
    RAudioBehavior::markChannelDone(this);
    deleteImplementer();
    m_sound = nullptr;
    m_exists = false;
}

void RSoundChannel::update()
{
    if (!m_implementer)
        return;
    if (qx::audio::AudioVoice* voice = m_implementer->voice())
        voice->service();
    // The exchange reads and clears the request in one step, so one that arrives later waits for
    // the next update. A refill that is refused becomes a finished event, handled just below.
    if (m_implementer->refillRequested.exchange(0) != 0 && !m_implementer->submitSound(false))
        m_implementer->endEvent = XAudio2Implementer::END_FINISHED;
    switch (m_implementer->endEvent.exchange(XAudio2Implementer::END_NONE)) {
    case XAudio2Implementer::END_FINISHED:
        deleteImplementer();
        release();
        break;
    case XAudio2Implementer::END_RESTART:
        // The played time starts again from 0 with each restart.
        m_playedSeconds = 0.0f;
        m_startMs = RSystem::getMilliseconds();
        break;
    default: break;
    }
}

void RSoundChannel::fadeOutAndStop(uint32_t fadeMs)
{
    if (!m_sound || m_starting || m_stopping)
        return;
    // Keeps a second call from linking another fade and stop for the same play.
    m_stopping = true;
    const uint32_t ms = std::max(fadeMs, kMinimumFadeMs);
    changeVolume(0.0f, ms);
    // The stop goes in at the head and so is stepped before the fade. When it runs, release marks
    // the fade done and the fade is not stepped again.
    RAudioBehavior::link(new RAudioBehavior_stop(this), ms);
}

void RSoundChannel::changeVolume(float target, uint32_t ms)
{
    if (ms == 0) {
        setVolume(target);
        return;
    }
    RAudioBehavior::link(new RAudioBehavior_fade(this, m_volume, target, ms), 0);
}

// The latest fade takes over the channel. m_volume holds the target from the start, while
// applyVolume uses the live volume until the fade ends.
void RSoundChannel::beginFade(const RAudioBehavior* fade, float from, float to)
{
    m_fade = fade;
    m_fading = true;
    m_liveVolume = from;
    m_volume = to;
    applyVolume();
}

void RSoundChannel::endFade(const RAudioBehavior* fade)
{
    // An older fade that is deleted after a newer one began must not end the newer one.
    if (fade != m_fade)
        return;
    m_fade = nullptr;
    m_fading = false;
}

void RSoundChannel::applyVolume()
{
    // During a fade at 0.5 with a factor of 0.8 the voice gets 0.4, whatever m_volume holds.
    if (m_implementer && m_implementer->voice())
        m_implementer->voice()->setVolume((m_fading ? m_liveVolume : m_volume) * m_volumeFactor);
}

void RSoundChannel::setVolume(float volume)
{
    if (!m_sound)
        return;
    m_volume = volume;
    applyVolume();
}

void RSoundChannel::setLiveVolume(float volume)
{
    if (!m_sound)
        return;
    m_liveVolume = volume;
    applyVolume();
}

void RSoundChannel::setPaused(bool paused)
{
    if (!m_sound || paused == m_paused)
        return;
    m_paused = paused;
    const uint32_t now = RSystem::getMilliseconds();
    qx::audio::AudioVoice* voice = m_implementer ? m_implementer->voice() : nullptr;
    if (paused) {
        // Adds the stretch since the last start to the total: started at 1000 ms and paused at
        // 3500 ms, it gains 2.5 seconds.
        m_playedSeconds += static_cast<float>(now - m_startMs) / 1000.0f;
        m_startMs = 0;
        if (m_implementer) {
            m_implementer->paused = 1;
            m_implementer->voiceState = XAudio2Implementer::VOICE_PAUSED;
        }
        if (voice)
            voice->stop();
    } else {
        // A new stretch begins now, so the pause itself is not counted.
        m_startMs = now;
        if (m_implementer) {
            m_implementer->paused = 0;
            m_implementer->voiceState = XAudio2Implementer::VOICE_STARTED;
        }
        if (voice)
            voice->start();
    }
}

float RSoundChannel::getPlayedSeconds() const
{
    // In a pause m_startMs is 0, so only the stored total is valid.
    if (m_paused)
        return m_playedSeconds;
    return m_playedSeconds + static_cast<float>(RSystem::getMilliseconds() - m_startMs) / 1000.0f;
}
