#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LFrameLayer.h"
#include "layout/LTextLayer.h"

#include <string>

// One notice line across the screen: a 35-pixel band of anime data 0's
// edge and body frames under a centred, scaled-down text.
class ArcadeNoticeLine {
public:
    static constexpr float kBandHeight = 35.0f;
    static constexpr float kTextScale = 0.7f;

    // Both hidden.
    void create();
    void release();
    // The text centred on the line at y, the band under it.
    void show(const std::u16string& text, const LColor& colour, float y);
    void hide();
    bool isShown() const { return band && band->isVisible(); }

    rs_ptr<LFrameLayer> band;
    rs_ptr<LTextLayer> text;
};
