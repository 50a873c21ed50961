#pragma once

#include "engine/app/WindowRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx::win32 {

class InputListener;

// Binds an engine object to a window handle and turns the window's messages
// into calls of its virtual handlers. Every handler's base passes the
// current message to the default procedure unless noted.
class Window {
public:
    Window() = default;
    // Unbinds a window that is still bound; never destroys it.
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual LResult onCreate();
    virtual LResult onInitDialog(); // 1
    virtual bool onClose();         // true: the window is destroyed
    virtual void onDestroy();
    virtual void onCommand(uint32_t code, uint64_t wParam, WindowHandle control);
    virtual void onKeyDown(uint32_t virtualKey, uint32_t keyFlags);
    virtual void onKeyUp(uint32_t virtualKey);
    virtual void onMouseMove(Point p);
    virtual void onLButtonDown(Point p, uint32_t keys);
    virtual void onRButtonDown(Point p, uint32_t keys);
    virtual void onLButtonUp(Point p, uint32_t keys);
    virtual void onRButtonUp(Point p, uint32_t keys);
    virtual void onLButtonDoubleClick(Point p, uint32_t keys);
    virtual void onRButtonDoubleClick(Point p, uint32_t keys);
    virtual void reservedHandler(uint64_t a, int64_t b);
    virtual LResult onMouseWheel(uint32_t keys, int32_t delta, Point p);
    virtual void onHScroll(uint32_t request, int32_t position, WindowHandle bar);
    virtual void onVScroll(uint32_t request, int32_t position, WindowHandle bar);
    virtual void onPaint();
    virtual void onEraseBackground(uint64_t deviceContext);
    virtual void onSize(uint32_t type, Point size);
    virtual void onSizing(uint32_t edge, WindowRect* rect);
    virtual void onMove(Point p);
    virtual void onGetMinMaxInfo(void* info);
    virtual void onWindowPosChanging(WindowPos* pos);
    virtual void onEnable(bool enabled);
    virtual void onActivate(uint32_t state, bool minimised);
    virtual void onActivateApp(bool active, uint32_t threadId);
    virtual void onDisplayChange(uint32_t bitsPerPixel, Point size);
    virtual void onSetCursor(uint32_t mouseMessage);
    virtual void onSetFocus(WindowHandle losing);
    virtual void onKillFocus(WindowHandle gaining);
    virtual LResult onNotify(int32_t controlId, void* header);
    virtual LResult onGetDlgCode();
    // The paths exist only for the call.
    virtual void onDropFiles(const std::u16string* paths, int32_t count, int32_t x, int32_t y);
    virtual LResult onMessage(uint32_t id, uint64_t wParam, int64_t lParam);

    // Creates the window at (0, 0) and binds it to this object; false when
    // creation fails or onCreate answers -1.
    bool create(uint32_t exStyle, const char16_t* className, const std::u16string& title, uint32_t style,
                int32_t width, int32_t height, WindowHandle parent, uint64_t menu);
    // Asks onClose and destroys the window when it agrees.
    bool destroy();
    // Destroys the bound window without asking.
    void closeNow();
    void detach();

    Point getWindowSize() const;
    void setWindowRect(const WindowRect& r);
    WindowRect getClientRectOnScreen() const;
    // The client rectangle in screen coordinates; the frame is added.
    void setClientRect(const WindowRect& r);

    LResult callDefaultProc();
    LResult dispatchMessage(const WindowMessage& msg);
    // The procedure installed for bound windows.
    static LResult windowProc(WindowHandle h, const WindowMessage& msg);

    WindowHandle handle() const { return m_hwnd; }
    bool isDialog() const { return m_isDialog; }
    void setDialog(bool dialog) { m_isDialog = dialog; }
    const WindowMessage& currentMessage() const { return m_currentMessage; }
    bool defaultCalled() const { return m_defaultCalled; }

    void addListener(InputListener* listener);
    void removeListener(InputListener* listener);
    const std::vector<InputListener*>& listeners() const { return m_listeners; }

protected:
    WindowHandle m_hwnd = 0;
    bool m_isDialog = false;
    WindowProc m_previousProc = nullptr;
    bool m_defaultCalled = false;
    LResult m_defaultResult = 0;
    WindowMessage m_currentMessage;
    std::vector<InputListener*> m_listeners;

private:
    void bind(WindowHandle h);
    void notifyListeners(const WindowMessage& msg, Point p);
};

// Style and place of the process-wide main window.
void modifyMainWindowStyle(uint32_t remove, uint32_t add);
Point getMainWindowPos();

} // namespace qx::win32
