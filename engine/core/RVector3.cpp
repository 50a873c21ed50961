/*
 * Computes vector length and scaling to unit length, with one square root per call.
 */
#include "engine/core/RVector3.h"

#include "engine/core/RMathUtil.h"

float RVector3::length() const { return RMathUtil::sqrt(dot(*this)); }

RVector3 RVector3::normalized() const {
    const float len = length();
    // Avoids dividing by zero.
    if (len == 0.0f)
        return *this;
    return *this * (1.0f / len);
}
