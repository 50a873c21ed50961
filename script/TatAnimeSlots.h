#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/rs_ptr.h"
#include "layout/LSsLayer.h"

// The story's 16 sprite-animation slots: each holds the layer of one row
// of the animation table, stopped until a script plays it. The animation
// commands reach them through instance().
class TatAnimeSlots {
public:
    static constexpr int32_t kCount = 16;
    static constexpr int32_t kLastSlot = kCount - 1;
    // The row that shows item pictures, and its part that does.
    static constexpr int32_t kFoodRow = 1;
    static constexpr uint16_t kFoodPart = 1;

    static TatAnimeSlots* instance();
    static void setInstance(TatAnimeSlots* slots);

    // Slot 0..15 takes the table row with the layer priority 249 - priority.
    void load(int32_t slot, int32_t row, int32_t priority);
    // Repeat 0 plays once and holds, -1 loops, anything else repeats.
    void play(int32_t slot, int32_t number, int32_t repeat);
    void stop(int32_t slot);
    // The item picture in place of the food animation's item part, when
    // the slot holds the food row and the picture file exists.
    void showFood(int32_t slot, const std::u16string& picture);
    void reset();

    std::array<rs_ptr<LSsLayer>, kCount> layers;
    std::array<int32_t, kCount> rows{};

private:
    void bind(int32_t slot);
};
