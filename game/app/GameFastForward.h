#pragma once

#include <cstdint>

// The fast-forward of story scenes: the story script permits it and asks for
// double speed, the player holds the button; the active byte is the story's
// own (GameStoryFastForward).
struct GameFastForward {
    static constexpr float kMinSpeed = 0.01f;
    static constexpr float kMaxSpeed = 100.0f;
    // The request word's bits: the story scene's own (double speed), and the
    // others' for four and six times, and for permission at normal speed.
    static constexpr uint32_t kStoryRequest = 1u << 0;
    static constexpr uint32_t kQuadRequest = 1u << 1;
    static constexpr uint32_t kSextupleRequest = 1u << 8;
    static constexpr uint32_t kPlainRequest = 1u << 9;

    // The next frame's speed: the rate (2.0 on a double-speed request) while
    // a story shows, fast-forward is permitted, not held back and the button
    // is held, else 1.0; within [0.01, 100]. The request is used up.
    float frameSpeed(bool storyShown, bool buttonHeld);
    // The button pressed again releases a hold.
    void step(bool buttonPressed);

    bool enabled = false;
    bool hold = false;
    bool doubleSpeedRequest = false;
    // Whoever asks sets its bit; the story update turns the word into the
    // permission and the rate.
    uint32_t request = 0;
    float rate = 1.0f;
    float speed = 1.0f;
};
