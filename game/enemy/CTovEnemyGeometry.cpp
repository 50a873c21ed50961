/*
 * Turns a creature's facing, angles and position into its matrix, axes, world boxes and field
 * outline, and holds the segment tests. The up and right vectors are the shared base: setRotation
 * sets up, updateBasis derives right from it and the facing, and the box and outline code reads
 * both. localToWorld takes its origin from modelMatrix and not from position, so the matrix has to
 * be current before the boxes are rebuilt.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/play/collision/CTovFieldCol.h"
#include "game/play/TovMathUtil.h"

namespace {

// The heroine's buff under which the creatures stand solid for her.
constexpr size_t kSolidBuffTimer = 16;

} // namespace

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
    // Written after the product, so the turn cannot move the position.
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
    // A zero vector is left as it is, since dividing by its length would fill the axes with
    // invalid numbers.
    const float length = std::hypot(up.x, up.y, up.z);
    if (length > 0.0f)
        up = {up.x / length, up.y / length, up.z / length};
    const float s = facingLeft() ? -1.0f : 1.0f;
    // Right is up turned by a quarter, flipped by facing: up (0, 1) gives (1, 0) facing right and
    // (-1, 0) facing left. The z part of up is dropped, which can shorten the result, hence the
    // second normalising.
    right = {s * up.y, -s * up.x, 0.0f};
    const float rightLength = std::hypot(right.x, right.y);
    if (rightLength > 0.0f)
        right = {right.x / rightLength, right.y / rightLength, 0.0f};
}

void CTovEnemy::setRotation(float angle)
{
    // Marked only when the turn is new or differs, so repeating the same angle does not call for a
    // rebuild. updateBoxes clears the mark.
    if (!rotationOn || angle != rotation)
        transformDirty = 1;
    rotationOn = 1;
    rotation = angle;
    // The angle is measured from the vertical: 0 gives (0, 1) and a quarter turn gives (1, 0).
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
    // Right already carries the facing, so a local x of 0.2 on an upright creature facing left
    // lands 0.2 to the left of the origin without a special case.
    const float x = modelMatrix[12] + right.x * local.x + up.x * local.y;
    const float y = modelMatrix[13] + right.y * local.x + up.y * local.y;
    float hw = local.halfWidth;
    float hh = local.halfHeight;
    // Mode 1 keeps the box's size and swaps its sides once right is at least as steep as it is
    // flat. Mode 2 grows the box to enclose the turned one, and other modes keep the extents
    // unturned.
    if (mode == 1 && !(std::fabs(right.x) > std::fabs(right.y))) {
        std::swap(hw, hh);
    } else if (mode == 2) {
        // With half sizes 2 by 1 and a quarter turn, right is (0, -1) and up is (1, 0), which
        // gives a half width of 1 and a half height of 2.
        hw = std::fabs(right.x * local.halfWidth) + std::fabs(right.y * local.halfHeight);
        hh = std::fabs(up.y * local.halfHeight) + std::fabs(up.x * local.halfWidth);
    }
    out = {x, y, hw, hh};
}

void CTovEnemy::rotatedBounds(float* out, const float* bounds) const
{
    const float xs[2] = {bounds[0], bounds[2]};
    const float ys[2] = {bounds[1], bounds[3]};
    // The bounds start inside out, so that the first corner replaces them.
    out[0] = out[1] = std::numeric_limits<float>::max();
    out[2] = out[3] = std::numeric_limits<float>::lowest();
    for (const float x : xs) {
        for (const float y : ys) {
            const float wx = right.x * x + up.x * y;
            const float wy = right.y * x + up.y * y;
            out[0] = std::min(out[0], wx);
            out[1] = std::min(out[1], wy);
            out[2] = std::max(out[2], wx);
            out[3] = std::max(out[3], wy);
        }
    }
}

void CTovEnemy::updateCollision(int32_t mode)
{
    if (!resource)
        return;
    const TovColPolygon& source = resource->getFieldPolygon();
    TovColPolygon& target = fieldPolygon;
    // A nonzero mode takes the bounds from the turned corners. Mode 0 ignores the turn and only
    // mirrors: a range of -1 to 3 becomes -3 to 1 when facing left, so the ends swap as well as
    // change sign. The vertices are turned in both modes, and everything stays relative to the
    // creature.
    if (mode != 0) {
        const float bounds[4] = {source.minX, source.minY, source.maxX, source.maxY};
        float turned[4];
        rotatedBounds(turned, bounds);
        target.minX = turned[0];
        target.minY = turned[1];
        target.maxX = turned[2];
        target.maxY = turned[3];
    } else {
        target.minX = facingLeft() ? -source.maxX : source.minX;
        target.maxX = facingLeft() ? -source.minX : source.maxX;
        target.minY = source.minY;
        target.maxY = source.maxY;
    }
    // The cap keeps the loop inside the fixed vertex array.
    target.vertexCount = std::min(source.vertexCount, TovColPolygon::kMaxVertices);
    for (uint16_t i = 0; i < target.vertexCount; ++i) {
        const TovColPolygon::Vertex& v = source.vertices[i];
        target.vertices[i] = {right.x * v.x + up.x * v.y, right.y * v.x + up.y * v.y};
    }
    // Mirroring turns the outline's winding; the five-point outlines are
    // put back clockwise.
    if (target.vertexCount == 5 && facingLeft()) {
        // Works from a copy, because reordering in place would overwrite points that are still to
        // be read.
        const auto v = target.vertices;
        const uint16_t order[5] = {1, 0, 4, 3, 2};
        for (uint16_t i = 0; i < 5; ++i)
            target.vertices[i] = v[order[i]];
    }
}

void CTovEnemy::updateBoxes(int32_t mirrorMode, int32_t bodyMode)
{
    if (!resource)
        return;
    localToWorld(bodyBox, resource->stdCollPar, bodyMode);
    localToWorld(lureBox, resource->lureCollPar, 2);
    // Comes after the boxes because it reads the axes that localToWorld has just refreshed and
    // does not rebuild them itself.
    updateCollision(mirrorMode);
    transformDirty = 0;
}

void CTovEnemy::updateLureBox()
{
    if (resource)
        localToWorld(lureBox, resource->lureCollPar, 2);
}

void CTovEnemy::updateDynamicBox()
{
    const CTovPlayer* heroine = getPlayer();
    CTovFieldCol* col = manager ? manager->getFieldCol() : nullptr;
    if (!heroine || !col || heroine->timers[kSolidBuffTimer] == 0)
        return;
    // State -1 and states above zero register no box unless kAlwaysTouchable is set.
    if (state == 0 || state < -1 || (flags & kAlwaysTouchable))
        col->setDynamicBox(bodyBox.x, bodyBox.y, bodyBox.halfHeight, bodyBox.halfWidth - 0.005f, this);
}

namespace {

// Which side of the line a-b the point lies on (the sign of the cross term).
float side(float ax, float ay, float bx, float by, float px, float py)
{
    // For a line from (0, 0) to (1, 0) the point (0, 1) gives 1 and (0, -1) gives -1; a point on
    // the line gives 0.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

} // namespace

bool CTovEnemy::segmentsCross(const float* segment, float px, float py, float qx, float qy)
{
    const float x0 = segment[0], y0 = segment[1], x1 = segment[2], y1 = segment[3];
    // A product of zero or less means that the two ends are not on the same side. Both tests are
    // needed, since one alone only shows that the endless line is crossed. Zero counts, so
    // touching is a crossing.
    return side(x0, y0, x1, y1, px, py) * side(x0, y0, x1, y1, qx, qy) <= 0.0f &&
           side(px, py, qx, qy, x0, y0) * side(px, py, qx, qy, x1, y1) <= 0.0f;
}

bool CTovEnemy::segmentHitsBox(const float* rect, float px, float py, float qx, float qy)
{
    const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    const float sides[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
    for (const auto& s : sides) {
        if (segmentsCross(s, px, py, qx, qy))
            return true;
    }
    // A segment wholly inside crosses no side and is caught here. This needs the rect ordered,
    // with x0 <= x1 and y0 <= y1.
    const auto within = [&](float x, float y) { return x0 <= x && x <= x1 && y0 <= y && y <= y1; };
    return within(px, py) && within(qx, qy);
}
