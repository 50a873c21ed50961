/*
 * Keeps the volume settings and passes them on to the sound channels. setVolume stores a value in
 * the shared state, and applyVolume multiplies it by the master volume and has setChannelsVolume
 * write the product. Without a manager the setting is still stored, but no channel is touched.
 */
#include <mutex>

#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameSoundState.h"

namespace GameSound {

namespace detail {

State& state()
{
    static State s;
    return s;
}

float bgmChannelVolume(float scale)
{
    const State& s = state();
    // With the three volumes and the scale all at 1, the channel gets 0.5.
    return s.volumes[kBgm] * s.volumes[kMaster] * s.volumes[kBgmLevel] * scale * 0.5f;
}

void setChannelsVolume(int32_t first, int32_t count, float volume)
{
    RSoundManager* manager = RSoundManager::s_instance;
    if (!manager)
        return;
    std::lock_guard guard(manager->lock());
    for (int32_t i = first; i < first + count; ++i) {
        if (RSoundChannel* channel = manager->channel(i))
            channel->setVolume(volume);
    }
}

}

using namespace detail;

void setVolume(int32_t kind, float value)
{
    if (kind < 0 || kind >= kVolumeKindCount)
        return;
    state().volumes[kind] = value;
    switch (kind) {
    case kMaster:
        // The master volume is a factor in all three groups, so each has to be computed again.
        applyVolume(kBgm);
        applyVolume(kSe);
        applyVolume(kVoice);
        break;
    case kBgm:
    case kSe:
    case kVoice:
        applyVolume(kind);
        break;
    // Other kinds are only stored: a new kBgmLevel is heard when the BGM volume is next applied.
    default:
        break;
    }
}

void applyVolume(int32_t kind)
{
    const State& s = state();
    switch (kind) {
    case kBgm:
        if (s.currentBgmId != 0)
            setChannelsVolume(kBgmChannel, 1, bgmChannelVolume(1.0f));
        break;
    case kSe:
        setChannelsVolume(kFirstSeChannel, kSeChannelCount, s.volumes[kSe] * s.volumes[kMaster]);
        break;
    case kVoice:
        setChannelsVolume(kFirstVoiceChannel, kVoiceChannelCount, s.volumes[kVoice] * s.volumes[kMaster]);
        break;
    default:
        break;
    }
}

float volume(int32_t kind)
{
    return kind >= 0 && kind < kVolumeKindCount ? state().volumes[kind] : 0.0f;
}

}
