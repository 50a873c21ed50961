/*
 * Lets the flying lure catch a creature and ties the two together until the creature is put down.
 * Hooking stores the lure's offset from the centre of the creature's lure box, and following adds
 * it back to wherever that box has moved. The hooked pointer and the creature's lureHolder are set
 * and cleared as a pair here.
 */
#include <cmath>

#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/play/heroine/CTovLure.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

// "SEID_LureFixEnemy".
constexpr int32_t kHookSe = 17;
constexpr int32_t kPoolFruit = 1;
// A fruit under her feet stays put when the lure rises faster than this.
constexpr float kSteepRise = 0.1f;

bool boxHolds(const TovEnemyBox& box, float px, float py)
{
    return std::fabs(px - box.x) <= box.halfWidth && std::fabs(py - box.y) <= box.halfHeight;
}

} // namespace

bool CTovLure::hookNearestEnemy()
{
    CTovEnemyManager* enemies = owner ? owner->enemies : nullptr;
    if (!enemies)
        return false;
    CTovEnemy* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (CTovEnemy* e = enemies->activeList; e; e = e->next) {
        if (!e->inUse() || e->state < -1 || (e->flags & CTovEnemy::kCaught) || !boxHolds(e->lureBox, x, y))
            continue;
        const float dx = x - e->lureBox.x, dy = y - e->lureBox.y;
        const float d = dx * dx + dy * dy;
        // Squared distances are enough for comparing; on a tie the creature earlier in the list is
        // kept.
        if (!nearest || d < nearestDistance) {
            nearest = e;
            nearestDistance = d;
        }
    }
    if (!nearest)
        return false;
    // Only the nearest creature is examined: when this refuses it, nothing is hooked this frame,
    // even if another box also holds the lure.
    if (nearest->poolClass == kPoolFruit && (owner->state & CTovPlayer::kGround) && speedY > kSteepRise) {
        TovPlayerBox body;
        owner->getBodyBox(body);
        if (nearest->hitTestBox({body.x, body.y, body.halfWidth, body.halfHeight}))
            return false;
    }
    nearest->state = -1;
    nearest->lureHolder = this;
    nearest->hookSlack = 0.0f;
    // A lure at (3, 2) in a box centred on (2.5, 2) stores (0.5, 0), so it stays where it struck
    // and does not jump to the centre.
    nearest->hookOffset = {x - nearest->lureBox.x, y - nearest->lureBox.y};
    if (!(nearest->flags & CTovEnemy::kHarmless) && nearest->effectLink)
        nearest->effectLink->start();
    hooked = nearest;
    state = kFastened;
    playClip(u"play_std");
    setAnchorMatrix(directionX, directionY);
    playSe(kHookSe);
    owner->resetAirState();
    return true;
}

void CTovLure::followHooked()
{
    x = hooked->lureBox.x + hooked->hookOffset.x;
    y = hooked->lureBox.y + hooked->hookOffset.y;
    z = hooked->hookSlack;
}

void CTovLure::putDownHooked()
{
    if (hooked) {
        hooked->state = hooked->downTime;
        hooked->lureHolder = nullptr;
    }
    hooked = nullptr;
}

float CTovLure::ropeBias() const
{
    return hooked ? hooked->ropeBias() : 1.0f;
}
