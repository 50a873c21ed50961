#pragma once

#include <cstdint>
#include <string_view>

class TatVM;

// The commands on the game's lasting state: system flags, quest clear
// counts and bonus, backpack items, the event switches and the return to
// the top menu.
namespace tatstate {
// The first item row whose id ends with the text, or -1.
int32_t findItem(std::u16string_view text);
int32_t setSystemFlag(TatVM& vm);
int32_t ifSystemFlagOn(TatVM& vm);
int32_t ifSystemFlagOff(TatVM& vm);
int32_t getQuestClearCount(TatVM& vm);
int32_t initQuestBonusMoney(TatVM& vm);
int32_t addQuestBonusMoney(TatVM& vm);
int32_t addQuestBonusItem(TatVM& vm);
int32_t addItemCount(TatVM& vm);
int32_t setEventSkip(TatVM& vm);
int32_t setTextAutoFeed(TatVM& vm);
int32_t setOpEvent(TatVM& vm);
int32_t setTutorialEvent(TatVM& vm);
int32_t titleReturn(TatVM& vm);
}
