#include "game/app/GameApp.h"

#include "engine/app/RGraphicApiAdapter.h"
#include "engine/input/RInputConfig.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "layout/LLayerBehavior.h"
#include "layout/LNodeBehavior.h"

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
    setupPipeline();
    switchShadersOn();
    setupInput();
    preloadCaches();
    setupScreenLayers();
    setupEffectLoader();
}

void GameApp::terminate()
{
    LNodeBehavior::deleteAll();
    LLayerBehavior::deleteAll();
    releaseScreenLayers();
    releaseCaches();
    // Its scenes hold GPU objects, which go with the pipeline.
    m_effectLoader = nullptr;
    if (RGraphicContext* context = RGraphicContext::instance())
        context->releasePipeline();
    RAppBase::terminate();
}

void GameApp::setupPipeline()
{
    RGraphicContext* context = RGraphicContext::instance();
    if (context) {
        context->setKeepAliveFrames(1);
        context->setupPipeline();
    }
    setupFramePacing();
    if (context)
        context->setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void GameApp::setupFramePacing()
{
    if (RGraphicApiAdapter* a = adapter())
        a->setVSync(false);
    setPacingMode(kPacingSleep);
}

void GameApp::setupInput()
{
    if (RInputManager* input = RInputManager::instance())
        input->setDirectMode(false);
    RInputConfig::loadFile(u"joystick.ini");
}

void GameApp::switchShadersOn()
{
    RGraphicContext* context = RGraphicContext::instance();
    if (!context || context->isGlslEnabled() || RGlCaps::glslVersion < 1.3f)
        return;
    context->setGlslEnabled(true);
    RShader::releaseAll();
    RShader::buildAll();
}
