#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RWeakPtr.h"
#include "engine/core/rs_ptr.h"
#include "engine/fs/RMemfsAudioFileLoader.h"
#include "engine/sound/RSoundData.h"
#include "game/app/GameSound.h"
#include "game/app/GameSoundTables.h"

// The front-end's process-wide state, shared by its source files.
namespace GameSound::detail {

inline constexpr std::array<float, kVolumeKindCount> kInitialVolumes = {0.4f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

inline constexpr int32_t kBgmChannel = 0;
inline constexpr int32_t kFirstSeChannel = 1;
inline constexpr int32_t kSeChannelCount = 9;
inline constexpr int32_t kFirstVoiceChannel = 10;
inline constexpr int32_t kVoiceChannelCount = 6;

inline constexpr int32_t kVoiceSlotCount = 6;
inline constexpr int32_t kEnterSe = 1;

struct ProtectedSe {
    int32_t id;
    int32_t channel;
};

struct State {
    std::array<float, kVolumeKindCount> volumes = kInitialVolumes;
    int32_t currentBgmId = 0;
    rs_ptr<RSoundData> currentBgm;
    int32_t enterChannel = -1;
    // The card-service and coin sounds, whose channels are spared.
    std::array<ProtectedSe, 4> protectedSe = {{{220, -1}, {221, -1}, {222, -1}, {223, -1}}};
    std::array<RWeakPtr<RSoundData>, kSoundFileCount> cache;
    std::array<RWeakPtr<RSoundData>, kVoiceSlotCount> voices;
    std::array<rs_ptr<RMemfsAudioFileLoader>, kPackageCount> packageLoaders;
    rs_ptr<RMemfsAudioFileLoader> voiceLoader;
    bool initialized = false;
};

State& state();

// Channel 0's volume at the BGM scale s.
float bgmChannelVolume(float scale);
// Sets count channels from first at once to volume, under the manager's lock.
void setChannelsVolume(int32_t first, int32_t count, float volume);

}
