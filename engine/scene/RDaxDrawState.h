#pragma once

#include <cstdint>

#include "engine/render/CDaxGrRenderState.h"

// The draw state of one bone-model node: the renderer's uniform source
// (palette slots, stencil and depth options, the part's bone count) and the
// batch's selections made by the draw-state entries.
class RDaxDrawState {
public:
    static constexpr int32_t kPaletteSlots = 9;

    // Clears the palette slots, the part selection and its blend settings.
    void resetSelection()
    {
        for (int32_t i = 0; i < kPaletteSlots; ++i)
            render.setPaletteSlot(i, -1);
        resetDrawFields();
    }
    // Clears the part selection and its blend settings; the palette stays.
    void resetDrawFields()
    {
        render.setCurrentPart(nullptr);
        selectedPart = -1;
        blendMode = 0;
        alphaTest = false;
        alphaReference = 0;
        paletteSet = false;
        partSelected = false;
    }

    CDaxGrRenderState render;
    // The part whose material, alpha test and blend the batch takes; -1 none.
    int32_t selectedPart = -1;
    // From the selected part: blend mode 0..4 (kept over larger values),
    // alpha test and its reference.
    int32_t blendMode = 0;
    bool alphaTest = false;
    uint8_t alphaReference = 0;
    bool paletteSet = false;
    bool partSelected = false;
    // The mode of the selected part for the draw: 8 with alpha test, else
    // the blend mode.
    int32_t partMode() const { return alphaTest ? 8 : blendMode; }
    // The pose's skin matrices (3x4 floats per bone) for per-vertex bone
    // indices: the palette buffer the last pose update wrote; null for none.
    const uint8_t* skinMatrices = nullptr;
    int32_t skinMatrixCount = 0;
};
