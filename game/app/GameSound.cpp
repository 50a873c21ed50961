/*
 * Turns sound ids into playing channels: a table row names a file, a package loader reads it, and
 * the resulting sound goes to a channel of the range kept for its kind. One shared state holds the
 * volumes, the loaders and the sounds. Effects and voices are remembered only weakly, while the
 * current BGM is held. initialize() must run before effects or voices can load, and terminate()
 * undoes it. Files are loaded before the manager's lock is taken, and the lock then covers both
 * the channel search and the play.
 */
#include "game/app/GameSound.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/RRandomUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameDaemonService.h"
#include "game/app/GameMovieService.h"
#include "game/app/GameSoundState.h"
#include "game/app/GameStoryFastForward.h"
#include "platform/arcade/ArcadeLibrary.h"

namespace GameSound {

using namespace detail;

namespace {

constexpr int32_t kSeHeap = 1;
constexpr int32_t kSeAlignment = 32;
constexpr int32_t kVoiceHeap = 0;
constexpr int32_t kBgmHeap = 2;
constexpr uint32_t kVoiceReleaseMs = 100;
constexpr const char16_t* kSePackage = u"/spec_win/se/se.memfs";

RSoundManager* manager()
{
    // Null while there is no sound manager; the callers test for it.
    return RSoundManager::s_instance;
}

// On the cabinet, with no advertising sound allowed and no paid play.
bool attractMode()
{
    if (!GameDaemonService::get())
        return false;
    uint8_t allowed = 0;
    // A setting that can't be read counts as advertising sound not allowed.
    if (qx::arcadelib::OpxSystemSetting_getAdvertizeSound(allowed) && allowed)
        return false;
    return !qx::arcadelib::Sequence_isPlaying();
}

bool isProtectedId(int32_t id)
{
    // Each entry pairs an id with the channel of its latest play, which playSe() keeps up to date.
    for (const ProtectedSe& p : state().protectedSe) {
        if (p.id == id)
            return true;
    }
    return false;
}

bool isProtectedChannel(int32_t channel)
{
    for (const ProtectedSe& p : state().protectedSe) {
        if (p.channel == channel)
            return true;
    }
    return false;
}

int32_t formatHint(const std::u16string& path)
{
    const auto endsWith = [&](std::u16string_view ext) {
        // The size test comes first, because the unsigned subtraction would wrap for a path
        // shorter than the extension.
        return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
    };
    if (endsWith(u".hcamx"))
        return 271;
    if (endsWith(u".adpcm"))
        return 150;
    return 0;
}

bool isSeChannel(int32_t channel)
{
    return channel >= kFirstSeChannel && channel < kFirstSeChannel + kSeChannelCount;
}

// The live cached sounds of an SE row.
std::vector<rs_ptr<RSoundData>> liveSounds(int32_t id)
{
    std::vector<rs_ptr<RSoundData>> sounds;
    if (id < 0 || id >= kSeCount)
        return sounds;
    for (uint32_t n : seTable()[id].soundNumbers) {
        if (n == 0 || n >= static_cast<uint32_t>(kSoundFileCount))
            continue;
        // The cache holds weak references, so a sound that is gone is skipped. The strong ones
        // collected here keep the rest alive while the caller works through them.
        if (rs_ptr<RSoundData> sound = state().cache[n].lock())
            sounds.push_back(sound);
    }
    return sounds;
}

// The SE channels that the game's own stops and pauses leave alone.
bool isSpared(int32_t channel, bool enterPlaying)
{
    // The enter channel counts only while that sound plays: the number stays stored afterwards,
    // when the channel may carry another effect.
    return isProtectedChannel(channel) || (enterPlaying && channel == state().enterChannel);
}

template <typename Action>
void forEachUnsparedSeChannel(Action action)
{
    RSoundManager* m = manager();
    if (!m)
        return;
    const bool enterPlaying = isSePlaying(kEnterSe);
    std::lock_guard guard(m->lock());
    // The action runs with the manager's lock held, for channels 1 to 9 without the spared ones.
    for (int32_t i = kFirstSeChannel; i < kFirstSeChannel + kSeChannelCount; ++i) {
        if (!isSpared(i, enterPlaying))
            action(*m, i);
    }
}

}

void initialize()
{
    State& s = state();
    s.volumes = kInitialVolumes;
    s.voiceLoader = RMemfsAudioFileLoader::create(kSePackage);
    for (int32_t row = 0; row < kPackageCount; ++row) {
        const PackageEntry& package = packageTable()[row];
        // A package with 0 plays gets no loader, and playSoundIndex() then answers -1 for its
        // files that aren't cached.
        if (package.plays != 0)
            s.packageLoaders[row] = RMemfsAudioFileLoader::create(package.folder + u"/" + package.fileName);
    }
    s.initialized = true;
    GameMovieService::install();
}

void terminate()
{
    State& s = state();
    // Makes a second call, or one without initialize(), do nothing.
    if (!s.initialized)
        return;
    GameMovieService::uninstall();
    s.currentBgm = nullptr;
    for (auto& voice : s.voices)
        voice = RWeakPtr<RSoundData>();
    for (auto& cached : s.cache)
        cached = RWeakPtr<RSoundData>();
    if (RSoundManager* m = manager()) {
        std::lock_guard guard(m->lock());
        // Covers the channels of every kind, so BGM, effects and voices all let go of their sounds
        // before the loaders are dropped.
        for (int32_t i = 0; i < RSoundManager::kChannelCount; ++i) {
            if (RSoundChannel* channel = m->channel(i))
                channel->releaseVoice();
        }
    }
    for (auto& loader : s.packageLoaders)
        loader = nullptr;
    s.voiceLoader = nullptr;
    s.initialized = false;
}

int32_t playSe(int32_t id, bool loop)
{
    if (id < 0 || id >= kSeCount)
        return -1;
    if (attractMode() && !isProtectedId(id))
        return -1;
    std::vector<uint32_t> numbers;
    // Zeros are empty places in the row and must not be drawn: {12, 0, 15} becomes {12, 15}, with
    // the index drawn from 0 to 1.
    for (uint32_t n : seTable()[id].soundNumbers) {
        if (n != 0)
            numbers.push_back(n);
    }
    if (numbers.empty())
        return -1;
    const int32_t pick = RRandomUtil::range(0, static_cast<int32_t>(numbers.size()) - 1);
    const int32_t channel = playSoundIndex(static_cast<int32_t>(numbers[static_cast<size_t>(pick)]), loop);
    State& s = state();
    // A failed play stores -1 here and below, which matches no channel and so spares none.
    if (id == kEnterSe)
        s.enterChannel = channel;
    for (ProtectedSe& p : s.protectedSe) {
        if (p.id == id)
            p.channel = channel;
    }
    return channel;
}

int32_t playSoundIndex(int32_t n, bool loop)
{
    if (n <= 0 || n >= kSoundFileCount)
        return -1;
    State& s = state();
    RSoundManager* m = manager();
    if (!m)
        return -1;
    const SoundFileEntry& row = soundFileTable()[n];
    // A sound that is still alive is played again without reading its file a second time.
    rs_ptr<RSoundData> sound = s.cache[n].lock();
    if (!sound)
        sound = rs_ptr<RSoundData>(new RSoundData);
    if (!sound)
        return -1;
    if (!sound->hasData()) {
        const PackageEntry& package = packageTable()[row.package];
        const rs_ptr<RMemfsAudioFileLoader>& loader = s.packageLoaders[row.package];
        if (!loader)
            return -1;
        // The name "a" with the extension ".adpcm" gives "/a.adpcm", whose ending also selects the
        // format hint.
        const std::u16string file = u"/" + row.name + package.extension;
        const rs_ptr<RMemBlock> block = loader->loadFile(file, kSeHeap, kSeAlignment);
        if (!block)
            return -1;
        sound->loadFromMemory(block, formatHint(file));
        sound->setMaxPlays(package.plays);
    }
    // Held from the search to the play, so that no other holder of the lock can take the free
    // channel in between.
    std::lock_guard guard(m->lock());
    const int32_t channel = m->findFreeChannel(kFirstSeChannel, kSeChannelCount);
    // A newly loaded sound isn't in the cache yet, so it is dropped here and read again at the
    // next try.
    if (channel < 0)
        return -1;
    // The three factors multiply: effects 0.5, master 0.8 and row 0.5 give 0.2.
    m->playOnChannel(channel, sound, loop, s.volumes[kSe] * s.volumes[kMaster] * row.volume);
    // Weak, so the entry lives only as long as something else holds the sound.
    s.cache[n] = sound;
    return channel;
}

void stopSe(int32_t id)
{
    if (isProtectedId(id))
        return;
    // Works on the sounds, not on a channel, so it also stops plays of the same files begun
    // through playSoundIndex() or another id.
    for (const rs_ptr<RSoundData>& sound : liveSounds(id))
        sound->stopAll(0, false);
}

void stopAllSe()
{
    RSoundManager* m = manager();
    if (!m)
        return;
    std::lock_guard guard(m->lock());
    // Unlike stopSeExceptSystem(), this spares neither the protected channels nor the enter sound.
    for (int32_t i = kFirstSeChannel; i < kFirstSeChannel + kSeChannelCount; ++i)
        m->stopChannel(i, 0);
}

void stopSeExceptSystem()
{
    forEachUnsparedSeChannel([](RSoundManager& m, int32_t i) { m.stopChannel(i, 0); });
}

void pauseSe(bool pause)
{
    forEachUnsparedSeChannel([pause](RSoundManager& m, int32_t i) {
        if (RSoundChannel* channel = m.channel(i))
            channel->setPaused(pause);
    });
}

bool isSePlaying(int32_t id)
{
    // Sounds are cached per file, so an id also counts as playing while another id plays one of
    // its files.
    for (const rs_ptr<RSoundData>& sound : liveSounds(id)) {
        if (sound->plays() > 0)
            return true;
    }
    return false;
}

void stopChannel(int32_t channel, int32_t fadeMs)
{
    RSoundManager* m = manager();
    if (!m || !isSeChannel(channel) || isProtectedChannel(channel))
        return;
    std::lock_guard guard(m->lock());
    // A negative fade becomes 0; cast directly, -1 would turn into 4294967295 ms.
    m->stopChannel(channel, static_cast<uint32_t>(std::max(fadeMs, 0)));
}

void setChannelVolume(int32_t channel, int32_t fadeMs, float v)
{
    RSoundManager* m = manager();
    if (!m || !isSeChannel(channel))
        return;
    const State& s = state();
    std::lock_guard guard(m->lock());
    // Protected channels are changed too. `v` takes the place of the row volume used at the start
    // of the play, so that one no longer counts.
    if (RSoundChannel* c = m->channel(channel))
        c->changeVolume(s.volumes[kSe] * s.volumes[kMaster] * v, static_cast<uint32_t>(std::max(fadeMs, 0)));
}

void playBgm(int32_t id, int32_t fadeInMs, bool loop)
{
    if (id < 0 || id >= kBgmCount || attractMode())
        return;
    State& s = state();
    RSoundManager* m = manager();
    // The track goes on without a restart, and a scale set by setBgmVolumeScale() returns to 1.
    // isBgmPlaying() takes the lock itself, so it is asked before this function locks.
    if (id == s.currentBgmId && isBgmPlaying()) {
        setChannelsVolume(kBgmChannel, 1, bgmChannelVolume(1.0f));
        return;
    }
    if (s.currentBgm) {
        s.currentBgm->stopAll(0, true);
        s.currentBgm = nullptr;
    }
    // Stored before the load, so a track that fails to load still becomes the current id. Asking
    // for it again retries the load, since nothing plays on the channel.
    s.currentBgmId = id;
    const std::u16string& path = bgmTable()[id].path;
    if (path.empty())
        return;
    s.currentBgm = rs_ptr<RSoundData>(new RSoundData);
    const rs_ptr<RMemBlock> block = RResourceUtil::loadFileRecursive(RResourceUtil::kSpecPrefix, path, kBgmHeap);
    if (!block || !s.currentBgm->loadFromMemory(block, 0) || !m)
        return;
    std::lock_guard guard(m->lock());
    if (RSoundChannel* channel = m->channel(kBgmChannel))
        channel->play(s.currentBgm, static_cast<uint32_t>(std::max(fadeInMs, 0)), loop, 1.0f, bgmChannelVolume(1.0f));
}

void stopBgm(int32_t fadeMs)
{
    if (RSoundManager* m = manager()) {
        std::lock_guard guard(m->lock());
        if (RSoundChannel* channel = m->channel(kBgmChannel))
            channel->fadeOutAndStop(static_cast<uint32_t>(std::max(fadeMs, 0)));
    }
    // With the id back at 0, asking for a nonzero track during its fade-out starts it anew instead
    // of only resetting its volume. The sound itself stays held until the next track replaces it
    // or terminate() runs.
    state().currentBgmId = 0;
}

bool isBgmPlaying()
{
    RSoundManager* m = manager();
    if (!m)
        return false;
    std::lock_guard guard(m->lock());
    const RSoundChannel* channel = m->channel(kBgmChannel);
    return channel && channel->isPlaying();
}

void setBgmVolumeScale(int32_t fadeMs, float scale)
{
    RSoundManager* m = manager();
    if (!m)
        return;
    std::lock_guard guard(m->lock());
    // The scale isn't stored here; the next playBgm() call goes back to 1.
    if (RSoundChannel* channel = m->channel(kBgmChannel))
        channel->changeVolume(bgmChannelVolume(scale), static_cast<uint32_t>(std::max(fadeMs, 0)));
}

void loadVoice(int32_t slot, const std::u16string& path, bool loop)
{
    if (slot < 0 || slot >= kVoiceSlotCount)
        return;
    State& s = state();
    const std::u16string file = u"/" + path;
    // These tests come before the release below, so a missing file or a fast-forwarded story
    // leaves the slot's old voice alone.
    if (!s.voiceLoader || !s.voiceLoader->exists(file))
        return;
    const rs_ptr<RMemBlock> block = s.voiceLoader->loadFile(file, kVoiceHeap, kSeAlignment);
    if (!block || GameStoryFastForward::isActive())
        return;
    // The old voice keeps its channel while it fades, so for up to 100 ms one slot can occupy two
    // channels.
    releaseVoice(slot);
    rs_ptr<RSoundData> sound(new RSoundData);
    sound->loadFromMemory(block, formatHint(file));
    RSoundManager* m = manager();
    if (!m)
        return;
    std::lock_guard guard(m->lock());
    int32_t channel = m->findFreeChannel(kFirstVoiceChannel, kVoiceChannelCount);
    // With every voice channel busy, this slot's fading voice is cut at once and the search
    // repeated. Voices of other slots aren't cut: if this slot has none, the new voice is dropped.
    if (channel < 0) {
        const rs_ptr<RSoundData> previous = s.voices[slot].lock();
        if (!previous)
            return;
        previous->stopAll(0, true);
        channel = m->findFreeChannel(kFirstVoiceChannel, kVoiceChannelCount);
        if (channel < 0)
            return;
    }
    m->playOnChannel(channel, sound, loop, s.volumes[kVoice] * s.volumes[kMaster]);
    s.voices[slot] = sound;
}

void releaseVoice(int32_t slot)
{
    if (slot < 0 || slot >= kVoiceSlotCount)
        return;
    // The slot's entry isn't cleared, because loadVoice() may still need it to cut the fade short.
    if (const rs_ptr<RSoundData> sound = state().voices[slot].lock())
        sound->stopAll(kVoiceReleaseMs, false);
}

void releaseAllVoices()
{
    for (int32_t slot = 0; slot < kVoiceSlotCount; ++slot)
        releaseVoice(slot);
}

}
