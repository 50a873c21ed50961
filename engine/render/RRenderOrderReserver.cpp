/*
 * Holds the shared render-order state and splits its counter into an object's sort fields.
 */
#include "engine/render/RRenderOrderReserver.h"

#include "engine/scene/R2dRenderObject.h"

RRenderOrderReserver& RRenderOrderReserver::instance()
{
    static RRenderOrderReserver s;
    return s;
}

void RRenderOrderReserver::reset()
{
    base = kBase;
    counter = 0;
    open = 0;
}

void RRenderOrderReserver::advance()
{
    if (counter < kCounterLimit)
        ++counter;
}

void RRenderOrderReserver::applyKey(R2dRenderObject& object) const
{
    object.setRenderingId(base & 0xFF);
    object.setRenderGroup(base >> 8);
    object.setRenderPriority((counter >> 17) & 0x1FF);
    // Draw order and sub-order fall as the counter rises: counter 0 gives 511 and 255, counter 256
    // gives 510 and 255.
    object.setDrawOrder(511 - ((counter >> 8) & 0x1FF));
    object.setSubOrder(255 - (counter & 0xFF));
}
