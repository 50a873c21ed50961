#pragma once

// The fast-forward of story scenes: the story script permits it and asks for
// double speed, the player holds the button; the active byte is the story's
// own (GameStoryFastForward).
struct GameFastForward {
    static constexpr float kMinSpeed = 0.01f;
    static constexpr float kMaxSpeed = 100.0f;

    // The next frame's speed: the rate (2.0 on a double-speed request) while
    // a story shows, fast-forward is permitted, not held back and the button
    // is held, else 1.0; within [0.01, 100]. The request is used up.
    float frameSpeed(bool storyShown, bool buttonHeld);
    // The button pressed again releases a hold.
    void step(bool buttonPressed);

    bool enabled = false;
    bool hold = false;
    bool doubleSpeedRequest = false;
    float rate = 1.0f;
    float speed = 1.0f;
};
