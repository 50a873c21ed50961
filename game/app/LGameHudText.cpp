/*
 * Builds one text layer for the play panels, left empty and hidden until its owner fills and shows
 * it.
 */
#include "game/app/LGameHudText.h"

rs_ptr<LTextLayer> makeHudText(int32_t priority, float grey, float x, float y, float scale)
{
    rs_ptr<LTextLayer> text(new LTextLayer(0, priority, 2, 0, -4));
    text->setSubColorRGBA(grey, grey, grey, 1.0f);
    text->setPosition(x, y);
    text->setScale(scale, scale);
    text->clearText();
    text->setVisible(false);
    return text;
}
