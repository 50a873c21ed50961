#pragma once

#include "engine/app/RGraphicApiAdapter.h"
#include "engine/app/RWglEventThread.h"
#include "engine/core/RPointT.h"
#include "engine/core/rs_ptr.h"
#include "platform/window/SdlGlWindow.h"

#include <cstdint>
#include <functional>

// The OpenGL adapter: the window thread with the main window and its GL
// view, the GL context current on the main thread, full screen, vertical
// sync and the application's callbacks. Every operation holds the adapter
// lock.
class RWglAdapter : public RGraphicApiAdapter {
public:
    RWglAdapter() = default;
    // Clears the adapter pointer, finalises and lets the window thread go.
    ~RWglAdapter() override;

    // Once, on the main thread, which then owns the GL context.
    bool initialize(float scaleX, float scaleY);
    // Releases the context and the windows; harmless when repeated.
    void finalize();

    bool isInitialized() const override;
    void swapBuffers() override;
    void finish() override;
    void flush() override;
    bool setVSync(bool on) override;
    bool isVSync() const override;
    void setSize(int32_t width, int32_t height) override;
    void setSizeAndScale(int32_t width, int32_t height, float scaleX, float scaleY) override;
    int32_t getWidth() const override;
    int32_t getHeight() const override;
    void setScale(float scale) override;
    float getScaleX() const override;
    float getScaleY() const override;
    void enterFullScreenWithMode(int32_t width, int32_t height) override;
    void enterFullScreen() override;
    bool isFullScreen() const override;
    void leaveFullScreen() override;
    bool isDisplayModeChanged() const override;
    bool isForeground() const override;
    void setDrawCallback(DrawCallback callback) override;
    void setResizeCallback(ResizeCallback callback) override;
    void setIdleCallback(IdleCallback callback) override;
    void callDrawCallback() override;
    void onWindowResized(int32_t width, int32_t height) override;
    void callIdleCallback() override;
    qx::win32::WindowHandle getWindowHandle() const override;
    rs_ptr<RWglEventThread> eventThread() const override;

    // Runs on the window thread: makes the main window, the real window
    // behind it and the view.
    bool createMainWindows();

    // The real window (tests read its state).
    const qx::platform::SdlGlWindow& nativeWindow() const { return m_native; }

private:
    void goFullScreen(bool withModeChange, int32_t width, int32_t height);
    // Leaves a changed display mode; the flag stays set when that fails.
    void restoreDisplayMode();
    int32_t scaledWidth() const;
    int32_t scaledHeight() const;
    uint64_t windowThreadId() const;
    // Runs window work synchronously on the window thread.
    void onWindowThread(std::function<void()> work) const;

    bool m_initialized = false;
    qx::win32::WindowHandle m_mainWindow = 0;
    qx::win32::WindowHandle m_view = 0;
    qx::platform::SdlGlWindow m_native;
    DrawCallback m_drawCallback = nullptr;
    ResizeCallback m_resizeCallback = nullptr;
    IdleCallback m_idleCallback = nullptr;
    bool m_vsync = false;
    bool m_fullScreen = false;
    int32_t m_logicalWidth = -1;
    int32_t m_logicalHeight = -1;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    RPointT<int32_t> m_savedWindowPos;
    rs_ptr<RWglEventThread> m_eventThread;
};
