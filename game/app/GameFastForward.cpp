/*
 * Works out each frame's speed and sets the story's active flag to match; a hold blocks both until
 * step sees a press.
 */
#include "game/app/GameFastForward.h"

#include "game/app/GameStoryFastForward.h"

#include <algorithm>

float GameFastForward::frameSpeed(bool storyShown, bool buttonHeld)
{
    GameStoryFastForward::setActive(false);
    speed = 1.0f;
    if (storyShown && enabled && !hold && buttonHeld) {
        GameStoryFastForward::setActive(true);
        hold = false;
        speed = doubleSpeedRequest ? 2.0f : rate;
    }
    speed = std::clamp(speed, kMinSpeed, kMaxSpeed);
    // Cleared even when unused, so a request never outlasts one call.
    doubleSpeedRequest = false;
    return speed;
}

void GameFastForward::step(bool buttonPressed)
{
    if (hold && buttonPressed)
        hold = false;
}
