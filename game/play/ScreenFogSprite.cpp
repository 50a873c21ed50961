/*
 * Creates the fog layer's sprite and leaves it hidden; if creation fails, sprite() answers null
 * and nothing is configured.
 */
#include "game/play/ScreenFogSprite.h"

ScreenFogSprite::ScreenFogSprite()
    : m_sprite(RSprite::createOnScreen(0, 0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0.0f, 0, 0, RVector4(0, 0, 0, 0)))
{
    if (!m_sprite)
        return;
    m_sprite->setIgnorePivot(true);
    m_sprite->setAbsolutePosition(true);
    m_sprite->setBlendMode(kBlendMode);
    m_sprite->setVisible(false);
}
