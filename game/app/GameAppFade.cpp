/*
 * Passes fades to the application's one fade object; the screen number is ignored, so all screens
 * share it.
 */
#include "game/app/GameApp.h"

void GameApp::fadeOut(int32_t /*screen*/, float r, float g, float b, float a, int32_t frames)
{
    m_fade.fadeOut(r, g, b, a, frames);
}

void GameApp::fadeIn(int32_t /*screen*/, int32_t frames)
{
    m_fade.fadeIn(frames);
}

bool GameApp::isFading(int32_t /*screen*/) const
{
    return m_fade.isFading();
}
