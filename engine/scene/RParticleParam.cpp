/*
 * Copies one particle setting into another.
 */
#include "engine/scene/RParticleParam.h"

#include <algorithm>

void RParticleParam::copyFrom(const RParticleParam& other)
{
    mode = other.mode;
    fixedValue = other.fixedValue;
    randomMin = other.randomMin;
    randomMax = other.randomMax;
    // Points that do not fit leave this record's own points and count in place, though mode and
    // values are already taken over.
    if (other.pointCount > pointCapacity)
        return;
    pointCount = other.pointCount;
    std::copy_n(other.points.begin(), pointCount, points.begin());
}
