/*
 * Keeps a table of 32 script sound slots and turns the story commands into calls on GameSound,
 * GameApp and the movie player. Loading a slot or setting its loop flag just writes to the table;
 * the sound is looked up when soundRun gets "Play", so both have to be set before that. The slot
 * number picks the BGM, effect or voice path in play() and stop(). Slots 11 to 31 hold names and
 * flags but start no sound. The fades turn milliseconds into frames and then make the scene wait
 * for that many.
 */
#include "script/TatStorySoundCommands.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/RPathUtil.h"
#include "engine/scene/RNode.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/GameSoundTables.h"
#include "game/app/GameStoryFastForward.h"
#include "layout/LImageLayer.h"
#include "layout/LMovieUtil.h"
#include "script/AdvPictureManager.h"
#include "script/TatCommandArgs.h"

namespace {

constexpr int32_t kSlotCount = 32;
constexpr int32_t kFirstSeSlot = 1;
constexpr int32_t kSeSlotCount = 4;
constexpr int32_t kFirstVoiceSlot = 5;
constexpr int32_t kVoiceSlotCount = 6;
constexpr int32_t kBgmStopFadeMs = 30;
constexpr float kSilentVolume = -15000.0f;
constexpr float kMillisecondsPerFadeFrame = 16.66f;
constexpr int32_t kFadeScreen = 0;

struct SoundSlots {
    std::array<std::u16string, kSlotCount> names;
    std::array<uint8_t, kSlotCount> loops{};
    // The channel each effect slot last started, at index slot - 1; -1 means none is recorded.
    std::array<int32_t, kSeSlotCount> channels{-1, -1, -1, -1};
};

SoundSlots& slots()
{
    // Built on first use and shared by the commands, so a slot's state lasts from one script
    // command to the next.
    static SoundSlots s;
    return s;
}

// The slot of argument 1, or -1 outside 0..31.
int32_t slotArg(const TatVM& vm)
{
    const int32_t slot = tatargs::getIntArg(vm, 1);
    return slot >= 0 && slot < kSlotCount ? slot : -1;
}

bool isSeSlot(int32_t slot)
{
    return slot >= kFirstSeSlot && slot < kFirstSeSlot + kSeSlotCount;
}

bool isVoiceSlot(int32_t slot)
{
    return slot >= kFirstVoiceSlot && slot < kFirstVoiceSlot + kVoiceSlotCount;
}

// The effect slot's recorded channel, or channel `slot` when none is.
int32_t seChannel(int32_t slot)
{
    const int32_t recorded = slots().channels[size_t(slot - kFirstSeSlot)];
    return recorded >= 0 ? recorded : slot;
}

// Starts what the slot has loaded. fadeMs reaches the BGM alone; the slot's loop flag reaches
// effects and voices alone, as the BGM call passes a fixed true.
void play(int32_t slot, int32_t fadeMs)
{
    SoundSlots& s = slots();
    const std::u16string& name = s.names[size_t(slot)];
    const bool loop = s.loops[size_t(slot)] != 0;
    if (slot == 0) {
        if (const int32_t id = GameSound::findBgm(name))
            GameSound::playBgm(id, fadeMs, true);
        else
            s.names[0].clear();
    } else if (isSeSlot(slot)) {
        int32_t& recorded = s.channels[size_t(slot - kFirstSeSlot)];
        if (recorded >= 0)
            GameSound::stopChannel(recorded, 0);
        // Forgotten before the lookup, so that a name without an effect leaves no stopped channel
        // on record.
        recorded = -1;
        const int32_t id = GameSound::findSe(name);
        if (id == 0)
            return;
        const int32_t channel = GameSound::playSe(id, loop);
        if (channel < 0)
            return;
        // The front-end handed the channel over: no other slot may stop it.
        for (int32_t& other : s.channels)
            other = other == channel ? -1 : other;
        // Set after the loop above, which would otherwise wipe this slot's own entry too.
        recorded = channel;
    } else if (isVoiceSlot(slot)) {
        // Slot 7 loads voice 2. Of the name, just what baseName returns is used, with ".xwm" put
        // after it.
        GameSound::loadVoice(slot - kFirstVoiceSlot, RPathUtil::baseName(name) + u".xwm", loop);
    }
}

// Stops the sound and empties the slot, so another Play needs a new soundLoad first. fadeGiven
// tells a requested fade of 0 from no request, for which the BGM takes kBgmStopFadeMs.
void stop(int32_t slot, bool fadeGiven, int32_t fadeMs)
{
    SoundSlots& s = slots();
    if (slot == 0) {
        GameSound::stopBgm(fadeGiven ? fadeMs : kBgmStopFadeMs);
    } else if (isSeSlot(slot)) {
        GameSound::stopChannel(seChannel(slot), fadeMs);
        s.channels[size_t(slot - kFirstSeSlot)] = -1;
    } else if (isVoiceSlot(slot)) {
        GameSound::releaseVoice(slot - kFirstVoiceSlot);
    }
    s.names[size_t(slot)].clear();
    s.loops[size_t(slot)] = 0;
}

void setBgmFactor(float factor)
{
    GameSound::setVolume(GameSound::kBgmLevel, factor);
    GameSound::applyVolume(GameSound::kBgm);
}

// The fade's frames of the command's milliseconds, truncated.
int32_t fadeFrames(const TatVM& vm, int32_t argument)
{
    // 1000 ms gives 60 frames (60.02 truncated); 16 ms gives 0.
    return int32_t(float(tatargs::getIntArg(vm, argument)) / kMillisecondsPerFadeFrame);
}

// The scene stays busy until the fade has ended.
void waitForFade(int32_t frames)
{
    if (AdvPictureManager* manager = AdvPictureManager::instance())
        manager->waitForFade(frames);
}

}

