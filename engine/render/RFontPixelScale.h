#pragma once

#include <vector>

#include "engine/core/RPointT.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"

// The pixel scale of a font's data and its inverse, which every metric is
// multiplied by; the font's pages take the same scale and filter.
struct RFontPixelScale {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float inverseX = 1.0f;
    float inverseY = 1.0f;

    RPointT<float> apply(float x, float y) const { return {x * inverseX, y * inverseY}; }

    void set(float sx, float sy, const std::vector<rs_ptr<RTexture>>& pages)
    {
        scaleX = sx;
        scaleY = sy;
        inverseX = 1.0f / sx;
        inverseY = 1.0f / sy;
        for (const rs_ptr<RTexture>& page : pages)
            if (page)
                page->setPixelScale(sx, sy);
    }

    static void setFilter(RTextureFilter mode, const std::vector<rs_ptr<RTexture>>& pages)
    {
        for (const rs_ptr<RTexture>& page : pages)
            if (page)
                page->setFilter(mode);
    }
};
