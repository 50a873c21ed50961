#pragma once

struct RMatrix34;
struct RMatrix44;

// 3x3 matrix, row-major (m[3r + c]), for normal matrices.
struct RMatrix33 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    // The upper-left 3x3 of a matrix with four columns.
    void setUpper(const RMatrix34& a);
    void setUpper(const RMatrix44& a);
    void transpose();
    // The inverse by cofactors; a determinant of exactly 0 gives the zero matrix.
    void setInverse(const RMatrix33& a);
};
