#pragma once

#include <cstdint>
#include <string>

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

// The initial volumes and the package loaders over "/spec_win/se/se.memfs".
void initialize();
// Releases every sound, the channels' voices and the loaders.
void terminate();

// Plays the SE id's sound on a channel of 1..9 and returns it, or -1 (in
// attract mode for all but the card-service and coin sounds, for an id
// outside the table or without a sound, a missing file, no free channel).
int32_t playSe(int32_t id, bool loop);
// Plays row n of the sound file table on a free channel of 1..9, or -1.
int32_t playSoundIndex(int32_t n, bool loop);
void stopSe(int32_t id);
void stopAllSe();
// Spares the protected ids' channels and a playing "SEID_Enter".
void stopSeExceptSystem();
void pauseSe(bool pause);
bool isSePlaying(int32_t id);
// Channels 1..9; stopChannel spares the protected ids' channels.
void stopChannel(int32_t channel, int32_t fadeMs);
void setChannelVolume(int32_t channel, int32_t fadeMs, float volume);

// An id outside the table does nothing; the current id with its sound still
// on channel 0 only resets the volume; a row without a path silences.
void playBgm(int32_t id, int32_t fadeInMs, bool loop);
void stopBgm(int32_t fadeMs);
bool isBgmPlaying();
void setBgmVolumeScale(int32_t fadeMs, float scale);

// Plays "/" + path of the voice package on a channel of 10..15 for slot
// 0..5; nothing while the story is fast-forwarded.
void loadVoice(int32_t slot, const std::u16string& path, bool loop);
// Fades out the slot's voice over 100 ms.
void releaseVoice(int32_t slot);
void releaseAllVoices();

}
