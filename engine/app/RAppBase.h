#pragma once

#include "engine/app/RAppWorkerThread.h"
#include "engine/core/rs_ptr.h"
#include "engine/fs/RExpandedMemfsFileLoader.h"

#include <cstdint>
#include <functional>
#include <string>

class RGraphicApiAdapter;

// The fit of a design size into a target size: x' = sx * x + ox and
// y' = sy * y + oy.
struct RAppFit {
    float sx = 1.0f;
    float sy = 1.0f;
    float ox = 0.0f;
    float oy = 0.0f;
};

// The base of the game application. It owns the frame clock and pacing, the
// fixed-step driver with its input sampling, the viewports on window resize,
// the per-frame draw with the buffer swap and the release of idle GPU
// objects, and the start and shutdown of the application (worker thread).
// The adapter drives it through its idle, draw and resize callbacks. Exactly
// one application exists at a time.
class RAppBase {
public:
    static constexpr int32_t kPacingNone = 0;
    static constexpr int32_t kPacingSkipEarly = 1;
    static constexpr int32_t kPacingSleep = 2;
    // One 59.94-Hz frame, 1001/60 ms.
    static constexpr double kFrameUs = 16683.33341076427;
    static constexpr double kFrameMs = 16.68333341076427;
    static constexpr float kAccumulatorCap = 120.0f;

    RAppBase();
    // Clears the application pointer and releases the worker thread and the
    // built-in package loader.
    virtual ~RAppBase();
    RAppBase(const RAppBase&) = delete;
    RAppBase& operator=(const RAppBase&) = delete;

    virtual void showError(const std::u16string& caption, const std::u16string& text);
    // Takes the design size from the screens and registers the adapter
    // callbacks; an override must call it.
    virtual void initialize();
    virtual void terminate();
    // The main loop.
    virtual void run();
    virtual void preUpdate(float scaledSpeed, float rawSpeed);
    virtual void postUpdate(float scaledSpeed);
    // One fixed step.
    virtual void update();
    virtual void endFrame(float scaledSpeed);
    virtual void draw(int32_t screen);
    virtual void onScreenResized(int32_t screen);
    virtual bool canQuit();
    virtual void onScreenSizeChanged(int32_t screen, int32_t oldWidth, int32_t oldHeight, int32_t newWidth,
                                     int32_t newHeight);
    virtual void onScreenAspectChanged(int32_t screen, float oldAspect, float newAspect);

    bool start(int argc, char** argv, RGraphicApiAdapter* adapter);
    void shutdown();

    // A modal error box; nothing is drawn while it is open.
    static void showErrorMessageBox(const std::u16string& caption, const std::u16string& text);
    static bool isDialogOpen();
    static void setDialogOpen(bool open);

    // The adapter callbacks: each does nothing unless on the main thread
    // with a started application.
    static void onTick();
    static void onDraw();
    static void onResize(int32_t windowWidth, int32_t windowHeight);

    void tick();
    void drawFrame();
    void resize(int32_t windowWidth, int32_t windowHeight);
    void runFrame(float speed);
    RAppFit computeFit(float targetWidth, float targetHeight, float designWidth, float designHeight,
                       bool noScale, bool keepAspect, bool centre, bool fitInside) const;
    void applyScreenViewport(int32_t screen);

    static RAppBase* instance();

    RGraphicApiAdapter* adapter() const { return m_adapter; }
    const rs_ptr<RAppWorkerThread>& workerThread() const { return m_workerThread; }
    // The loader over the built-in package (shader definitions and sources).
    const rs_ptr<RExpandedMemfsFileLoader>& builtinLoader() const { return m_builtinLoader; }

