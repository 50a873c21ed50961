#pragma once

#include <array>
#include <cstdint>

#include "game/app/GameSound.h"

class RSoundManager;

// The front-end's process-wide state, shared by its source files.
namespace GameSound::detail {

inline constexpr std::array<float, kVolumeKindCount> kInitialVolumes = {0.4f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

inline constexpr int32_t kBgmChannel = 0;
inline constexpr int32_t kFirstSeChannel = 1;
inline constexpr int32_t kSeChannelCount = 9;
inline constexpr int32_t kFirstVoiceChannel = 10;
inline constexpr int32_t kVoiceChannelCount = 6;

struct State {
    std::array<float, kVolumeKindCount> volumes = kInitialVolumes;
    int32_t currentBgmId = 0;
};

State& state();

// Channel 0's volume at the BGM scale s.
float bgmChannelVolume(float scale);
// Sets count channels from first at once to volume, under the manager's lock.
void setChannelsVolume(int32_t first, int32_t count, float volume);

}
