/*
 * Brings the game up and takes it down as two fixed sequences of named steps, each of which a hook
 * may skip. Later steps use what earlier ones made: the compositor needs the worlds, and the
 * script reset also resets the play data. Subsystems behind service slots are optional at set-up;
 * a missing one is reported on stderr and the sequence goes on. The root loader, play data and
 * title key are file-level globals that terminate releases or wipes.
 */
#include "game/app/GameApp.h"

#include "engine/app/RGraphicApiAdapter.h"
#include "engine/data/RJsonValue.h"
#include "engine/fs/RDirFileLoader.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputConfig.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RRenderOrderReserver.h"
#include "engine/render/RScreenCompositor.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/render/RShader.h"
#include "engine/scene/RLightEnvironment.h"
#include "game/app/GameAppServices.h"
#include "game/app/GameMain.h"
#include "game/app/GameSound.h"
#include "game/app/GameTextLanguage.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "layout/LLayerBehavior.h"
#include "layout/LNodeBehavior.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadeTitleKey.h"

#include <atomic>
#include <cstdio>

namespace {

// Atomic, so instance() can be read from another thread without a lock.
std::atomic<GameApp*> g_gameApp{nullptr};
GameAppStepHook g_stepHook;

// The game-server client's secret; wiped at teardown and, should the
// process end another way, at exit.
struct TitleKey {
    std::vector<uint8_t> bytes;
    ~TitleKey() { qx::arcadelib::ArcadeTitleKey::wipe(bytes); }
};
TitleKey g_titleKey;

rs_ptr<RFileLoader> g_rootLoader;
rs_ptr<LGameData> g_playData;

void skipped(const char* service)
{
    std::fprintf(stderr, "GameApp: no %s yet, its step skipped\n", service);
}

template <class Slot>
void setupService(const char* name)
{
    if (auto* service = Slot::get())
        service->setup();
    else
        skipped(name);
}

// A missing service is passed over silently here, as setupService has already reported it.
template <class Slot>
void teardownService()
{
    if (auto* service = Slot::get())
        service->teardown();
}

}

// The most recently constructed application becomes the instance.
GameApp::GameApp()
{
    g_gameApp.store(this);
}

GameApp::~GameApp()
{
    // Clears the pointer only if it still names this object, so destroying an older application
    // leaves a newer one registered. The exchange needs an lvalue for the expected value, hence
    // the local copy.
    GameApp* self = this;
    g_gameApp.compare_exchange_strong(self, nullptr);
}

GameApp* GameApp::instance()
{
    return g_gameApp.load();
}

void GameApp::setStepHook(GameAppStepHook hook)
{
    g_stepHook = std::move(hook);
}

// Null until the "worlds" step has run and again after the "handles" step of the teardown.
RFileLoader* GameApp::rootLoader()
{
    return g_rootLoader.get();
}

// With no hook installed every step runs. A skipped step leaves its members as they were, which is
// why later code checks pointers such as g_playData before use.
bool GameApp::step(std::string_view name)
{
    return !g_stepHook || g_stepHook(name);
}

void GameApp::initialize()
{
    // The screen size and the adapter's draw, resize and idle callbacks.
    if (step("screen"))
        RAppBase::initialize();
    if (step("appInfo"))
        readAppInfo();
    if (step("pipeline")) {
        registerObjectPools();
        setupPipeline();
    }
    if (step("worlds")) {
        createUiWorlds();
        g_rootLoader = RDirFileLoader::create(u"/");
    }
    if (step("fonts")) {
        loadDefaultFonts();
        m_fade.createSprite();
    }
    // Must follow "worlds": the compositor is handed the world and UI screens 0 and 2 made there.
    if (step("compositor")) {
        // No screen 1: the draw binds the scene target itself.
        RScreenCompositor::setup(world(), nullptr, uiScreen(0), uiScreen(2));
        m_capture.setup(0, 0, 1.0f);
        m_capture.alwaysCapture = 1;
    }
    if (step("renderedText")) {
        RRenderOrderReserver::instance().reset();
        m_fastForward = GameFastForward();
    }
    if (step("caches"))
        preloadCaches();
    if (step("messages"))
        setupMessageLayers();
    if (step("loadingLayers"))
        setupLoadingLayers();
    if (step("input")) {
        setupInput();
        switchShadersOn();
    }
    if (step("sound")) {
        GameSound::initialize();
        setupService<GameScriptServiceSlot>("script manager");
    }
    if (step("storyPictures"))
        setupService<GameStoryPictureServiceSlot>("story picture manager");
    if (step("playData")) {
        g_playData = new LGameData;
        // The global pointer is set before initialize(), so code reached from there can already
        // find the play data through LGameData.
        LGameData::setInstance(g_playData.get());
        g_playData->initialize();
        g_playData->resetPlay();
    }
    if (step("fieldLoader"))
        setupService<GameFieldServiceSlot>("field loader");
    if (step("effectLoader"))
        setupEffectLoader();
    if (step("systemSaveData"))
        SystemSaveData::reset();
    if (step("scriptData"))
        resetScriptData();
    // The modes start once the play data, field loader, effect loader and script data steps are
    // behind them.
    if (step("modes"))
        m_modes.start();
    if (step("frameRate"))
        setTargetFps(60);
    if (step("creditOverlay")) {
        if (GameOverlayService* overlays = GameOverlayServiceSlot::get())
            overlays->createCreditOverlay();
        else
            skipped("credit overlay");
    }
    if (step("gameServer"))
        setupGameServer();
    if (step("overlays"))
        setupService<GameOverlayServiceSlot>("arcade overlays");
    if (step("heartbeat"))
        m_heartbeat = 0;
}

