#include "engine/core/RMatrix44.h"

#include "engine/core/RMathUtil.h"

#include <utility>

void RMatrix44::setIdentity() { *this = RMatrix44{}; }

void RMatrix44::fromMatrix34(const RMatrix34& a) {
    for (int i = 0; i < 12; ++i)
        m[i] = a.m[i];
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

void RMatrix44::transpose() {
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(m[4 * r + c], m[4 * c + r]);
}

void RMatrix44::multiply(const RMatrix44& a, const RMatrix44& b) {
    RMatrix44 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[4 * r + c] = a.m[4 * r] * b.m[c] + a.m[4 * r + 1] * b.m[4 + c] + a.m[4 * r + 2] * b.m[8 + c] +
                               a.m[4 * r + 3] * b.m[12 + c];
    *this = out;
}

void RMatrix44::multiply34(const RMatrix44& a, const RMatrix34& b) {
    RMatrix44 wide;
    wide.fromMatrix34(b);
    multiply(a, wide);
}

bool RMatrix44::inverse(const RMatrix44& src) {
    RMatrix44 work = src;
    setIdentity();
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (RMathUtil::fabs(work.m[4 * r + col]) > RMathUtil::fabs(work.m[4 * pivot + col]))
                pivot = r;
        if (work.m[4 * pivot + col] == 0.0f)
            return false;
        if (pivot != col) {
            for (int c = 0; c < 4; ++c) {
                std::swap(work.m[4 * pivot + c], work.m[4 * col + c]);
                std::swap(m[4 * pivot + c], m[4 * col + c]);
            }
        }
        const float scale = 1.0f / work.m[4 * col + col];
        for (int c = 0; c < 4; ++c) {
            work.m[4 * col + c] *= scale;
            m[4 * col + c] *= scale;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            const float factor = work.m[4 * r + col];
            if (factor == 0.0f)
                continue;
            for (int c = 0; c < 4; ++c) {
                work.m[4 * r + c] -= factor * work.m[4 * col + c];
                m[4 * r + c] -= factor * m[4 * col + c];
            }
        }
    }
    return true;
}

void RMatrix44::setPerspective(float fovY, float aspect, float zNear, float zFar) {
    const float f = 1.0f / RMathUtil::tan(fovY / 2.0f);
    *this = RMatrix44{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = -(zFar + zNear) / (zFar - zNear);
    m[11] = -2.0f * zFar * zNear / (zFar - zNear);
    m[14] = -1.0f;
}

void RMatrix44::setOrthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    *this = RMatrix44{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = -1.0f / (zFar - zNear);
    m[11] = -zNear / (zFar - zNear);
    m[15] = 1.0f;
}
