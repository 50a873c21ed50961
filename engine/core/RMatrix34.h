#pragma once

#include "engine/core/RVector3.h"

// Affine 3x4 matrix, row-major, for column vectors (p' = M p): element i of
// row r is m[4r + i], the translation is m[3], m[7], m[11]. A * B applies B
// first. Euler angles (x, y, z) mean Ry(y) * Rx(x) * Rz(z).
struct RMatrix34 {
    float m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

    void setIdentity();
    void setTranslation(const RVector3& t);
    void setRotationZ(float radians);
    // Writes the rotation part only; the translation stays.
    void setRotation(const RVector3& angles);
    void setScaling(float sx, float sy, float sz);
    // Scales columns 0, 1, 2 of the rotation part; the translation stays.
    void scale(float sx, float sy, float sz);
    // this = a * b; this may be a or b.
    void multiply(const RMatrix34& a, const RMatrix34& b);
    // this = the inverse of m; a singular m (determinant exactly 0) gives
    // all zeros. m may be this.
    void inverse(const RMatrix34& m);
    // The view matrix looking from eye at target.
    void setLookAt(const RVector3& eye, const RVector3& target, const RVector3& up);

    RVector3 getTranslation() const;
    // The angles setRotation takes, also for matrices with scaled columns.
    RVector3 getEulerAngles() const;
    RVector3 transformPoint(const RVector3& p) const;
};
