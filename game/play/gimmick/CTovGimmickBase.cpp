/*
 * Gives a gimmick its world translation, carrying the point along first when its section moves.
 */
#include "game/play/gimmick/CTovGimmickBase.h"

#include <algorithm>

#include "game/play/collision/CTovFieldCol.h"

void CTovGimmickBase::makeSectionMatrix(float x, float y, float* out, float z, int32_t section) const
{
    std::fill(out, out + 16, 0.0f);
    out[0] = out[5] = out[10] = out[15] = 1.0f;
    // A negative section stands for none; cast to unsigned it would become a huge index.
    const TovColSectionState* state = hitMap && section >= 0 ? hitMap->getSectionState(uint32_t(section)) : nullptr;
    // apply() takes its inputs by value, so x and y can receive the result as well.
    if (state && (state->flags & TovColSectionState::kMoving))
        state->current.apply(x, y, x, y);
    out[12] = x;
    out[13] = y;
    out[14] = z;
}
