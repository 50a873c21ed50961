#pragma once

#include <cstdint>

class TatVM;

// The commands of the story's sprite animations: load a row of the
// animation table into a slot, play, stop, and show an item in the food
// animation.
namespace tatanimecmd {
int32_t animeLoad(TatVM& vm);
int32_t animePlay(TatVM& vm);
int32_t animeStop(TatVM& vm);
int32_t animeSetFoodId(TatVM& vm);
}
