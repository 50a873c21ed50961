#pragma once

#include "engine/app/FrameWindow.h"

#include <cstdint>

// The game's one top-level window. Its client area is covered by the GL
// view; closing it asks the application to quit.
class WglMainWindow : public qx::win32::FrameWindow {
public:
    WglMainWindow();
    ~WglMainWindow() override = default;

    void onDestroy() override;
    void onSizing(uint32_t edge, qx::win32::WindowRect* rect) override;
    void onActivate(uint32_t state, bool minimised) override;

    // On the main thread: sets the application's quit request while it runs.
    static void quitTask();

    // The correction that snaps a proposed size onto 0.25, 0.5, 1, 2, 3 or 4
    // times the base when within the tolerance (inclusive); 0 otherwise.
    static int32_t snapCorrection(int32_t proposed, int32_t base, int32_t tolerance);

    void setKeepAspect(bool on, float aspectRatio);
    void setSnapToSizes(bool on, int32_t baseWidth, int32_t baseHeight, int32_t tolerance);

    // The process-wide main window, or null.
    static WglMainWindow* mainWindow();
    static void setMainWindow(WglMainWindow* window);

private:
    uint64_t m_creatorThreadId = 0;
    bool m_keepAspect = false;
    float m_aspectRatio = 1.0f;
    bool m_snapToSizes = false;
    int32_t m_snapBaseWidth = 0;
    int32_t m_snapBaseHeight = 0;
    int32_t m_snapTolerance = 16;
};
