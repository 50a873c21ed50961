#pragma once

#include "engine/core/RMatrix34.h"

// 4x4 matrix, row-major, for column vectors like RMatrix34; m[4r + c] is
// row r, column c. Transpose it before handing it to OpenGL.
struct RMatrix44 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    void setIdentity();
    // The rows of a, then (0, 0, 0, 1).
    void fromMatrix34(const RMatrix34& a);
    void transpose();
    // this = a * b; this may be a or b.
    void multiply(const RMatrix44& a, const RMatrix44& b);
    // this = a * b, with b taken as a 4x4 affine matrix.
    void multiply34(const RMatrix44& a, const RMatrix34& b);
    // Gauss-Jordan with partial pivoting; false for a singular m, leaving
    // this incomplete. m may be this.
    bool inverse(const RMatrix44& m);
    void setPerspective(float fovY, float aspect, float zNear, float zFar);
    // No offset terms: the bounds are taken as centred.
    void setOrthographic(float left, float right, float bottom, float top, float zNear, float zFar);
};
