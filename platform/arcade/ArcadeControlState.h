#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

// What the test control sets and the stand-in's calls answer from.
namespace qx::arcadelib {

struct ControlState {
    static constexpr int32_t kSwitches = 32;

    std::array<bool, kSwitches> switches{};
    bool exitNeeded = false;
    bool errorOccurred = false;
    bool sequencePlaying = false;
    std::vector<bool> exitGameCalls;
    int32_t executeCalls = 0;
};

std::mutex& controlLock();
ControlState& controlState();

}
