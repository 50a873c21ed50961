#pragma once

class GameCountdown;

// The time display of the card screens: the application's countdown gets
// its background picture and its digits of anime data 46, both hidden
// until the countdown runs.
namespace ArcadeTimeDisplay {
inline constexpr float kBaseX = 640.0f;
inline constexpr float kBaseY = 100.0f;

void create(GameCountdown& countdown);
void release(GameCountdown& countdown);
} // namespace ArcadeTimeDisplay
