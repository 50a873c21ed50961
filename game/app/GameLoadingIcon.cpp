/*
 * Loops the animation numbered by the kind and moves the layer only when it is out of place.
 */
#include "game/app/GameLoadingIcon.h"

namespace {
constexpr int16_t kLoopPlayMode = 2;
}

void GameLoadingIcon::show(int32_t kind)
{
    if (!layer || (kind != 1 && kind != 2))
        return;
    layer->play(static_cast<int16_t>(kind), kLoopPlayMode);
    if (layer->x() != kX || layer->y() != kY)
        layer->setPosition(kX, kY);
    layer->setPartVisible("bace", true);
}
