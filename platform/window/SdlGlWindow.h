#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace qx::platform {

struct ScreenRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The one SDL window of the program, with its OpenGL context. It plays the
// main window and its GL view together; positions and sizes are those of the
// client area.
class SdlGlWindow {
public:
    SdlGlWindow() = default;
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    // Creates the window hidden, at (0, 0), resizable, made for OpenGL with
    // a double-buffered RGBA surface of 24 colour bits and 16 depth bits.
    bool create(const std::string& titleUtf8, int32_t width, int32_t height);
    void destroy();
    bool isOpen() const { return m_window != nullptr; }
    uint32_t windowId() const;

    // A compatibility context, made current on the calling thread.
    bool createContext();
    void deleteContext();
    bool hasContext() const { return m_context != nullptr; }
    bool isContextCurrent() const;
    void makeCurrent();

    void swapBuffers();
    // Whether the driver lets the swap interval be changed.
    bool hasSwapControl() const;
    bool setSwapInterval(int32_t interval);

    void setTitle(const std::string& titleUtf8);
    void show();
    void hide();
    void setPosition(int32_t x, int32_t y);
    void position(int32_t& x, int32_t& y) const;
    void setSize(int32_t width, int32_t height);
    void size(int32_t& width, int32_t& height) const;
    bool hasInputFocus() const;

    // The bounds of the display that holds the window.
    bool displayBounds(ScreenRect& out) const;
    // Full screen with the display switched to width by height; fails, and
    // changes nothing, when the display has no such mode.
    bool enterFullScreenWithMode(int32_t width, int32_t height);
    // Full screen over the display at its current mode.
    bool enterFullScreenDesktop();
    // Back to a normal window (and the display's own mode).
    bool leaveFullScreen();
    bool isFullScreen() const;

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_videoInited = false;
};

// Shows or hides the mouse cursor over the program's windows.
void setCursorVisible(bool visible);

// Switches the input method off: the game reads keys, never composed text.
void disableTextInput();

} // namespace qx::platform
