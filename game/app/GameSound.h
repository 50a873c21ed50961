#pragma once

#include <cstdint>

// The game's sound front-end over the sound manager: the BGM on channel 0,
// sound effects on channels 1..9, voices on channels 10..15, and a volume
// for each kind of sound. Main thread only; every channel access takes the
// sound manager's lock, never the system save-data lock.
namespace GameSound {

enum VolumeKind : int32_t {
    kMaster = 0,
    kBgm = 1,
    kSe = 2,
    kVoice = 3,
    kMovie = 4,
    kBgmLevel = 5,
};
inline constexpr int32_t kVolumeKindCount = 6;

// Stores the kind's volume and re-applies what depends on it: the master
// re-applies BGM, SE and the voice channels; BGM, SE and voice re-apply
// themselves; movie and BGM level are only stored.
void setVolume(int32_t kind, float value);
// Sets the kind's channels at once: BGM (while an id is current), SE or
// voice; other kinds do nothing.
void applyVolume(int32_t kind);
// The kind's volume; 0 for a kind outside 0..5.
float volume(int32_t kind);

}
