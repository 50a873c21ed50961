// The heroine's body outline, its bottom fitted to the slopes under her.
#include "game/play/collision/CTovFieldCol.h"

namespace {

// Builds the heroine's collision polygon, as offsets from her position, out of five raycasts. One
// ray down finds the ground, four more look to the left and right, and for each side the steepest
// accepted slope rising that way is kept as a normal. Without such a slope the outline is a plain
// rectangle; otherwise it has five vertices, the lower corners raised around a bottom point in the
// middle.
constexpr float kHalfWidth = 0.3325f;
constexpr float kBottom = -0.665f;
constexpr float kTop = 0.6175f;
// Least normalY that counts as ground; for a unit normal, 0.5 is a slope of 60 degrees.
constexpr float kGround = 0.5f;

} // namespace

void CTovFieldCol::fitBodyPolygon(float x, float y, TovColPolygon& polygon) const
{
    // (normal x, normal y) of the slope under each side; none is (0, 1).
    float leftX = 0.0f, leftY = 1.0f, rightX = 0.0f, rightY = 1.0f;
    TovColRay ray;
    TovColHit hit;
    ray.startX = x;
    ray.startY = y;
    ray.endX = x;
    ray.endY = y + kBottom;
    float probe = y + kBottom;
    if (raycast(hit, ray)) {
        // Lifted a little off the surface, so that the level side rays do not start on it.
        probe = hit.pointY + hit.normalY * 0.001f;
        // A normal leaning right belongs to ground that rises to the left, so it sets the left
        // corner.
        if (hit.normalY >= kGround && hit.normalX > 0.0f) {
            leftX = hit.normalX;
            leftY = hit.normalY;
        } else if (hit.normalY >= kGround && hit.normalX < 0.0f) {
            rightX = hit.normalX;
            rightY = hit.normalY;
        }
    }
    // Rays 0 and 1 run level at probe height, 2 and 3 slant down from the centre; the odd ones go
    // right.
    for (int32_t i = 0; i < 4; ++i) {
        const bool right = i & 1;
        ray.startX = x;
        ray.startY = i < 2 ? probe : y;
        ray.endX = right ? x + kHalfWidth : x - kHalfWidth;
        ray.endY = probe;
        if (!raycast(hit, ray) || hit.normalY < kGround)
            continue;
        if (right && hit.normalX < rightX) {
            rightX = hit.normalX;
            rightY = hit.normalY;
        } else if (!right && hit.normalX > leftX) {
            leftX = hit.normalX;
            leftY = hit.normalY;
        }
    }
    polygon.minX = -kHalfWidth;
    polygon.minY = kBottom;
    polygon.maxX = kHalfWidth;
    polygon.maxY = kTop;
    if (leftX == 0.0f && rightX == 0.0f) {
        polygon.vertexCount = 4;
        polygon.vertices[0] = {-kHalfWidth, kTop};
        polygon.vertices[1] = {kHalfWidth, kTop};
        polygon.vertices[2] = {kHalfWidth, kBottom};
        polygon.vertices[3] = {-kHalfWidth, kBottom};
        return;
    }
    polygon.vertexCount = 5;
    polygon.vertices[0] = {-kHalfWidth, kTop};
    polygon.vertices[1] = {kHalfWidth, kTop};
    // rightX is zero or negative, so the corner only rises: a normal of (-0.6, 0.8) lifts it by
    // 0.249, from -0.665 to about -0.416. rightY is at least kGround, which keeps the division
    // defined.
    polygon.vertices[2] = {kHalfWidth, kBottom - rightX * kHalfWidth / rightY};
    polygon.vertices[3] = {0.0f, kBottom};
    polygon.vertices[4] = {-kHalfWidth, kBottom + leftX * kHalfWidth / leftY};
}