void GameApp::readAppInfo()
{
    // Cleared first, so a missing file or one whose root is not a table leaves both versions empty
    // instead of stale.
    m_version.clear();
    m_libraryVersion.clear();
    const std::u16string path = u"/common/app_info.rson";
    if (!RResourceUtil::exists(u"", path))
        return;
    const RJsonValue info = RResourceUtil::loadJson(u"", path);
    if (info.type() != RJsonValue::Table)
        return;
    bool found = false;
    const RJsonValue version = info.find(u"version", found);
    if (found)
        m_version = version.toString();
    const RJsonValue library = info.find(u"version_qxlib", found);
    if (found)
        m_libraryVersion = library.toString();
}

void GameApp::resetScriptData()
{
    // Held across both resets: a thread taking the same lock finds either neither or both of them
    // done.
    std::scoped_lock lock(m_scriptData.lock());
    m_scriptData.reset();
    if (g_playData)
        g_playData->resetPlay();
}

void GameApp::setupGameServer()
{
    GameServerSetup* server = GameServerSetupSlot::get();
    // Returns before the key is loaded, so without a client no key is brought into memory.
    if (!server) {
        skipped("card service");
        return;
    }
    // A refused or missing key leaves the vector empty, which the client's
    // set-up refuses in turn.
    qx::arcadelib::loadTitleKey(g_titleKey.bytes);
    server->setupGameServer(g_titleKey.bytes, u"Vivid Player");
}

void GameApp::terminate()
{
    if (step("platformFrame"))
        runPlatformFrame();
    if (step("overlays"))
        teardownService<GameOverlayServiceSlot>();
    if (step("modes"))
        m_modes.shutdown();
    if (step("services")) {
        if (g_playData) {
            // The global pointer is cleared before the reference is dropped, so LGameData's
            // instance never points at a released object.
            LGameData::setInstance(nullptr);
            g_playData = nullptr;
        }
        teardownService<GameFieldServiceSlot>();
        teardownService<GameStoryPictureServiceSlot>();
        teardownService<GameScriptServiceSlot>();
        // Its scenes hold GPU objects, which go with the pipeline.
        m_effectLoader = nullptr;
    }
    // Covers behaviours still waiting on their nodes, among them the auto-remove ones that
    // spawnEffect links for effects whose life has not run out.
    if (step("behaviours")) {
        LLayerBehavior::deleteAll();
        LNodeBehavior::deleteAll();
    }
    if (step("sound"))
        GameSound::terminate();
    if (step("input")) {
        RInputConfig::bindings().clear();
        RLightEnvironment::getInstance().reset();
    }
    // Comes before "handles", so the compositor has been torn down by the time the world and
    // screens it was given are released.
    if (step("layers")) {
        releaseScreenLayers();
        releaseCaches();
        RRenderOrderReserver::instance().reset();
        m_capture.releaseAll();
        RScreenCompositor::teardown();
        m_fade.release();
    }
    if (step("handles")) {
        releaseFonts();
        g_rootLoader = nullptr;
        releaseWorlds();
        qx::arcadelib::ArcadeTitleKey::wipe(g_titleKey.bytes);
        // Last of the handles, after the fonts and worlds, so what they hold on the GPU is let go
        // while the pipeline still exists.
        if (RGraphicContext* context = RGraphicContext::instance())
            context->releasePipeline();
    }
    // The end of the game: the process ends here with status 3, its output
    // flushed, so nothing after the teardown runs.
    RAppBase::terminate();
    // When the hook refuses this step, terminate returns to its caller with everything above
    // already torn down.
    if (step("exit"))
        GameMain::exitProcess(3);
}

void GameApp::setupPipeline()
{
    // Without a graphic context only the frame pacing is set.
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
    // With vertical sync off, presenting a frame does not wait for the display, so the sleep alone
    // sets the length of a tick.
    if (RGraphicApiAdapter* a = adapter())
        a->setVSync(false);
    setPacingMode(kPacingSleep);
}

void GameApp::setupInput()
{
    if (RInputManager* input = RInputManager::instance())
        input->setDirectMode(false);
    // Runs even when there is no input manager; the teardown clears the bindings again.
    RInputConfig::loadFile(u"joystick.ini");
}

void GameApp::switchShadersOn()
{
    RGraphicContext* context = RGraphicContext::instance();
    // A version of 1.2 keeps the fixed-function shaders, while 1.5 goes on to switch. Returning
    // when GLSL is already enabled avoids a needless rebuild.
    if (!context || context->isGlslEnabled() || RGlCaps::glslVersion < 1.3f)
        return;
    // The flag is set before the rebuild, so buildAll runs with GLSL on; the old shaders are
    // released in between.
    context->setGlslEnabled(true);
    RShader::releaseAll();
    RShader::buildAll();
}