    // The built-in package image that the program carries (a binary rson
    // document in memfs form); the bytes must outlive every application.
    // start() fails when an image is set but no loader can be made over it.
    static void setBuiltinPackage(const uint8_t* data, int32_t size);
    bool isStarted() const { return m_started; }
    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    bool isQuitRequested() const { return m_quitRequested != 0; }
    void requestQuit() { m_quitRequested = 1; }
    void clearQuitRequest() { m_quitRequested = 0; }
    // The game's own quit, and its exit with the platform's end-of-game
    // save: either ends the game in the next frame.
    void requestGameQuit() { m_gameQuitRequested = true; }
    void requestGameExit() { m_gameExitRequested = true; }
    bool isGameQuitRequested() const { return m_gameQuitRequested; }
    bool isGameExitRequested() const { return m_gameExitRequested; }
    // The picture changed outside the frame's own work: draw it again.
    void requestRedraw() { m_redrawRequested = true; }
    bool isRedrawRequested() const { return m_redrawRequested; }
    void clearRedrawRequest() { m_redrawRequested = false; }
    int32_t pacingMode() const { return m_pacingMode; }
    void setPacingMode(int32_t mode) { m_pacingMode = mode; }
    int32_t targetFps() const { return m_targetFps; }
    void setTargetFps(int32_t fps) { m_targetFps = fps; }
    double frameDeltaUs() const { return m_frameDeltaUs; }
    float speed() const { return m_speed; }
    float speedMultiplier() const { return m_speedMultiplier; }
    void setSpeedMultiplier(float m) { m_speedMultiplier = m; }
    float accumulator() const { return m_accumulator; }
    void setAccumulator(float a) { m_accumulator = a; }
    int32_t stepsLastFrame() const { return m_stepsLastFrame; }
    int32_t totalSteps() const { return m_totalSteps; }
    int32_t totalFrames() const { return m_totalFrames; }
    bool isLastStep() const { return m_lastStep; }
    void requestStopSteps() { m_stopStepsRequested = true; }
    void setSnapSpeed(bool on) { m_snapSpeed = on; }
    void setVariableSpeed(bool on) { m_variableSpeed = on; }
    void setNoScale(bool on) { m_noScale = on; }
    void setKeepAspect(bool on) { m_keepAspect = on; }
    float measuredFps() const { return m_measuredFps; }
    float averageUpdateLoad() const { return m_avgUpdateLoad; }
    float averageDrawLoad() const { return m_avgDrawLoad; }
    int32_t designWidth() const { return m_designWidth; }
    int32_t designHeight() const { return m_designHeight; }
    int32_t windowWidth() const { return m_windowWidth; }
    int32_t windowHeight() const { return m_windowHeight; }

    // The microsecond clock and the pumping sleeps that the frame timing
    // uses; tests put a fake clock here. Sleep pacing sleeps to each frame's
    // due time on the clock where the system has a fine sleep; setSleep
    // gives a whole-millisecond sleep in its place, which paces as a system
    // without one does.
    void setClock(std::function<uint64_t()> clock);
    void setSleep(std::function<void(uint32_t)> sleep);
    void setSleepUntil(std::function<void(uint64_t)> sleepUntil);

private:
    uint64_t now() const;
    // The whole-millisecond pacing sleep, where no fine sleep exists.
    void sleepWholeMilliseconds(double periodMs, double elapsedMs);
    // The design size: the size of the screens' union bounds.
    void readDesignSize();

    RGraphicApiAdapter* m_adapter = nullptr;
    rs_ptr<RAppWorkerThread> m_workerThread;
    rs_ptr<RExpandedMemfsFileLoader> m_builtinLoader;
    bool m_started = false;
    bool m_running = false;
    int32_t m_quitRequested = 0;
    bool m_redrawRequested = false;
    bool m_gameQuitRequested = false;
    bool m_gameExitRequested = false;
    int m_argc = 0;
    char** m_argv = nullptr;
    int32_t m_pacingMode = kPacingNone;
    double m_frameDeltaUs = kFrameUs;
    uint64_t m_lastTickStart = 0;
    int32_t m_stepsLastFrame = 0;
    float m_speedMultiplier = 1.0f;
    float m_speed = 0.0f;
    float m_accumulator = 0.0f;
    int32_t m_totalSteps = 0;
    int32_t m_totalFrames = 0;
    uint64_t m_lastWorkStart = 0;
    // When the current tick's work was due to begin under sleep pacing.
    double m_paceDueUs = 0.0;
    int32_t m_targetFps = 60;
    float m_measuredFps = 0.0f;
    float m_lastTickIntervalMs = 0.0f;
    int32_t m_rateSamples = 0;
    float m_rateSumUs = 0.0f;
    uint64_t m_previousSample = 0;
    bool m_stopStepsRequested = false;
    bool m_noScale = false;
    bool m_keepAspect = true;
    int32_t m_loadSamples = 0;
    float m_loadIntervalSum = 0.0f;
    float m_avgUpdateLoad = 0.0f;
    float m_avgDrawLoad = 0.0f;
    float m_updateRatioSum = 0.0f;
    float m_drawRatioSum = 0.0f;
    float m_lastUpdateRatio = 0.0f;
    float m_lastDrawRatio = 0.0f;
    float m_swapTimeUs = 0.0f;
    float m_drawTimeUs = 0.0f;
    float m_updateTimeUs = 0.0f;
    bool m_snapSpeed = false;
    bool m_variableSpeed = true;
    bool m_lastStep = false;
    int32_t m_designWidth = 0;
    int32_t m_designHeight = 0;
    int32_t m_windowWidth = 0;
    int32_t m_windowHeight = 0;
    bool m_centre = false;

    std::function<uint64_t()> m_clock;
    std::function<void(uint32_t)> m_sleep;
    // Empty where only whole milliseconds can be slept.
    std::function<void(uint64_t)> m_sleepUntil;
};
