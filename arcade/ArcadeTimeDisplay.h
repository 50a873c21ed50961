#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LAnimeTextLayer.h"
#include "layout/LImageLayer.h"

class GameCountdown;

// The time display of the card screens: the application's countdown gets
// its background picture and its digits of anime data 46, both hidden
// until the countdown runs.
namespace ArcadeTimeDisplay {
inline constexpr float kBaseX = 640.0f;
inline constexpr float kBaseY = 100.0f;

void create(GameCountdown& countdown);
// The time background and the digits of anime data 46, hidden, as the
// countdown and the play-time limit show them.
rs_ptr<LImageLayer> makeBackground(float x, float y);
rs_ptr<LAnimeTextLayer> makeDigits(float x, float y);
void release(GameCountdown& countdown);
} // namespace ArcadeTimeDisplay
