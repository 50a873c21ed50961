#pragma once

#include <cstdint>

#include "engine/render/CDaxGrRenderState.h"

// The draw state of one bone-model node: the renderer's uniform source
// (palette slots, stencil and depth options, the part's bone count) and the
// batch's selections made by the draw-state entries.
class RDaxDrawState {
public:
    static constexpr int32_t kPaletteSlots = 9;

    // Clears the palette slots and the part selection.
    void resetSelection()
    {
        for (int32_t i = 0; i < kPaletteSlots; ++i)
            render.setPaletteSlot(i, -1);
        render.setCurrentPart(nullptr);
        selectedPart = -1;
        paletteSet = false;
        partSelected = false;
    }

    CDaxGrRenderState render;
    // The part whose material, alpha test and blend the batch takes; -1 none.
    int32_t selectedPart = -1;
    bool paletteSet = false;
    bool partSelected = false;
};
