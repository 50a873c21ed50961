/*
 * Picks the provider of the keyboard state afresh at each read.
 */
#include "engine/input/RKeyStateSource.h"

void RKeyStateSource::readState(qx::platform::KeyStateTable& state)
{
    if (RKeyStateSource* source = get())
        source->read(state);
    else
        qx::platform::readKeyboardState(state);
}
