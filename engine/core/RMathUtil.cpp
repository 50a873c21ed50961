#include "engine/core/RMathUtil.h"

#include <cmath>
#include <numbers>

namespace {

template <class T>
T clampBetween(T v, T boundA, T boundB) {
    const T low = boundB > boundA ? boundA : boundB;
    const T high = boundB > boundA ? boundB : boundA;
    if (v < low)
        return low;
    if (v > high)
        return high;
    return v;
}

}

namespace RMathUtil {

float fabs(float v) { return std::fabs(v); }
float absf(float v) { return std::fabs(v); }
float sqrt(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
float sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
float cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
float tan(float radians) { return static_cast<float>(std::tan(static_cast<double>(radians))); }
float asin(float v) { return static_cast<float>(std::asin(static_cast<double>(v))); }
float acos(float v) { return static_cast<float>(std::acos(static_cast<double>(v))); }
float atan2(float y, float x) {
    // A y of -0 (or one too small to tell from it) beside a negative x comes
    // out as the float -pi; the half-open range keeps +pi, the same
    // direction, so every caller sees one angle for the negative x axis.
    const auto angle = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    return angle == -std::numbers::pi_v<float> ? std::numbers::pi_v<float> : angle;
}
float ceil(float v) { return static_cast<float>(std::ceil(static_cast<double>(v))); }
float floorf(float v) { return std::floor(v); }
float fmodf(float a, float b) { return std::fmod(a, b); }

float toNearest(float v) {
    // In double, so that 0.49999997f + 0.5 does not round up to 1.
    const double d = v;
    if (d >= 0.0)
        return static_cast<float>(std::floor(d + 0.5));
    return static_cast<float>(-std::floor(-d + 0.5));
}

float& maxRef(float& a, float& b) { return b > a ? b : a; }

float clampf(float v, float boundA, float boundB) { return clampBetween(v, boundA, boundB); }

int32_t clampi(int32_t v, int32_t boundA, int32_t boundB) { return clampBetween(v, boundA, boundB); }

RVector3 directionToYawPitch(const RVector3& d) {
    const float yaw = atan2(d.x, d.z);
    const float forward = d.z * cos(yaw) + d.x * sin(yaw);
    const float pitch = -atan2(d.y, forward);
    return {pitch, yaw, 0.0f};
}

}
