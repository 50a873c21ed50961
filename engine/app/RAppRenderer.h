#pragma once

#include "engine/app/RAppServiceSlot.h"
#include "engine/core/RPointT.h"

#include <cstdint>

struct RAppRect {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
};

// A screen's record as the resize handling reads it: the draw-order key,
// the scales and offsets applied to its viewport, and the fit flags (bit 0
// the whole window; bit 1 fit inside, bit 2 cover, both keeping the aspect;
// bit 3 out of the union bounds).
struct RAppScreenRecord {
    int32_t orderKey = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int32_t valueX = 0;
    int32_t valueY = 0;
    uint32_t flags = 0;
};

// What the application base needs of the renderer's graphic context: the
// screen table, its viewports and draw order, the back-buffer clear and the
// start of each screen's draw. The renderer installs its context here; the
// application base lives below the renderer and reaches it only so.
class RAppRenderer : public RAppServiceSlot<RAppRenderer> {
public:
    virtual ~RAppRenderer() = default;

    virtual RAppRect unionBounds() const = 0;
    virtual int32_t screenCount() const = 0;
    virtual RAppRect screenRect(int32_t i) const = 0;
    virtual RAppScreenRecord screenRecord(int32_t i) const = 0;
    virtual RPointT<int32_t> viewportOffset(int32_t i) const = 0;
    virtual void setViewportOffset(int32_t i, RPointT<int32_t> offset) = 0;
    virtual RPointT<int32_t> viewportSize(int32_t i) const = 0;
    virtual void setViewportSize(int32_t i, RPointT<int32_t> size) = 0;
    virtual void updateScreenMatrix(int32_t i) = 0;
    // The screen index of draw-order entry k; -1 for an empty entry.
    virtual int32_t drawOrderScreen(int32_t k) const = 0;
    virtual bool isScreenDisabled(int32_t i) const = 0;
    virtual void clearBackBuffer() = 0;
    virtual void beginScreen(int32_t i) = 0;
    // glViewport and glScissor, in GL's bottom-up window coordinates.
    virtual void setViewportAndScissor(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
};
