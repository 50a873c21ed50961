/*
 * Supplies the do-nothing defaults: a plain object prepares nothing and reports no draw.
 */
#include "engine/scene/RRenderObject.h"

void RRenderObject::prepareRender(RCameraNode*, const RVector3&, float, float, int32_t) {}

bool RRenderObject::render()
{
    return false;
}

void RRenderObject::afterRender() {}
