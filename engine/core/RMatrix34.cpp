#include "engine/core/RMatrix34.h"

#include "engine/core/RMathUtil.h"

#include <xmmintrin.h>

#include <numbers>

void RMatrix34::setIdentity() { *this = RMatrix34{}; }

void RMatrix34::setTranslation(const RVector3& t) {
    setIdentity();
    m[3] = t.x;
    m[7] = t.y;
    m[11] = t.z;
}

void RMatrix34::setRotationZ(float radians) {
    const float c = RMathUtil::cos(radians);
    const float s = RMathUtil::sin(radians);
    *this = RMatrix34{{c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0}};
}

void RMatrix34::setRotation(const RVector3& a) {
    const float cx = RMathUtil::cos(a.x), sx = RMathUtil::sin(a.x);
    const float cy = RMathUtil::cos(a.y), sy = RMathUtil::sin(a.y);
    const float cz = RMathUtil::cos(a.z), sz = RMathUtil::sin(a.z);
    m[0] = cz * cy + sz * sx * sy;
    m[1] = cz * sx * sy - sz * cy;
    m[2] = cx * sy;
    m[4] = sz * cx;
    m[5] = cz * cx;
    m[6] = -sx;
    m[8] = sz * sx * cy - cz * sy;
    m[9] = cz * sx * cy + sz * sy;
    m[10] = cx * cy;
}

void RMatrix34::setScaling(float sx, float sy, float sz) {
    *this = RMatrix34{{sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0}};
}

void RMatrix34::scale(float sx, float sy, float sz) {
    for (int r = 0; r < 3; ++r) {
        m[4 * r + 0] *= sx;
        m[4 * r + 1] *= sy;
        m[4 * r + 2] *= sz;
    }
}

void RMatrix34::multiply(const RMatrix34& a, const RMatrix34& b) {
    // Row by row as four lanes: each lane sums in the order of the written
    // product (a0 b0c + a1 b1c + a2 b2c), and adding -0 leaves a sum as it
    // is, so only the last column gains the translation and the result is
    // the scalar one bit for bit.
    const __m128 b0 = _mm_loadu_ps(b.m);
    const __m128 b1 = _mm_loadu_ps(b.m + 4);
    const __m128 b2 = _mm_loadu_ps(b.m + 8);
    __m128 rows[3];
    for (int r = 0; r < 3; ++r) {
        const float* row = a.m + 4 * r;
        const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(row[0]), b0), _mm_mul_ps(_mm_set1_ps(row[1]), b1)),
                                      _mm_mul_ps(_mm_set1_ps(row[2]), b2));
        rows[r] = _mm_add_ps(sum, _mm_setr_ps(-0.0f, -0.0f, -0.0f, row[3]));
    }
    for (int r = 0; r < 3; ++r)
        _mm_storeu_ps(m + 4 * r, rows[r]);
}

void RMatrix34::inverse(const RMatrix34& src) {
    const float* s = src.m;
    // Cofactors of the 3x3 part, transposed into the adjugate.
    const float c00 = s[5] * s[10] - s[6] * s[9];
    const float c01 = s[6] * s[8] - s[4] * s[10];
    const float c02 = s[4] * s[9] - s[5] * s[8];
    const float det = s[0] * c00 + s[1] * c01 + s[2] * c02;
    if (det == 0.0f) {
        *this = RMatrix34{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
        return;
    }
    const float inv = 1.0f / det;
    RMatrix34 out;
    out.m[0] = c00 * inv;
    out.m[1] = (s[2] * s[9] - s[1] * s[10]) * inv;
    out.m[2] = (s[1] * s[6] - s[2] * s[5]) * inv;
    out.m[4] = c01 * inv;
    out.m[5] = (s[0] * s[10] - s[2] * s[8]) * inv;
    out.m[6] = (s[2] * s[4] - s[0] * s[6]) * inv;
    out.m[8] = c02 * inv;
    out.m[9] = (s[1] * s[8] - s[0] * s[9]) * inv;
    out.m[10] = (s[0] * s[5] - s[1] * s[4]) * inv;
    for (int r = 0; r < 3; ++r)
        out.m[4 * r + 3] = -(out.m[4 * r] * s[3] + out.m[4 * r + 1] * s[7] + out.m[4 * r + 2] * s[11]);
    *this = out;
}

void RMatrix34::setLookAt(const RVector3& eye, const RVector3& target, const RVector3& up) {
    const RVector3 f = (eye - target).normalized();
    const RVector3 s = up.cross(f).normalized();
    const RVector3 u = f.cross(s);
    *this = RMatrix34{{s.x, s.y, s.z, -s.dot(eye), u.x, u.y, u.z, -u.dot(eye), f.x, f.y, f.z, -f.dot(eye)}};
}

RVector3 RMatrix34::getTranslation() const { return {m[3], m[7], m[11]}; }

RVector3 RMatrix34::getEulerAngles() const {
    const float len = RVector3(m[2], m[6], m[10]).length();
    const float a = len == 0.0f ? m[6] : m[6] / len;
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    if (a > 1.0f)
        return {-halfPi, RMathUtil::atan2(-m[1], m[0]), 0.0f};
    if (a < -1.0f)
        return {halfPi, RMathUtil::atan2(m[1], m[0]), 0.0f};
    return {RMathUtil::asin(-a), RMathUtil::atan2(m[2], m[10]), RMathUtil::atan2(m[4], m[5])};
}

RVector3 RMatrix34::transformPoint(const RVector3& p) const {
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}
