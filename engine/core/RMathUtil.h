#pragma once

#include <cstdint>

#include "engine/core/RVector3.h"

// Float helpers every subsystem calls. The transcendental ones are computed
// in double precision and rounded to float once, so results agree across
// callers whatever the compiler does with float intermediates.
namespace RMathUtil {

float fabs(float v);
float absf(float v);
float sqrt(float v);
float sin(float radians);
float cos(float radians);
float tan(float radians);
float asin(float v);
float acos(float v);
// In (-pi, pi]: the float -pi never comes out.
float atan2(float y, float x);
float ceil(float v);
float floorf(float v);
// The remainder of a / b with the sign of a.
float fmodf(float a, float b);
// The nearest integral value, halves away from zero (2.5 -> 3, -2.5 -> -3).
float toNearest(float v);

// The larger of the two; the first when they are equal.
float& maxRef(float& a, float& b);

// v clamped between the two bounds, which may come in either order.
float clampf(float v, float boundA, float boundB);
int32_t clampi(int32_t v, int32_t boundA, int32_t boundB);

// The angles (pitch, yaw, 0) in radians that turn +z onto the direction.
RVector3 directionToYawPitch(const RVector3& direction);

}
