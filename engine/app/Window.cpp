/*
 * Wraps a window handle in an object and turns its raw messages into virtual handler calls.
 * create() makes the window and bind() ties the two together through the handle's user data;
 * windowProc() looks the object up there, and dispatchMessage() unpacks the parameters, calls the
 * handler, then tells the listeners about keyboard and mouse input. When a handler calls
 * callDefaultProc(), the default result normally becomes the message's answer; otherwise the
 * handler's own result counts. The window lock is held throughout and entered again by nested
 * calls, so it must be re-entrant. WM_DESTROY or the destructor ends the tie.
 */
#include "engine/app/Window.h"

#include "engine/app/InputListener.h"
#include "platform/sys/SysUtf.h"

#include <algorithm>
#include <mutex>

namespace qx::win32 {

namespace {

// Each word of a point's lParam is a signed 16-bit value, so that a
// position left of or above the window comes out negative.
Point pointFrom(int64_t lParam)
{
    // An lParam of 0x0005FFF6 gives x = -10 and y = 5.
    uint64_t v = static_cast<uint64_t>(lParam);
    return {static_cast<int16_t>(loWord(v)), static_cast<int16_t>(hiWord(v))};
}

// Sizes are never negative: their words are unsigned.
Point sizeFrom(int64_t lParam)
{
    // The low word 0xFFF6, which is -10 in a point, is 65526 here.
    uint64_t v = static_cast<uint64_t>(lParam);
    return {loWord(v), hiWord(v)};
}

// Counted in UTF-16 units; a dropped path is cut to one less, 4095.
constexpr size_t kMaxDropPath = 4096;

} // namespace

Window::~Window()
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    if (m_hwnd) {
        // detach() puts the previous procedure back. With none saved, only the link to this dying
        // object is cut, so that windowProc() can no longer find it.
        if (m_previousProc) {
            detach();
        } else {
            WindowRegistry::setUserData(m_hwnd, nullptr);
            m_hwnd = 0;
        }
    }
}

// The base handlers pass the message to the default procedure, apart from onInitDialog() and
// onClose(), which just answer. An override that leaves callDefaultProc() out thereby keeps the
// default handling from happening.
LResult Window::onCreate() { return callDefaultProc(); }
LResult Window::onInitDialog() { return 1; }
bool Window::onClose() { return true; }
void Window::onDestroy() { callDefaultProc(); }
void Window::onCommand(uint32_t, uint64_t, WindowHandle) { callDefaultProc(); }
void Window::onKeyDown(uint32_t, uint32_t) { callDefaultProc(); }
void Window::onKeyUp(uint32_t) { callDefaultProc(); }
void Window::onMouseMove(Point) { callDefaultProc(); }
void Window::onLButtonDown(Point, uint32_t) { callDefaultProc(); }
void Window::onRButtonDown(Point, uint32_t) { callDefaultProc(); }
void Window::onLButtonUp(Point, uint32_t) { callDefaultProc(); }
void Window::onRButtonUp(Point, uint32_t) { callDefaultProc(); }
void Window::onLButtonDoubleClick(Point, uint32_t) { callDefaultProc(); }
void Window::onRButtonDoubleClick(Point, uint32_t) { callDefaultProc(); }
void Window::reservedHandler(uint64_t, int64_t) { callDefaultProc(); }
LResult Window::onMouseWheel(uint32_t, int32_t, Point) { return callDefaultProc(); }
void Window::onHScroll(uint32_t, int32_t, WindowHandle) { callDefaultProc(); }
void Window::onVScroll(uint32_t, int32_t, WindowHandle) { callDefaultProc(); }
void Window::onPaint() { callDefaultProc(); }
void Window::onEraseBackground(uint64_t) { callDefaultProc(); }
void Window::onSize(uint32_t, Point) { callDefaultProc(); }
void Window::onSizing(uint32_t, WindowRect*) { callDefaultProc(); }
void Window::onMove(Point) { callDefaultProc(); }
void Window::onGetMinMaxInfo(void*) { callDefaultProc(); }
void Window::onWindowPosChanging(WindowPos*) { callDefaultProc(); }
void Window::onEnable(bool) { callDefaultProc(); }
void Window::onActivate(uint32_t, bool) { callDefaultProc(); }
void Window::onActivateApp(bool, uint32_t) { callDefaultProc(); }
void Window::onDisplayChange(uint32_t, Point) { callDefaultProc(); }
void Window::onSetCursor(uint32_t) { callDefaultProc(); }
void Window::onSetFocus(WindowHandle) { callDefaultProc(); }
void Window::onKillFocus(WindowHandle) { callDefaultProc(); }
LResult Window::onNotify(int32_t, void*) { return callDefaultProc(); }
LResult Window::onGetDlgCode() { return callDefaultProc(); }
void Window::onDropFiles(const std::u16string*, int32_t, int32_t, int32_t) { callDefaultProc(); }
LResult Window::onMessage(uint32_t, uint64_t, int64_t) { return callDefaultProc(); }

