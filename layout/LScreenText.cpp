/*
 * Both placements rebuild before reading textWidth, then subtract it: right 100 with width 30
 * gives x 70.
 */
#include "layout/LScreenText.h"

namespace screentext {

void placeRight(LTextLayer& text, float right, float y)
{
    text.rebuild();
    text.setPosition(right - text.textWidth, y);
}

void placeCentred(LTextLayer& text, float centre, float y)
{
    text.rebuild();
    text.setPosition(centre - text.textWidth / 2.0f, y);
}

}
