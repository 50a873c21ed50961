/*
 * Copies a fog field by field and turns its depth half into fixed-function GL fog; the plane
 * values are copied but not sent to GL here.
 */
#include "engine/render/RFog.h"

#include <GL/glew.h>

constinit RObjectPool RFog::s_pool;

RFog* RFog::clone() const
{
    RFog* copy = new RFog;
    if (!copy)
        return nullptr;
    copy->start = start;
    copy->end = end;
    copy->depthParam = depthParam;
    copy->depthColor = depthColor;
    copy->extra = extra;
    copy->planeParam = planeParam;
    copy->planeColor = planeColor;
    return copy;
}

void RFog::applyGlFog() const
{
    if (depthColor[3] == 0.0f) {
        glDisable(GL_FOG);
        return;
    }
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, depthColor.data());
    // GL uses the density in its exponential modes, so with GL_LINEAR it does not change the
    // picture.
    glFogf(GL_FOG_DENSITY, 0.35f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    glEnable(GL_FOG);
}