bool Window::create(uint32_t, const char16_t*, const std::u16string& title, uint32_t style, int32_t width,
                    int32_t height, WindowHandle parent, uint64_t)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    WindowHandle h = WindowRegistry::createWindow(parent, style, title, width, height);
    if (!h)
        return false;
    // Bound before WM_CREATE is sent, so that the message can reach this object's onCreate().
    bind(h);
    // An answer of -1 from onCreate() refuses the window: it is destroyed again and the caller
    // gets false.
    if (WindowRegistry::sendMessage(h, {WM_CREATE, 0, 0}) == -1) {
        WindowRegistry::destroyWindow(h);
        return false;
    }
    return true;
}

void Window::bind(WindowHandle h)
{
    // The handle and the user data are set before the procedure, because windowProc() needs both
    // to recognise the object. No lock is taken here; create() already holds it.
    m_hwnd = h;
    WindowRegistry::setUserData(h, this);
    m_previousProc = WindowRegistry::setWindowProc(h, &Window::windowProc);
}

// Asks onClose() first, which may refuse; closeNow() does not ask. WM_CLOSE goes through the same
// two steps.
bool Window::destroy()
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    if (!onClose())
        return false;
    closeNow();
    return true;
}

void Window::closeNow()
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    if (m_hwnd)
        WindowRegistry::destroyWindow(m_hwnd);
}

void Window::detach()
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    if (!m_hwnd)
        return;
    WindowRegistry::setWindowProc(m_hwnd, m_previousProc);
    WindowRegistry::setUserData(m_hwnd, nullptr);
    m_hwnd = 0;
}

Point Window::getWindowSize() const
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    WindowRect r;
    if (!WindowRegistry::getWindowRect(m_hwnd, r))
        return {};
    return {r.width(), r.height()};
}

void Window::setWindowRect(const WindowRect& r)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    WindowRegistry::setWindowPos(m_hwnd, r.left, r.top, r.width(), r.height(), 0);
}

WindowRect Window::getClientRectOnScreen() const
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    WindowRect r;
    if (!WindowRegistry::getClientRect(m_hwnd, r))
        return {};
    Point origin;
    // origin goes in as client point 0, 0 and comes back as its screen position, by which the
    // rectangle is then shifted.
    WindowRegistry::clientToScreen(m_hwnd, origin);
    return {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

void Window::setClientRect(const WindowRect& r)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    WindowRect window;
    if (!WindowRegistry::getWindowRect(m_hwnd, window))
        return;
    WindowRect client = getClientRectOnScreen();
    // Grows r by the present frame on each side. With the window's left at 100 and the client's at
    // 108, the frame is 8 wide, so a client left of 200 needs a window left of 192.
    WindowRect grown{r.left - (client.left - window.left), r.top - (client.top - window.top),
                     r.right + (window.right - client.right), r.bottom + (window.bottom - client.bottom)};
    // A top-level window is placed in screen coordinates, a child in its
    // parent's client coordinates.
    Point origin;
    if (WindowHandle parent = WindowRegistry::parent(m_hwnd))
        WindowRegistry::clientToScreen(parent, origin);
    WindowRegistry::setWindowPos(m_hwnd, grown.left - origin.x, grown.top - origin.y, grown.width(),
                                 grown.height(), 0);
}

LResult Window::callDefaultProc()
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    LResult answer = 0;
    // For a dialog nothing is called and 0 is recorded, so dispatchMessage() answers 0 in place of
    // its initial 1.
    if (!m_isDialog) {
        answer = m_previousProc ? m_previousProc(m_hwnd, m_currentMessage)
                                : WindowRegistry::defWindowProc(m_hwnd, m_currentMessage);
    }
    m_defaultResult = answer;
    m_defaultCalled = true;
    return answer;
}

