/*
 * Resets a descriptor by assigning a default-constructed one, so the defaults live in the struct
 * alone.
 */
#include "engine/sound/RSoundDesc.h"

void RSoundDesc::clear()
{
    *this = RSoundDesc();
}
