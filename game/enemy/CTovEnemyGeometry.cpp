#include <algorithm>
#include <cmath>
#include <utility>

#include "game/enemy/CTovEnemy.h"
#include "game/play/TovMathUtil.h"

void CTovEnemy::updateTransform(float* out, uint16_t facing, float x, float y, float z)
{
    // A quarter turn about the vertical axis, one way or the other by facing.
    const float side = facing && !(flags & kNeverMirrored) ? -1.0f : 1.0f;
    const float base[16] = {0.0f, 0.0f, side, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                            -side, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    if (rotationOn) {
        const float c = std::cos(rotation);
        const float s = std::sin(rotation);
        const float rz[16] = {c, -s, 0.0f, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        TovMathUtil::multiplyMatrix(out, base, rz);
    } else {
        std::copy(base, base + 16, out);
    }
    out[12] = x;
    out[13] = y;
    out[14] = z;
    if (rotationYOn) {
        const float c = std::cos(rotationY);
        const float s = std::sin(rotationY);
        const float ry[16] = {c, 0.0f, -s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, s, 0.0f, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        TovMathUtil::multiplyMatrix(modelMatrix, ry, modelMatrix);
    }
}

void CTovEnemy::updateBasis()
{
    const float length = std::hypot(up.x, up.y, up.z);
    if (length > 0.0f)
        up = {up.x / length, up.y / length, up.z / length};
    const float s = facingLeft() ? -1.0f : 1.0f;
    right = {s * up.y, -s * up.x, 0.0f};
    const float rightLength = std::hypot(right.x, right.y);
    if (rightLength > 0.0f)
        right = {right.x / rightLength, right.y / rightLength, 0.0f};
}

void CTovEnemy::setRotation(float angle)
{
    if (!rotationOn || angle != rotation)
        transformDirty = 1;
    rotationOn = 1;
    rotation = angle;
    up = {std::sin(angle), std::cos(angle), 0.0f};
    updateBasis();
}

void CTovEnemy::setRotationY(float angle)
{
    if (!rotationYOn || angle != rotationY)
        rotationYDirty = 1;
    rotationYOn = 1;
    rotationY = angle;
}

void CTovEnemy::localToWorld(TovEnemyBox& out, const TovEnemyBox& local, int32_t mode)
{
    updateBasis();
    const float x = modelMatrix[12] + right.x * local.x + up.x * local.y;
    const float y = modelMatrix[13] + right.y * local.x + up.y * local.y;
    float hw = local.halfWidth;
    float hh = local.halfHeight;
    if (mode == 1 && !(std::fabs(right.x) > std::fabs(right.y))) {
        std::swap(hw, hh);
    } else if (mode == 2) {
        hw = std::fabs(right.x * local.halfWidth) + std::fabs(right.y * local.halfHeight);
        hh = std::fabs(up.y * local.halfHeight) + std::fabs(up.x * local.halfWidth);
    }
    out = {x, y, hw, hh};
}
