/*
 * Keeps the heroine's under-water bytes in step with the water boxes, and turns bodies crossing a
 * surface into splash effects. update() tests her model's position and moves state from kEntered
 * to kInside and, once she is out, to kLeft. Her byte is cleared on the update after that, unless
 * another water of the section holds her. startRipple() stands apart from this state.
 */
#include "game/play/gimmick/CTovWater.h"

#include <algorithm>
#include <cmath>

#include "game/play/CTovFieldWorld.h"
#include "game/play/gimmick/CTovGimmickManager.h"
#include "game/play/heroine/CTovPlayer.h"

namespace {

constexpr int32_t kSplashEffect = 1;

// The ripple's strength from how fast the body crosses.
float crossingStrength(float speed)
{
    // The sign is dropped, so sinking and rising count alike; speeds of exactly 0.01 and 0.18 fall
    // in the middle step.
    const float magnitude = std::fabs(speed);
    if (magnitude < 0.01f)
        return 0.15f;
    if (magnitude > 0.18f)
        return 1.0f;
    return 0.5f;
}

} // namespace

void CTovWater::setup(const TovGimmickBox& area, int16_t sectionIndex, uint16_t param, TovColObject* objectRecord)
{
    box = area;
    section = sectionIndex;
    parameter = param;
    record = objectRecord;
    active = 1;
    state = kOutside;
}

int32_t CTovWater::update()
{
    CTovPlayer* heroine = manager ? manager->heroine() : nullptr;
    if (active != 1 || !heroine)
        return 1;
    if (box.contains(heroine->x, heroine->modelY())) {
        heroineInside = 1;
        // The old value is saved before the write, so the two bytes differ when this write changes
        // it.
        heroine->underWaterBefore = heroine->underWater;
        heroine->underWater = 1;
        // kEntered lasts one update; coming back from kLeft passes through it again.
        state = state == kEntered ? kInside : state == kInside ? kInside : kEntered;
        return 1;
    }
    heroineInside = 0;
    if (state == kEntered || state == kInside) {
        // Her byte is left alone for one update, so that the other waters can refresh
        // heroineInside whatever their place in the list.
        state = kLeft;
        return 1;
    }
    if (state == kLeft) {
        const std::vector<CTovWater*>& waters = manager->waters();
        const bool handedOver = std::any_of(waters.begin(), waters.end(), [this](const CTovWater* water) {
            return water != this && water->section == section && water->heroineInside;
        });
        if (!handedOver) {
            heroine->underWaterBefore = heroine->underWater;
            heroine->underWater = 0;
        }
    }
    state = kOutside;
    return 1;
}

void CTovWater::startRipple(CTovWater* water, float speed, float x, float y, float z, int32_t type)
{
    if (!water || !water->isRipple())
        return;
    const float strength = crossingStrength(speed);
    // A speed of 0.05 has strength 0.5 and passes 0.25 to spawn().
    if (type == 1 && water->world)
        water->world->effects().spawn(kSplashEffect, RVector3{x, y, z}, false, strength * 0.5f);
}