int32_t tatsound::soundLoad(TatVM& vm)
{
    const int32_t slot = slotArg(vm);
    if (slot >= 0)
        slots().names[size_t(slot)] = tatargs::text(vm, 2);
    return 0;
}

int32_t tatsound::soundRun(TatVM& vm)
{
    const int32_t slot = slotArg(vm);
    if (slot < 0)
        return 0;
    const bool on = tatargs::text(vm, 3) == u"ON";
    // "ON" without a fourth argument counts as a fade of 0, so a BGM stop then gets 0 and not 30.
    const int32_t fadeMs = on && tatargs::count(vm) == 4 ? tatargs::getIntArg(vm, 4) : 0;
    const std::u16string action = tatargs::text(vm, 2);
    if (action == u"Play")
        play(slot, fadeMs);
    else if (action == u"Stop")
        stop(slot, on, fadeMs);
    return 0;
}

int32_t tatsound::soundLoop(TatVM& vm)
{
    const int32_t slot = slotArg(vm);
    const std::u16string flag = tatargs::text(vm, 2);
    // Any other text leaves the flag as it was. The flag takes effect at the slot's next Play.
    if (slot >= 0 && (flag == u"ON" || flag == u"OFF"))
        slots().loops[size_t(slot)] = flag == u"ON";
    return 0;
}

int32_t tatsound::soundVolume(TatVM& vm)
{
    const int32_t slot = slotArg(vm);
    if (slot < 0)
        return 0;
    // Maps -15000..0 onto 0..1 and clamps the rest: -7500 gives 0.5, and 500 gives 1.
    const float volume = std::clamp((float(tatargs::getIntArg(vm, 2)) - kSilentVolume) / -kSilentVolume, 0.0f, 1.0f);
    const int32_t ms = tatargs::count(vm) == 3 ? tatargs::getIntArg(vm, 3) : 0;
    if (slot == 0)
        GameSound::setBgmVolumeScale(ms, volume);
    else if (isSeSlot(slot))
        GameSound::setChannelVolume(seChannel(slot), ms, volume);
    return 0;
}

int32_t tatsound::bgmVolumeDown(TatVM& vm)
{
    // The argument is a percentage: 40 gives 0.4, and 150 is held at 1.
    setBgmFactor(std::clamp(float(tatargs::getIntArg(vm, 1)) / 100.0f, 0.0f, 1.0f));
    return 0;
}

int32_t tatsound::bgmVolumeReset(TatVM&)
{
    setBgmFactor(1.0f);
    return 0;
}

int32_t tatsound::imageMovieLoad(TatVM& vm)
{
    // Returns before the suspend, so a fast-forwarded script runs straight on without the movie.
    if (GameStoryFastForward::isActive())
        return 0;
    const int32_t row = GameSound::findMovie(tatargs::text(vm, 1));
    // Slot 0 keeps its name, so a later Play can start the same BGM without a new soundLoad.
    GameSound::stopBgm(kBgmStopFadeMs);
    LMovieUtil::playMovieById(nullptr, nullptr, false, row);
    tatargs::suspend(vm);
    return 0;
}

int32_t tatsound::fadeOut(TatVM& vm)
{
    GameApp* app = GameApp::instance();
    const std::u16string colour = tatargs::text(vm, 1);
    // An unknown colour leaves here, before the wait, so it does not hold up the scene.
    if (!app || (colour != u"BLACK" && colour != u"WHITE"))
        return 0;
    const int32_t frames = fadeFrames(vm, 2);
    if (colour == u"BLACK")
        app->fadeOutBlack(kFadeScreen, frames);
    else
        app->fadeOutWhite(kFadeScreen, frames);
    waitForFade(frames);
    return 0;
}

int32_t tatsound::fadeOutBlack(TatVM& vm)
{
    const int32_t frames = fadeFrames(vm, 1);
    if (GameApp* app = GameApp::instance())
        app->fadeOutBlack(kFadeScreen, frames);
    waitForFade(frames);
    return 0;
}

int32_t tatsound::fadeIn(TatVM& vm)
{
    const int32_t frames = fadeFrames(vm, 1);
    if (GameApp* app = GameApp::instance())
        app->fadeIn(kFadeScreen, frames);
    waitForFade(frames);
    return 0;
}

void tatsound::resetSlots()
{
    // No sound is stopped here. An effect still playing loses its recorded channel, and a later
    // Stop falls back on the channel numbered like the slot.
    slots() = SoundSlots{};
}
