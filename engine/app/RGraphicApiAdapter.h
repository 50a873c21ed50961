#pragma once

#include "engine/app/RWglEventThread.h"
#include "engine/core/RCriticalSection.h"
#include "engine/core/rs_ptr.h"
#include "platform/window/WinMessages.h"

#include <cstdint>

// The one object through which the application reaches the window system
// and the OpenGL context: presenting frames, the logical size and scale of
// the picture, full screen, vertical sync, and the three callbacks (draw,
// resize, idle) through which the application base runs its frame loop.
// The GL adapter of the renderer implements it.
class RGraphicApiAdapter {
public:
    using DrawCallback = void (*)();
    using ResizeCallback = void (*)(int32_t width, int32_t height);
    using IdleCallback = void (*)();

    RGraphicApiAdapter() = default;
    virtual ~RGraphicApiAdapter() = default;
    RGraphicApiAdapter(const RGraphicApiAdapter&) = delete;
    RGraphicApiAdapter& operator=(const RGraphicApiAdapter&) = delete;

    virtual bool isInitialized() const { return false; }
    virtual void auxHookA() {}
    virtual void auxHookB() {}
    virtual void swapBuffers() {}
    virtual void finish() { swapBuffers(); }
    virtual void flush() {}
    virtual bool setVSync(bool) { return false; }
    virtual bool isVSync() const { return false; }
    virtual void setSize(int32_t, int32_t) {}
    virtual void setSizeAndScale(int32_t, int32_t, float, float) {}
    // The base answers the size of the screens' union bounds.
    virtual int32_t getWidth() const;
    virtual int32_t getHeight() const;
    virtual void setScale(float) {}
    virtual float getScaleX() const { return 1.0f; }
    virtual float getScaleY() const { return 1.0f; }
    virtual void enterFullScreenWithMode(int32_t, int32_t) { enterFullScreen(); }
    virtual void enterFullScreen() {}
    virtual bool isFullScreen() const { return false; }
    // Back to the window (and the desktop's display mode), keeping the size.
    virtual void leaveFullScreen() {}
    virtual bool isDisplayModeChanged() const { return false; }
    virtual bool isForeground() const { return true; }
    virtual void setDrawCallback(DrawCallback callback) = 0;
    virtual void setResizeCallback(ResizeCallback callback) = 0;
    virtual void setIdleCallback(IdleCallback callback) = 0;
    virtual void callDrawCallback() = 0;
    virtual void onWindowResized(int32_t width, int32_t height) = 0;
    virtual void callIdleCallback() = 0;
    virtual qx::win32::WindowHandle getWindowHandle() const { return 0; }
    virtual bool auxQuery() const { return false; }
    // The window thread that the application base stops when its loop ends.
    virtual rs_ptr<RWglEventThread> eventThread() const { return {}; }

    // The outermost lock of the system: every adapter operation holds it,
    // and the run loop ticks and draws under it.
    static RCriticalSection& adapterLock();

    // The adapter that program start-up made; set and cleared under the
    // adapter lock.
    static RGraphicApiAdapter* adapter();
    static void setAdapter(RGraphicApiAdapter* adapter);
    // The adapter that initialised successfully and is not finalised yet.
    static RGraphicApiAdapter* current();
    static void setCurrent(RGraphicApiAdapter* adapter);
};
