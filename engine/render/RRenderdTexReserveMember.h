#pragma once

#include <cstdint>

#include "engine/core/rs_ptr.h"
#include "engine/render/RRenderdTexRegion.h"

class R2dRenderObject;
class RRenderdTexBuffer;
class RSprite;

// What wants a place in an atlas: its size, the 2D objects it draws there
// and the screen whose pass draws them. The buffer places it, draws it once
// into its region and takes the drawing down at the next frame start.
class RRenderdTexReserveMember {
public:
    RRenderdTexReserveMember() = default;
    virtual ~RRenderdTexReserveMember();
    RRenderdTexReserveMember(const RRenderdTexReserveMember&) = delete;
    RRenderdTexReserveMember& operator=(const RRenderdTexReserveMember&) = delete;

    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual rs_ptr<R2dRenderObject> node(int32_t i) const = 0;
    virtual int32_t nodeCount() const = 0;
    virtual void offset(float& x, float& y) const;
    virtual void scale(float& x, float& y) const;
    virtual uint16_t groupId() const = 0;
    virtual rs_ptr<RRenderdTexBuffer> getBuffer() const;
    // Its drawing objects were taken down.
    virtual void released() {}

    // Leaves the buffer.
    void release();

    rs_ptr<RRenderdTexBuffer> buffer;
    int32_t drawn = 0;
    RRenderdTexRegion region;
    rs_ptr<RSprite> clearSprite;
};
