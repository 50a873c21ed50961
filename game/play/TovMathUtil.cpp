/*
 * Supplies play code with random numbers, easing curves, angle wrapping and matrix helpers. The
 * random functions all step the shared randomState through randU32, so each extra draw shifts what
 * later callers get. The matrix functions index elements as row * 4 + column.
 */
#include "game/play/TovMathUtil.h"

#include <cmath>
#include <cstring>

#include "engine/core/RMathUtil.h"

namespace TovMathUtil {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Uses the low 12 bits: 0 gives -1 and 4095 gives 1. Zero itself never comes out, since 2047 and
// 2048 land about 0.00024 on either side of it.
float signedOf(uint32_t value) { return static_cast<float>(value & 0xFFFu) * 0.0004884005f - 1.0f; }

float rowLength(const float m[16], int32_t row)
{
    const float* r = m + row * 4;
    return RMathUtil::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

// An axis of length 0 gets the factor 0, so scaling by it yields zeros instead of infinities.
float inverseOf(float length) { return length != 0.0f ? 1.0f / length : 0.0f; }

} // namespace

RandomState randomState;

void seedPlayRandom() { randomState = {0x9819C85Du, 0x8A7336A3u, 0x3C9F8D59u, 0xF69499FFu}; }

uint32_t randU32()
{
    RandomState& s = randomState;
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    // The order matters: t was taken from x before x was overwritten, and w still holds its old
    // value, which z has just received.
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

float randSigned() { return signedOf(randU32()); }

uint32_t randomAngles(float out[8])
{
    uint32_t value = 0;
    for (int32_t i = 0; i < 8; ++i) {
        value = randU32();
        out[i] = signedOf(value) * kPi;
    }
    return value & 0xFFFu;
}

float ease(int32_t type, float t)
{
    switch (type) {
    case 1:
        return t * t;
    case 2:
        return RMathUtil::sqrt(t);
    case 3:
        return static_cast<float>((1.0 - std::cos(3.1415926 * static_cast<double>(t))) / 2.0);
    case 4:
        // Overshoots: it peaks at about 1.03 near t = 0.9 and ends at about 0.998 for t = 1.
        return static_cast<float>((1.0 - std::cos(3.5 * static_cast<double>(t))) / 1.94);
    case 5:
        return 0.0f;
    case 6:
        return 1.0f;
    case 7:
        return t < 0.5f ? 0.0f : 1.0f;
    default:
        return t;
    }
}

bool countDown(int16_t& counter)
{
    if (counter > 0)
        --counter;
    else if (counter < 0)
        ++counter;
    return counter == 0;
}

float wrapAngle(float angle)
{
    if (!std::isfinite(angle))
        return angle;
    // So large that a step of 2 pi no longer changes it: the loops below
    // would never end.
    if (angle + kTwoPi == angle || angle - kTwoPi == angle)
        angle = RMathUtil::fmodf(angle, kTwoPi);
    while (angle < 0.0f)
        angle += kTwoPi;
    // Also needed after the loop above: a tiny negative angle plus 2 pi can round to exactly 2 pi,
    // which this brings to 0.
    while (angle >= kTwoPi)
        angle -= kTwoPi;
    // The angle is now in 0 to 2 pi; the upper half moves down, so 3.5 becomes about -2.783.
    if (angle >= kPi)
        angle -= kTwoPi;
    return angle;
}

std::array<float, 2> absX(const std::array<float, 2>& v) { return {RMathUtil::absf(v[0]), 0.0f}; }

void setIdentity(float m[16]) { std::memcpy(m, kIdentity, sizeof kIdentity); }

void setMatrixElement(float m[16], int32_t row, float value, int32_t column) { m[row * 4 + column] = value; }

void multiplyMatrix(float out[16], const float a[16], const float b[16])
{
    // Built apart and copied last, because writing to out directly would overwrite factors still
    // needed when it is a or b.
    float product[16];
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int32_t k = 0; k < 4; ++k)
                sum += a[i * 4 + k] * b[k * 4 + j];
            product[i * 4 + j] = sum;
        }
    }
    std::memcpy(out, product, sizeof product);
}

void rotationY(float m[16], float angle)
{
    setIdentity(m);
    const float s = RMathUtil::sin(angle);
    const float c = RMathUtil::cos(angle);
    // Row 0 is the turned x axis: an angle of pi / 2 sends (1, 0, 0) to about (0, 0, -1).
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void decomposeMatrix(float* angles, float* scales, float* translation, const float m[16])
{
    const float sx = rowLength(m, 0);
    const float sy = rowLength(m, 1);
    const float sz = rowLength(m, 2);
    const float iy = inverseOf(sy);
    const float iz = inverseOf(sz);

    // Rounding can push the normalised element slightly past 1, where asin has no result.
    const float d = RMathUtil::clampf(m[9] * iz, -1.0f, 1.0f);
    float g = RMathUtil::asin(d);
    // asin reaches only -pi/2 to pi/2. For perpendicular axes the bracketed sum has the sign of
    // -m[5] * d, so the test picks the second solution when m[5] is negative: g = pi/6 becomes 5
    // pi/6.
    if ((m[6] * iy * m[10] * iz + m[4] * iy * m[8] * iz) * d > 0.0f)
        g = (g >= 0.0f ? kPi : -kPi) - g;
    const float h = RMathUtil::cos(g);
    float i = 0.0f;
    // With a cosine of 0 the division below is impossible, and i stays 0.
    if (h != 0.0f) {
        const float k = RMathUtil::acos(RMathUtil::clampf(m[10] * iz / h, -1.0f, 1.0f));
        // acos gives only 0 to pi, so the sign of the angle is taken from m[8].
        i = RMathUtil::sin(k) * h * m[8] * iz > 0.0f ? -k : k;
    }
    const float si = RMathUtil::sin(i);
    const float ci = RMathUtil::cos(i);
    const float sg = RMathUtil::sin(g);
    // Row 1 is used unnormalised here: its length scales n and p alike and cancels out in atan2.
    const float n = m[4] * ci + m[6] * si;
    const float p = si * sg * m[4] + m[5] * h - ci * sg * m[6];
    const float o = n == 0.0f && p == 0.0f ? 0.0f : RMathUtil::atan2(n, p);

    if (angles) {
        angles[0] = -i;
        angles[1] = -g;
        angles[2] = -o;
    }
    if (scales) {
        scales[0] = sx;
        scales[1] = sy;
        scales[2] = sz;
    }
    if (translation) {
        translation[0] = m[12];
        translation[1] = m[13];
        translation[2] = m[14];
    }
}

} // namespace TovMathUtil
