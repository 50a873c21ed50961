/*
 * Adds the held keys to a rotation in radians; opposite keys cancel out, and no limit is applied
 * here, so the caller clamps the tilt if it needs to.
 */
#include "game/debug/DebugTurnKeys.h"

#include "engine/input/RInputUtil.h"
#include "game/debug/DebugInput.h"

void debuginput::turnHeld(int32_t player, RVector3& rotation)
{
    if (RInputUtil::isHeld(player, kPitchDown))
        rotation.x -= kTurnStep;
    if (RInputUtil::isHeld(player, kPitchUp))
        rotation.x += kTurnStep;
    if (RInputUtil::isHeld(player, kYawUp))
        rotation.y += kTurnStep;
    if (RInputUtil::isHeld(player, kYawDown))
        rotation.y -= kTurnStep;
}
