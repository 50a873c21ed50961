#pragma once

#include <cstdint>

class TatVM;

// The story's sound, movie and fade commands. Script sound slot 0 is the
// BGM, 1..4 sound effects and 5..10 the six voice slots; every command
// refuses a slot outside 0..31.
namespace tatsound {
int32_t soundLoad(TatVM& vm);
int32_t soundRun(TatVM& vm);
int32_t soundLoop(TatVM& vm);
int32_t soundVolume(TatVM& vm);
int32_t bgmVolumeDown(TatVM& vm);
int32_t bgmVolumeReset(TatVM& vm);
int32_t imageMovieLoad(TatVM& vm);
// Screen 0's colour fades; a started fade keeps the scene busy.
int32_t fadeOut(TatVM& vm);
int32_t fadeOutBlack(TatVM& vm);
int32_t fadeIn(TatVM& vm);
// Names, loop flags and effect channels back to their start.
void resetSlots();
}
