#pragma once

#include "engine/core/RCriticalSection.h"
#include "platform/window/SdlEventPump.h"
#include "platform/window/WinMessages.h"

#include <cstdint>
#include <string>

namespace qx::platform {
class SdlGlWindow;
}

namespace qx::win32 {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const WindowRect&) const = default;
};

// What WM_WINDOWPOSCHANGING's lParam points to.
struct WindowPos {
    WindowHandle hwnd = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    uint32_t flags = 0;
};

constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;

struct ScrollInfo {
    int32_t min = 0;
    int32_t max = 0;
    uint32_t page = 0;
    int32_t pos = 0;
};

enum class ScrollBar { Horizontal, Vertical };

using WindowProc = LResult (*)(WindowHandle, const WindowMessage&);

// The program's windows as the window classes see them: handles with a
// parent, a rectangle, a style, a procedure and a user-data word. There is
// one real window (SDL) under them: a top-level window may be backed by it,
// and then its place, size, visibility and title follow the real one. Child
// windows exist only here. Every function takes the window lock.
class WindowRegistry {
public:
    // The process-wide recursive lock held by the window classes' members and
    // for the whole dispatch of a message.
    static RCriticalSection& windowLock();

    // A new window at (0, 0) (relative to its parent) whose procedure is the
    // default one; no message is sent.
    static WindowHandle createWindow(WindowHandle parent, uint32_t style, const std::u16string& title,
                                     int32_t width, int32_t height);
    static bool isWindow(WindowHandle h);
    static WindowHandle parent(WindowHandle h);

    // Sends WM_DESTROY to the window and then to each of its children, and
    // forgets them. False for a handle that is not a window.
    static bool destroyWindow(WindowHandle h);

    static LResult sendMessage(WindowHandle h, const WindowMessage& msg);
    // The system's default answers: WM_CLOSE destroys the window,
    // WM_ERASEBKGND answers 1, everything else 0.
    static LResult defWindowProc(WindowHandle h, const WindowMessage& msg);

    static WindowProc windowProc(WindowHandle h);
    static WindowProc setWindowProc(WindowHandle h, WindowProc proc);
    static void* userData(WindowHandle h);
    static void setUserData(WindowHandle h, void* data);

    // Window rectangle in screen coordinates; for these windows the client
    // area is the whole window.
    static bool getWindowRect(WindowHandle h, WindowRect& out);
    static bool getClientRect(WindowHandle h, WindowRect& out);
    static bool clientToScreen(WindowHandle h, Point& p);
    static bool screenToClient(WindowHandle h, Point& p);
    // Position relative to the parent (screen for a top-level window). Sends
    // WM_WINDOWPOSCHANGING, then WM_MOVE and WM_SIZE for what changed.
    static bool setWindowPos(WindowHandle h, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags);

    static uint32_t getStyle(WindowHandle h);
    static void setStyle(WindowHandle h, uint32_t style);
    static void showWindow(WindowHandle h, bool show);
    static bool isVisible(WindowHandle h);
    static void setTitle(WindowHandle h, const std::u16string& title);
    static std::u16string title(WindowHandle h);

    // Moves the keyboard focus (WM_KILLFOCUS to the old window, WM_SETFOCUS
    // to the new one) and answers the window that had it.
    static WindowHandle setFocus(WindowHandle h);
    static WindowHandle focus();

    // The display counter of the mouse cursor: hidden while below 0.
    static int32_t showCursor(bool show);
    static int32_t cursorCount();

    static bool getScrollInfo(WindowHandle h, ScrollBar bar, ScrollInfo& out);
    // Stores the position, kept inside the range, and answers the one kept.
    static int32_t setScrollPos(WindowHandle h, ScrollBar bar, int32_t pos);
    static void setScrollRange(WindowHandle h, ScrollBar bar, int32_t min, int32_t max, uint32_t page);

    // Backs a top-level window with the real window (null to unback).
    static void attachNative(WindowHandle h, qx::platform::SdlGlWindow* native);
    static qx::platform::SdlGlWindow* native(WindowHandle h);

    // Hands one message of the real window to its logical window: window
    // events to mainWindow, keys and the mouse to the focus window (or
    // mainWindow when none has it). Moves and sizes of the real window
    // update the rectangle and are sent only when they change it.
    static void deliver(const qx::platform::PlatformMessage& pm, WindowHandle mainWindow);
};

} // namespace qx::win32
