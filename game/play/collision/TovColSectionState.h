#pragma once

#include <array>
#include <cstdint>

#include "game/play/collision/TovColTransform.h"

// The run-time state of one section: its pose this frame and the last, the
// pose its owner set for the next frame, and the surface speeds.
struct TovColSectionState {
    static constexpr uint16_t kEnabled = 0x0001;
    static constexpr uint16_t kMoving = 0x0002;
    // Marks a spare's descIndex until its owner gives it a descriptor.
    static constexpr uint16_t kSpare = 0x8000;

    TovColTransform current;
    TovColTransform previous;
    TovColTransform pending;
    TovColTransform currentInverse;
    TovColTransform previousInverse;
    std::array<float, 7> speeds{};
    std::array<float, 7> pendingSpeeds{};
    uint16_t descIndex = 0;
    uint16_t flags = 0;

    // Cleared, every transform the identity, no flags.
    void init(uint16_t index);
    // previous := current, current := pending (inverses along), speeds :=
    // pending speeds: the pose a query sees in the next step.
    void commit();
    // How far the section carried the local point this frame; false for a
    // null state.
    static bool getFrameMotion(const TovColSectionState* state, float x, float y, float& dx, float& dy);
};
