/*
 * Rolls a section's poses forward one frame at a time and tells from the last two how far the
 * section carried a point.
 */
#include "game/play/collision/TovColSectionState.h"

void TovColSectionState::init(uint16_t index)
{
    *this = TovColSectionState();
    descIndex = index;
}

void TovColSectionState::commit()
{
    // previous must take the old pose before current is overwritten, or every frame's motion would
    // come out as zero.
    previous = current;
    current = pending;
    previousInverse = currentInverse;
    currentInverse = current.inverse();
    speeds = pendingSpeeds;
}

bool TovColSectionState::getFrameMotion(const TovColSectionState* state, float x, float y, float& dx, float& dy)
{
    if (!state)
        return false;
    float nowX, nowY, thenX, thenY;
    state->current.apply(x, y, nowX, nowY);
    state->previous.apply(x, y, thenX, thenY);
    dx = nowX - thenX;
    dy = nowY - thenY;
    return true;
}
