#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// What the play data asks of the running game-play mode. The mode
// implements it and hands it to LGameData while it runs.
class GamePlayLink {
public:
    virtual ~GamePlayLink() = default;

    virtual void clearPlayerTimers() = 0;
    virtual void setPlayerTimer(int32_t timer, int32_t value) = 0;
    virtual void updateHud() = 0;
    // The stored values of the pop-up factories of that name, in found
    // order; empty when the mode has no factory manager.
    virtual std::vector<int16_t> factoryValues(std::u16string_view name) const = 0;
};
