/*
 * Cuts the 3x3 part out of a larger matrix, and transposes or inverts it in place or from another
 * matrix.
 */
#include "engine/render/RMatrix33.h"

#include "engine/core/RMatrix34.h"
#include "engine/core/RMatrix44.h"

#include <utility>

namespace {

void copyUpper(float* out, const float* rowsOfFour)
{
    // The source rows are four floats apart: element 5 of the result (r = 1, c = 2) comes from
    // element 6.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[3 * r + c] = rowsOfFour[4 * r + c];
}

} // namespace

void RMatrix33::setUpper(const RMatrix34& a)
{
    copyUpper(m, a.m);
}

void RMatrix33::setUpper(const RMatrix44& a)
{
    copyUpper(m, a.m);
}

void RMatrix33::transpose()
{
    // Three swaps across the diagonal are enough; elements 0, 4 and 8 stay.
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
}

void RMatrix33::setInverse(const RMatrix33& a)
{
    const float* s = a.m;
    const float c00 = s[4] * s[8] - s[5] * s[7];
    const float c01 = s[3] * s[8] - s[5] * s[6];
    const float c02 = s[3] * s[7] - s[4] * s[6];
    // c01 is stored without its cofactor sign, hence the minus here and in the fourth element of
    // r.
    const float det = s[0] * c00 - s[1] * c01 + s[2] * c02;
    const float f = det == 0.0f ? 0.0f : 1.0f / det;
    // The result is gathered in a local array, so a may be this same matrix.
    const float r[9] = {
        c00 * f,
        -(s[1] * s[8] - s[2] * s[7]) * f,
        (s[1] * s[5] - s[2] * s[4]) * f,
        -c01 * f,
        (s[0] * s[8] - s[2] * s[6]) * f,
        -(s[0] * s[5] - s[2] * s[3]) * f,
        c02 * f,
        -(s[0] * s[7] - s[1] * s[6]) * f,
        (s[0] * s[4] - s[1] * s[3]) * f,
    };
    for (int i = 0; i < 9; ++i)
        m[i] = r[i];
}
