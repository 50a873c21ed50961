#include "game/app/GameApp.h"

#include "engine/app/RGraphicApiAdapter.h"

#include <atomic>

namespace {
std::atomic<GameApp*> g_gameApp{nullptr};
}

GameApp::GameApp()
{
    g_gameApp.store(this);
}

GameApp::~GameApp()
{
    GameApp* self = this;
    g_gameApp.compare_exchange_strong(self, nullptr);
}

GameApp* GameApp::instance()
{
    return g_gameApp.load();
}

void GameApp::initialize()
{
    RAppBase::initialize();
    setTargetFps(60);
    setupFramePacing();
}

void GameApp::setupFramePacing()
{
    if (RGraphicApiAdapter* a = adapter())
        a->setVSync(false);
    setPacingMode(kPacingSleep);
}
