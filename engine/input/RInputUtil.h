#pragma once

#include "engine/core/RPointT.h"

#include <cstdint>
#include <vector>

// The game's queries of the player inputs, by player index 0 to 7. A
// missing player, or an index outside the table, answers false.
class RInputUtil {
public:
    static bool isHeld(int32_t player, uint32_t mask);
    static bool isTriggered(int32_t player, uint32_t mask);
    static bool isRepeated(int32_t player, uint32_t mask);
    static bool isRepeatedFast(int32_t player, uint32_t mask);
    // The pointer was released this step (player 0).
    static bool isCounterDecreased();
    static bool isPressedByAnyPlayer(uint32_t mask);
    // 1 while player 1 holds a button, else 0 while player 0 does, else the
    // last answer.
    static int32_t getActivePlayer();
    // The pointer in the virtual coordinates of a screen; false without a
    // graphic context or a pointer.
    static bool getCursorPos(int32_t screen, RPointT<int32_t>& point);
    // The player indices whose input has a virtual device.
    static std::vector<int32_t> collectDevices();
};