LResult Window::windowProc(WindowHandle h, const WindowMessage& msg)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    auto* self = static_cast<Window*>(WindowRegistry::userData(h));
    // With no object, or one tied to another handle, the message gets plain default handling.
    if (!self || self->m_hwnd != h)
        return WindowRegistry::defWindowProc(h, msg);
    return self->dispatchMessage(msg);
}

void Window::addListener(InputListener* listener)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    // The pointers are not owned, so a listener must be removed before it dies. One added twice is
    // called twice, and removeListener() takes out both entries.
    m_listeners.push_back(listener);
}

void Window::removeListener(InputListener* listener)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    std::erase(m_listeners, listener);
}

void Window::notifyListeners(const WindowMessage& msg, Point p)
{
    uint32_t keys = static_cast<uint32_t>(msg.wParam);
    // A copy, so that a listener may leave the list from its own call.
    std::vector<InputListener*> listeners = m_listeners;
    // A listener that another one removes during this walk may still be called, so it must stay
    // alive until the walk ends.
    for (InputListener* l : listeners) {
        switch (msg.id) {
        case WM_KEYDOWN: l->onKeyDown(static_cast<uint32_t>(msg.wParam), static_cast<uint32_t>(msg.lParam)); break;
        case WM_KEYUP: l->onKeyUp(static_cast<uint32_t>(msg.wParam)); break;
        case WM_MOUSEMOVE: l->onMouseMove(p); break;
        case WM_LBUTTONDOWN: l->onLButtonDown(p, keys); break;
        case WM_RBUTTONDOWN: l->onRButtonDown(p, keys); break;
        case WM_LBUTTONUP: l->onLButtonUp(p, keys); break;
        case WM_RBUTTONUP: l->onRButtonUp(p, keys); break;
        case WM_LBUTTONDBLCLK: l->onLButtonDoubleClick(p, keys); break;
        case WM_RBUTTONDBLCLK: l->onRButtonDoubleClick(p, keys); break;
        case WM_MOUSEWHEEL:
            l->onMouseWheel(loWord(msg.wParam), static_cast<int16_t>(hiWord(msg.wParam)), p);
            break;
        default: break;
        }
    }
}

