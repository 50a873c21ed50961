#pragma once

#include "layout/LGameMode.h"

#include <cstdint>

// The steps around a developer mode's own work: 0 fades in, 1 waits for it
// and goes to step 100; 1000 fades out to black, 1001 waits, 1002 asks for
// the next mode.
namespace debugfade {
constexpr int32_t kLeave = 1000;
// Runs the step when it is one of these: true with `finished` set, false
// for any other step.
bool run(int32_t& step, int32_t fadeInScreen, GameModeId nextMode, int32_t& finished);
// Asks for the mode that was current before this one.
void requestPreviousMode();
}
