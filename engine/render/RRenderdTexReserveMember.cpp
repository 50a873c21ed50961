/*
 * Gives the member a default offset of zero and scale of one, and its way out of the buffer, which
 * the destructor also takes.
 */
#include "engine/render/RRenderdTexReserveMember.h"

#include "engine/render/RRenderdTexBuffer.h"
#include "engine/scene/RSprite.h"

RRenderdTexReserveMember::~RRenderdTexReserveMember()
{
    release();
}

void RRenderdTexReserveMember::offset(float& x, float& y) const
{
    x = 0.0f;
    y = 0.0f;
}

void RRenderdTexReserveMember::scale(float& x, float& y) const
{
    x = 1.0f;
    y = 1.0f;
}

rs_ptr<RRenderdTexBuffer> RRenderdTexReserveMember::getBuffer() const
{
    return buffer;
}

void RRenderdTexReserveMember::release()
{
    if (buffer) {
        // A second reference, so the buffer outlives the leave call made on it.
        const rs_ptr<RRenderdTexBuffer> held = buffer;
        held->leave(*this);
    }
    buffer = nullptr;
    clearSprite = nullptr;
    drawn = 0;
}
