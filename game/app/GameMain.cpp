#include "game/app/GameMain.h"

#include "engine/app/RAppBase.h"
#include "engine/app/RGraphicApiAdapter.h"
#include "engine/core/RHeapTable.h"
#include "engine/core/RStringUtil.h"
#include "engine/core/RSystem.h"
#include "engine/fs/RFileSystem.h"
#include "engine/input/JoystickTable.h"
#include "engine/input/RDefaultInput.h"
#include "engine/input/RInputManager.h"
#include "engine/render/RBuiltinPackage.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RWglAdapter.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameApp.h"
#include "game/app/GamePlatformManager.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>

namespace {

// The input bits of each of the nine cabinet switches 6 to 14.
constexpr uint32_t kCabinetBits[9] = {
    0x800, 0x1 | 0x8, 0x80000000u | 0x10, 0x20, 0x40, 0x2, 0x4, 0x80, 0x100,
};

constexpr RAppRect kScreen{0, 0, 1280, 720};

void showErrorBox(const std::u16string& text)
{
    RMessageBox box;
    box.icon = RMessageBoxIcon::Error;
    box.caption = GameMain::kTitle;
    box.text = text;
    box.okCaption = u"OK";
    RSystem::showMessageBox(box);
}

// The heaps were the Part's open question: the program cannot run without
// them, so the user is told before any window exists.
void showHeapError()
{
    const RHeapBlockSizes sizes;
    const size_t mib = (sizes.main + sizes.device + sizes.bgm + sizes.script) >> 20;
    showErrorBox(RStringUtil::format(u"[Memory Error]: The heaps could not be reserved <%u MiB>",
                                     static_cast<uint32_t>(mib)));
}

void showGlError(float found)
{
    showErrorBox(RStringUtil::format(u"[Graphic Error]: The version of the OpenGL is %1.1f <Requred: %1.1f upper>",
                                     static_cast<double>(found), static_cast<double>(GameMain::kRequiredGlVersion)));
}

// The game application in main's frame: started, run until quit and shut
// down whether it started or not.
void runGame(RWglAdapter& adapter, const std::function<void(GameMainStep)>& record)
{
    record(GameMainStep::GameApp);
    std::optional<GameApp> app;
    app.emplace();
    record(GameMainStep::Start);
    if (app->start(0, nullptr, &adapter)) {
        record(GameMainStep::Run);
        app->setRunning(true);
        app->run();
        app->setRunning(false);
        app->clearQuitRequest();
    }
    record(GameMainStep::Shutdown);
    app->shutdown();
    record(GameMainStep::GameAppDestroy);
    app.reset();
}

} // namespace

uint32_t* GameMain::convertCabinetInput(uint32_t* mask, const uint8_t* switches)
{
    for (size_t i = 0; i < std::size(kCabinetBits); ++i) {
        if (switches[i] != 0)
            *mask |= kCabinetBits[i];
    }
    return mask;
}

void GameMain::exitProcess(int32_t status)
{
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    // Every C stream, the log files among them.
    std::fflush(nullptr);
    std::_Exit(status);
}

int32_t GameMain::run(const GameMainHook& hook)
{
    const auto allowed = [&hook](GameMainStep step) { return !hook || hook(step); };
    const std::function<void(GameMainStep)> record = [&hook](GameMainStep step) {
        if (hook)
            hook(step);
    };

    if (!allowed(GameMainStep::SystemInitialize) || !RSystem::initialize(kTitle))
        return kExitSystem;
    record(GameMainStep::PrefetchModules);
    RSystem::prefetchModules();

    // Made before the heaps exist, so it comes from the C runtime heap.
    const std::unique_ptr<GamePlatformManager> platform = GamePlatformManager::make();
    if (!allowed(GameMainStep::PlatformInitialize) || !platform->initialize())
        return kExitPlatform;
    platform->setCabinetInputCallback(&GameMain::convertCabinetInput);

    if (!allowed(GameMainStep::Heaps) || !RHeapTable::setUp()) {
        showHeapError();
        record(GameMainStep::PlatformFinalize);
        platform->finalize();
        record(GameMainStep::SystemShutdown);
        RSystem::shutdown();
        return kExitHeaps;
    }

    record(GameMainStep::FileSystem);
    std::optional<RFileSystem> fileSystem;
    fileSystem.emplace();
    fileSystem->initialize();

    // The default input resets the manager, makes the devices, takes the
    // first free joystick and becomes player 0.
    record(GameMainStep::Input);
    std::optional<RInputManager> inputManager;
    inputManager.emplace();
    qx::input::scanJoysticks();
    std::optional<RDefaultInput> defaultInput;
    defaultInput.emplace();
    defaultInput->setRepeat(30, 6);

    // Without an output device the game runs silent.
    record(GameMainStep::Sound);
    std::optional<RSoundManager> sound;
    sound.emplace();
    sound->initialize();

    record(GameMainStep::GraphicContext);
    std::optional<RGraphicContext> context;
    context.emplace();
    context->initScreens({&kScreen, 1});

    record(GameMainStep::Adapter);
    std::optional<RWglAdapter> adapter;
    adapter.emplace();
    {
        std::scoped_lock guard(RGraphicApiAdapter::adapterLock());
        RGraphicApiAdapter::setAdapter(&*adapter);
    }
    adapter->initialize(1.0f, 1.0f);

    record(GameMainStep::BuiltinPackage);
    RAppBase::setBuiltinPackage(RBuiltinPackage::data(), RBuiltinPackage::size());

    record(GameMainStep::GlCheck);
    // An adapter that did not start found no OpenGL at all.
    const float glVersion = adapter->isInitialized() ? RGlCaps::glVersion : 0.0f;
    int32_t status = kExitOk;
    if (glVersion < kRequiredGlVersion) {
        showGlError(glVersion);
        status = kExitOpenGl;
    } else {
        runGame(*adapter, record);
    }

    record(GameMainStep::PlatformFinalize);
    platform->finalize();
    record(GameMainStep::AdapterFinalize);
    adapter->finalize();
    record(GameMainStep::SoundRelease);
    sound->releaseVoices();
    sound->shutdown();
    record(GameMainStep::InputTeardown);
    inputManager->reset();
    record(GameMainStep::FileThreadStop);
    fileSystem->shutdown();
    // Its destructor clears the adapter pointer under the adapter lock,
    // finalises again and lets the window thread go.
    record(GameMainStep::AdapterDestroy);
    adapter.reset();
    record(GameMainStep::GraphicContextDestroy);
    context.reset();
    record(GameMainStep::SoundDestroy);
    sound.reset();
    record(GameMainStep::InputDestroy);
    defaultInput.reset();
    inputManager.reset();
    record(GameMainStep::FileSystemDestroy);
    fileSystem.reset();
    // The heap objects and their blocks stay for the rest of the process:
    // the libraries' static objects still hold memory in them.
    record(GameMainStep::HeapsRelease);
    RHeapTable::tearDown();
    record(GameMainStep::SystemShutdown);
    RSystem::shutdown();
    return status;
}
