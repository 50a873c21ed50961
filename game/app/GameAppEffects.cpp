/*
 * Creates the effect loader once its pool is set up; without a loader the preload counts as not
 * done.
 */
#include "game/app/GameApp.h"

void GameApp::setupEffectLoader()
{
    EffectLoader::initPool();
    m_effectLoader = new EffectLoader();
}

bool GameApp::isEffectPreloadDone()
{
    return m_effectLoader && m_effectLoader->isPreloadDone();
}