// A handler must not delete this object, because the saved fields are written back after it
// returns.
LResult Window::dispatchMessage(const WindowMessage& msg)
{
    std::scoped_lock guard(WindowRegistry::windowLock());
    // Messages nest: a handler may send another one to this window.
    const WindowMessage savedMessage = m_currentMessage;
    const LResult savedResult = m_defaultResult;
    const bool savedCalled = m_defaultCalled;
    m_currentMessage = msg;
    m_defaultCalled = false;
    // The answer for handlers that return nothing: 0 for a window, 1 for a dialog. Either gives
    // way once the handler has called the default procedure.
    LResult result = m_isDialog ? 1 : 0;

    const uint64_t w = msg.wParam;
    const int64_t l = msg.lParam;
    const Point p = pointFrom(l);
    switch (msg.id) {
    case WM_CREATE:
        result = onCreate();
        // A nonzero answer, such as -1 to refuse creation, must win over the default result, so
        // the mark is cleared. With 0, the default result stands if there is one.
        if (result != 0)
            m_defaultCalled = false;
        break;
    case WM_INITDIALOG: result = onInitDialog(); break;
    case WM_CLOSE:
        if (onClose())
            closeNow();
        break;
    case WM_DESTROY:
        // onDestroy() runs first because the default procedure it may call still needs the handle,
        // which detach() then clears.
        onDestroy();
        detach();
        m_isDialog = false;
        break;
    case WM_COMMAND: onCommand(hiWord(w), w, static_cast<WindowHandle>(l)); break;
    case WM_KEYDOWN: onKeyDown(static_cast<uint32_t>(w), static_cast<uint32_t>(l)); break;
    case WM_KEYUP: onKeyUp(static_cast<uint32_t>(w)); break;
    case WM_MOUSEMOVE: onMouseMove(p); break;
    case WM_LBUTTONDOWN: onLButtonDown(p, static_cast<uint32_t>(w)); break;
    case WM_RBUTTONDOWN: onRButtonDown(p, static_cast<uint32_t>(w)); break;
    case WM_LBUTTONUP: onLButtonUp(p, static_cast<uint32_t>(w)); break;
    case WM_RBUTTONUP: onRButtonUp(p, static_cast<uint32_t>(w)); break;
    case WM_LBUTTONDBLCLK: onLButtonDoubleClick(p, static_cast<uint32_t>(w)); break;
    case WM_RBUTTONDBLCLK: onRButtonDoubleClick(p, static_cast<uint32_t>(w)); break;
    // The wheel delta is the signed high word: 0xFF88 means -120.
    case WM_MOUSEWHEEL: result = onMouseWheel(loWord(w), static_cast<int16_t>(hiWord(w)), p); break;
    case WM_HSCROLL: onHScroll(loWord(w), hiWord(w), static_cast<WindowHandle>(l)); break;
    case WM_VSCROLL: onVScroll(loWord(w), hiWord(w), static_cast<WindowHandle>(l)); break;
    case WM_PAINT: onPaint(); break;
    case WM_ERASEBKGND:
        onEraseBackground(w);
        // The background is reported as erased even if the handler called the default procedure.
        result = 1;
        m_defaultCalled = false;
        break;
    case WM_SIZE: onSize(static_cast<uint32_t>(w), sizeFrom(l)); break;
    // The rectangle arrives as an address in lParam, so the handler changes the sender's own
    // rectangle.
    case WM_SIZING: onSizing(static_cast<uint32_t>(w), reinterpret_cast<WindowRect*>(static_cast<intptr_t>(l))); break;
    case WM_MOVE: onMove(p); break;
    case WM_GETMINMAXINFO: onGetMinMaxInfo(reinterpret_cast<void*>(static_cast<intptr_t>(l))); break;
    case WM_WINDOWPOSCHANGING:
        onWindowPosChanging(reinterpret_cast<WindowPos*>(static_cast<intptr_t>(l)));
        break;
    case WM_ENABLE: onEnable(w != 0); break;
    case WM_ACTIVATE: onActivate(loWord(w), hiWord(w) != 0); break;
    case WM_ACTIVATEAPP: onActivateApp(w != 0, static_cast<uint32_t>(l)); break;
    case WM_DISPLAYCHANGE: onDisplayChange(static_cast<uint32_t>(w), sizeFrom(l)); break;
    case WM_SETCURSOR: onSetCursor(hiWord(static_cast<uint64_t>(l))); break;
    case WM_SETFOCUS: onSetFocus(static_cast<WindowHandle>(w)); break;
    case WM_KILLFOCUS: onKillFocus(static_cast<WindowHandle>(w)); break;
    case WM_NOTIFY: result = onNotify(static_cast<int32_t>(w), reinterpret_cast<void*>(static_cast<intptr_t>(l))); break;
    case WM_GETDLGCODE: result = onGetDlgCode(); break;
    case WM_DROPFILES: {
        // wParam carries the address of a DropFiles; a null one is reported as no paths at 0, 0.
        const auto* drop = reinterpret_cast<const DropFiles*>(static_cast<uintptr_t>(w));
        std::vector<std::u16string> paths;
        int32_t x = 0;
        int32_t y = 0;
        if (drop) {
            paths.reserve(drop->paths.size());
            for (const std::string& path : drop->paths) {
                std::u16string wide = qx::sys::utf8ToUtf16(path);
                if (wide.size() > kMaxDropPath - 1)
                    wide.resize(kMaxDropPath - 1);
                paths.push_back(std::move(wide));
            }
            x = drop->x;
            y = drop->y;
        }
        // paths is local, so the handler must copy any string it wants to keep.
        onDropFiles(paths.data(), static_cast<int32_t>(paths.size()), x, y);
        break;
    }
    default: result = onMessage(msg.id, w, l); break;
    }

    switch (msg.id) {
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_MOUSEMOVE:
        // The cursor stays hidden over the game's windows.
        WindowRegistry::showCursor(false);
        break;
    default:
        break;
    }
    // Listeners hear input after the window's own handler, whatever it answered, and their calls
    // return nothing that could change the answer.
    switch (msg.id) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        notifyListeners(msg, p);
        break;
    default:
        break;
    }

    // Read before the enclosing message's state comes back, because the lines below overwrite both
    // fields.
    const LResult answer = m_defaultCalled ? m_defaultResult : result;
    // Gives an enclosing handler its message back, so that a later callDefaultProc() there
    // forwards the right one.
    m_currentMessage = savedMessage;
    m_defaultResult = savedResult;
    m_defaultCalled = savedCalled;
    return answer;
}

} // namespace qx::win32
