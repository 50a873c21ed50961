#pragma once

#include <array>
#include <cstdint>

#include "script/PictureSlot.h"

// The story's 16 picture slots (slot 0 the background), stepped once per
// frame by the scene that owns them; the picture commands reach them
// through instance().
class TatPictureSlots {
public:
    static constexpr int32_t kCount = 16;

    static TatPictureSlots* instance();
    static void setInstance(TatPictureSlots* slots);

    // The slot 0..15, or null for any other number.
    PictureSlot* slot(int32_t index);
    // Each slot's frame; the number of slots whose waiting motion runs.
    int32_t update();

    std::array<PictureSlot, kCount> pictures;
};
