#pragma once

#include <cstdint>
#include <functional>

// The steps of the main routine, in the order it takes them: the start-up,
// the run of the game application, and the teardown.
enum class GameMainStep : int32_t {
    SystemInitialize,
    PrefetchModules,
    PlatformInitialize,
    Heaps,
    FileSystem,
    Input,
    Sound,
    GraphicContext,
    Adapter,
    BuiltinPackage,
    GlCheck,
    GameApp,
    Start,
    Run,
    Shutdown,
    GameAppDestroy,
    // The teardown.
    PlatformFinalize,
    AdapterFinalize,
    SoundRelease,
    InputTeardown,
    FileThreadStop,
    AdapterDestroy,
    GraphicContextDestroy,
    SoundDestroy,
    InputDestroy,
    FileSystemDestroy,
    HeapsRelease,
    SystemShutdown,
};

// Called as each step begins. A false answer makes the steps that can fail
// fail (the system start-up, the platform manager's initialisation and the
// heaps); at every other step the answer is ignored.
using GameMainHook = std::function<bool(GameMainStep)>;

// The program's main routine: it makes the engine's process-wide services in
// a fixed order, runs the game application and tears the services down in a
// fixed order. The program reads no command line.
class GameMain {
public:
    static constexpr int32_t kExitOk = 0;
    static constexpr int32_t kExitSystem = -1;
    static constexpr int32_t kExitPlatform = -2;
    static constexpr int32_t kExitOpenGl = -3;
    static constexpr int32_t kExitHeaps = -4;
    static constexpr const char16_t* kTitle = u"qx";
    static constexpr float kRequiredGlVersion = 1.5f;

    // The whole run; answers the exit status.
    static int32_t run(const GameMainHook& hook = {});

    // The daemon manager's input mapping: each byte that is set ORs its
    // switch's bits into the mask. Answers the mask.
    static uint32_t* convertCabinetInput(uint32_t* mask, const uint8_t* switches);

    // The one way out of the process: flushes every output stream and ends
    // at once with the status, running no static destructor (other threads
    // and the libraries' objects may still be alive).
    [[noreturn]] static void exitProcess(int32_t status);
};
