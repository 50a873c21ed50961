/*
 * Answers an enemy's questions about its surroundings and its own kind. The sight, distance and
 * ray queries start from the middle of the body box and share one angle convention, with 0
 * pointing up and positive angles turning right, so an angle from lookForPlayer can be given to
 * castRay. The mask bit helpers work on the enemy's flagMask.
 */
#include <cmath>
#include <numbers>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/CTovEnemyResource.h"
#include "game/play/collision/CTovFieldCol.h"

namespace {

constexpr uint32_t kMaskBits = 64;
// Her sight target: the middle of her body, lower while she crouches.
constexpr float kStandHalfHeight = 0.475f;
constexpr float kCrouchHalfHeight = 0.38f;
constexpr float kCrouchDrop = 0.095f;
constexpr float kSightHalfWidth = 0.16625f;

bool rayBlocked(const CTovFieldCol& col, float x0, float y0, float x1, float y1, TovColHit& hit)
{
    TovColRay ray;
    ray.startX = x0;
    ray.startY = y0;
    ray.endX = x1;
    ray.endY = y1;
    return col.raycast(hit, ray);
}

} // namespace

bool CTovEnemy::lookForPlayer(float range, float* out) const
{
    // This value lies outside the range of atan2, so a caller can tell that no direction was
    // found.
    if (out)
        *out = -2.0f * std::numbers::pi_v<float>;
    const CTovPlayer* heroine = getPlayer();
    const CTovFieldCol* col = manager ? manager->getFieldCol() : nullptr;
    if (!heroine || !col)
        return false;
    const bool crouching = (heroine->state & CTovPlayer::kGround) && heroine->crouch > 0;
    const float halfHeight = crouching ? kCrouchHalfHeight : kStandHalfHeight;
    const float px = heroine->x;
    const float py = crouching ? heroine->y - kCrouchDrop : heroine->y;
    const float dx = px - bodyBox.x, dy = py - bodyBox.y;
    if (dx * dx + dy * dy > range * range)
        return false;
    // The angle is written once she is in range, even if the sight test below then fails.
    if (out)
        *out = std::atan2(dx, dy);
    const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const auto& c : corners) {
        TovColHit hit;
        // One clear ray is enough to see her. Standing, the rays aim 0.16625 to each side and
        // 0.2375 above and below her middle.
        if (!rayBlocked(*col, bodyBox.x, bodyBox.y, px + c[0] * kSightHalfWidth, py + c[1] * halfHeight * 0.5f, hit))
            return true;
    }
    return false;
}

float CTovEnemy::distanceSqToPlayer() const
{
    const CTovPlayer* heroine = getPlayer();
    // -1 is smaller than any squared range, so callers must test for it before comparing.
    // Otherwise the result is squared: an offset of (3, 4) gives 25.
    if (!heroine)
        return -1.0f;
    const float dx = heroine->x - bodyBox.x, dy = heroine->y - bodyBox.y;
    return dx * dx + dy * dy;
}

bool CTovEnemy::castRay(float range, float angle, TovColHit* out) const
{
    const CTovFieldCol* col = manager ? manager->getFieldCol() : nullptr;
    if (!col)
        return false;
    TovColHit hit;
    const bool blocked = rayBlocked(*col, bodyBox.x, bodyBox.y, bodyBox.x + std::sin(angle) * range,
                                    bodyBox.y + std::cos(angle) * range, hit);
    // The hit is copied whether or not the ray was blocked, but stays untouched when there is no
    // collision.
    if (out)
        *out = hit;
    return blocked;
}

float CTovEnemy::ropeBias() const
{
    // A body that is always touchable takes the whole pull.
    if (flags & kAlwaysTouchable)
        return 1.0f;
    return resource ? resource->ropeAccBias : 0.5f;
}

bool CTovEnemy::isArmouredKind() const
{
    switch (getEnemyId()) {
    case 62: case 83: case 250: case 253: case 254: case 261: case 264: case 265:
        return true;
    default:
        return false;
    }
}

void CTovEnemy::setMaskBit(uint32_t n)
{
    // Shifting by 64 or more is undefined, so larger numbers are ignored here and read as unset in
    // testMaskBit.
    if (n < kMaskBits)
        flagMask |= uint64_t(1) << n;
}

bool CTovEnemy::testMaskBit(uint32_t n) const
{
    return n < kMaskBits && (flagMask >> n) & 1u;
}
