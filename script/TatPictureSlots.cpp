/*
 * Gives the commands access to the slots through a plain pointer that owns nothing: whoever sets
 * it must reset it before the slots die.
 */
#include "script/TatPictureSlots.h"

namespace {

TatPictureSlots* g_instance = nullptr;

}

TatPictureSlots* TatPictureSlots::instance()
{
    return g_instance;
}

void TatPictureSlots::setInstance(TatPictureSlots* slots)
{
    g_instance = slots;
}

PictureSlot* TatPictureSlots::slot(int32_t index)
{
    return index >= 0 && index < kCount ? &pictures[size_t(index)] : nullptr;
}

int32_t TatPictureSlots::update()
{
    int32_t busy = 0;
    for (PictureSlot& picture : pictures)
        busy += picture.update();
    return busy;
}
