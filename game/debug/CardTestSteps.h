#pragma once

#include "game/screens/LModeSteps.h"

#include <cstdint>

// The steps that the card and ranking tests share around their own work.
namespace cardtest {
// Covers all screens with opaque black at once.
void coverScreens();
// On entry screen 1 fades in over 30 frames; `next` once screen 0 has settled.
void fadeIn(LModeSteps& steps, bool entering, int32_t next);
// On entry screen 1 fades to black over 10 frames; `next` once screen 0 has settled.
void fadeOut(LModeSteps& steps, bool entering, int32_t next);
// Asks for the previous mode; 1, the mode has finished.
int32_t end();
}
