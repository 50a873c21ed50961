/*
 * Looks up each handle in one process-wide map of records and reads, changes or messages the
 * window found there. Messages are synchronous: sendMessage calls the record's procedure directly
 * with the lock held, so a handler can re-enter these functions and even destroy the window being
 * worked on. Code that still needs a record after a send therefore looks it up again. Changes
 * travel down to the native window through calls such as setWindowPos and showWindow, while events
 * of the real window come up through deliver, which writes the record itself.
 */
#include "engine/app/WindowRegistry.h"

#include "platform/sys/SysUtf.h"
#include "platform/window/SdlGlWindow.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace qx::win32 {

namespace {

// One logical window. The native pointer is not owned: nothing here deletes it, and it stays null
// until attachNative sets it.
struct Record {
    WindowHandle parent = 0;
    std::vector<WindowHandle> children;
    uint32_t style = 0;
    std::u16string title;
    // Relative to the parent; the screen for a top-level window.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool visible = false;
    // Never null, because setWindowProc replaces null with the default, so sendMessage can call it
    // unchecked.
    WindowProc proc = &WindowRegistry::defWindowProc;
    void* userData = nullptr;
    // Indexed by bar == ScrollBar::Vertical: 0 is the horizontal bar, 1 the vertical one.
    ScrollInfo scroll[2];
    qx::platform::SdlGlWindow* native = nullptr;
};

// The state shared by all the functions, guarded by windowLock. A map keeps a Record pointer valid
// while other windows are added or erased; only erasing that window itself ends it.
struct State {
    std::map<WindowHandle, Record> windows;
    // Handles count up from here and are not reissued after a destroy, so a stale handle finds no
    // record. 0 is left free to mean no window.
    WindowHandle next = 0x10;
    WindowHandle focus = 0;
    int32_t cursorCount = 0;
};

State& state()
{
    static State s;
    return s;
}

// The pointer may only be used under the window lock, and not after a send that could have
// destroyed the window.
Record* find(WindowHandle h)
{
    auto& w = state().windows;
    auto it = w.find(h);
    return it == w.end() ? nullptr : &it->second;
}

// Adds up the relative positions along the parent chain; it ends at handle 0, which has no record.
// A child at (10, 5) in a top-level window at (100, 50) gives (110, 55). An unknown handle gives
// (0, 0), so callers check the handle first.
Point screenOrigin(WindowHandle h)
{
    Point p;
    while (Record* r = find(h)) {
        p.x += r->x;
        p.y += r->y;
        h = r->parent;
    }
    return p;
}

// The last position is the one where the final page still fits: max 100 with page 10 stops at 91,
// while page 0 or 1 allows the full 100. A page larger than the range would put top below min, so
// the upper bound is raised to min, as std::clamp requires ordered bounds.
int32_t clampScroll(const ScrollInfo& s, int32_t pos)
{
    int32_t top = s.max - std::max<int32_t>(static_cast<int32_t>(s.page) - 1, 0);
    return std::clamp(pos, s.min, std::max(s.min, top));
}

} // namespace

RCriticalSection& WindowRegistry::windowLock()
{
    static RCriticalSection lock;
    return lock;
}

WindowHandle WindowRegistry::createWindow(WindowHandle parent, uint32_t style, const std::u16string& title,
                                          int32_t width, int32_t height)
{
    std::scoped_lock guard(windowLock());
    State& s = state();
    // A parent that is given must exist, or no window is made; 0 makes a top-level window.
    if (parent && !find(parent))
        return 0;
    WindowHandle h = s.next++;
    Record r;
    r.parent = parent;
    r.style = style;
    r.title = title;
    r.width = std::max(width, 0);
    r.height = std::max(height, 0);
    r.visible = (style & WS_VISIBLE) != 0;
    s.windows.emplace(h, std::move(r));
    if (parent)
        find(parent)->children.push_back(h);
    return h;
}

bool WindowRegistry::isWindow(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    return find(h) != nullptr;
}

WindowHandle WindowRegistry::parent(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    return r ? r->parent : 0;
}

// The window stays registered while it handles WM_DESTROY, so its handler can still query it.
// Children go next, and the record is erased last.
bool WindowRegistry::destroyWindow(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return false;
    if (r->native)
        r->native->hide();
    r->visible = false;
    sendMessage(h, {WM_DESTROY, 0, 0});
    // The handler may have destroyed the window itself. That still counts as success, since the
    // handle was valid on entry.
    r = find(h);
    if (!r)
        return true;
    // Iterates over a copy, because each child removes itself from the parent's list as it is
    // destroyed.
    std::vector<WindowHandle> children = r->children;
    for (WindowHandle c : children)
        destroyWindow(c);
    r = find(h);
    if (!r)
        return true;
    if (Record* p = find(r->parent))
        std::erase(p->children, h);
    State& s = state();
    // Focus is dropped without a WM_KILLFOCUS, so that it never names an erased window.
    if (s.focus == h)
        s.focus = 0;
    s.windows.erase(h);
    return true;
}

// The lock is recursive, so the procedure can call back into the registry on the same thread. The
// record is not touched after the call, as the handler may have erased it.
LResult WindowRegistry::sendMessage(WindowHandle h, const WindowMessage& msg)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return 0;
    return r->proc(h, msg);
}

LResult WindowRegistry::defWindowProc(WindowHandle h, const WindowMessage& msg)
{
    switch (msg.id) {
    case WM_CLOSE:
        destroyWindow(h);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

WindowProc WindowRegistry::windowProc(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    return r ? r->proc : nullptr;
}

// Answers the replaced procedure so that the caller can chain to it or restore it; null means the
// handle is unknown.
WindowProc WindowRegistry::setWindowProc(WindowHandle h, WindowProc proc)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return nullptr;
    WindowProc old = r->proc;
    r->proc = proc ? proc : &WindowRegistry::defWindowProc;
    return old;
}

void* WindowRegistry::userData(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    return r ? r->userData : nullptr;
}

void WindowRegistry::setUserData(WindowHandle h, void* data)
{
    std::scoped_lock guard(windowLock());
    if (Record* r = find(h))
        r->userData = data;
}

bool WindowRegistry::getWindowRect(WindowHandle h, WindowRect& out)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return false;
    Point o = screenOrigin(h);
    out = {o.x, o.y, o.x + r->width, o.y + r->height};
    return true;
}

bool WindowRegistry::getClientRect(WindowHandle h, WindowRect& out)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return false;
    out = {0, 0, r->width, r->height};
    return true;
}

bool WindowRegistry::clientToScreen(WindowHandle h, Point& p)
{
    std::scoped_lock guard(windowLock());
    if (!find(h))
        return false;
    Point o = screenOrigin(h);
    p.x += o.x;
    p.y += o.y;
    return true;
}

bool WindowRegistry::screenToClient(WindowHandle h, Point& p)
{
    std::scoped_lock guard(windowLock());
    if (!find(h))
        return false;
    Point o = screenOrigin(h);
    p.x -= o.x;
    p.y -= o.y;
    return true;
}

// The message goes out before anything is stored, so its handler can still alter the new place and
// size through the pointer. What pos holds afterwards is what gets applied.
bool WindowRegistry::setWindowPos(WindowHandle h, int32_t x, int32_t y, int32_t width, int32_t height,
                                  uint32_t flags)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return false;
    WindowPos pos{h, x, y, std::max(width, 0), std::max(height, 0), flags};
    // A part that is not to change is filled with its current value. It then compares equal below
    // and sends no message, unless the handler edits it.
    if (flags & SWP_NOMOVE) {
        pos.x = r->x;
        pos.y = r->y;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = r->width;
        pos.cy = r->height;
    }
    // pos lives on this stack frame, so the pointer is good only during the send.
    sendMessage(h, {WM_WINDOWPOSCHANGING, 0, static_cast<int64_t>(reinterpret_cast<intptr_t>(&pos))});
    r = find(h);
    if (!r)
        return false;
    // Compared before the record is overwritten; afterwards both would come out false.
    bool moved = pos.x != r->x || pos.y != r->y;
    bool sized = pos.cx != r->width || pos.cy != r->height;
    r->x = pos.x;
    r->y = pos.y;
    r->width = pos.cx;
    r->height = pos.cy;
    if (r->native) {
        if (moved)
            r->native->setPosition(pos.x, pos.y);
        if (sized)
            r->native->setSize(pos.cx, pos.cy);
    }
    // Both messages carry values from pos rather than r, since the WM_MOVE handler may destroy the
    // window. A send to a vanished handle just answers 0.
    if (moved)
        sendMessage(h, {WM_MOVE, 0, makeLParam(pos.x, pos.y)});
    if (sized)
        sendMessage(h, {WM_SIZE, SIZE_RESTORED, makeLParam(pos.cx, pos.cy)});
    return true;
}

uint32_t WindowRegistry::getStyle(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    return r ? r->style : 0;
}

// Only stores the bits: visibility is not re-read from WS_VISIBLE here, and no message is sent.
void WindowRegistry::setStyle(WindowHandle h, uint32_t style)
{
    std::scoped_lock guard(windowLock());
    if (Record* r = find(h))
        r->style = style;
}

void WindowRegistry::showWindow(WindowHandle h, bool show)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return;
    r->visible = show;
    if (r->native) {
        if (show)
            r->native->show();
        else
            r->native->hide();
    }
}

bool WindowRegistry::isVisible(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    return r && r->visible;
}

void WindowRegistry::setTitle(WindowHandle h, const std::u16string& title)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return;
    r->title = title;
    if (r->native)
        r->native->setTitle(qx::sys::utf16ToUtf8(title));
}

std::u16string WindowRegistry::title(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    return r ? r->title : std::u16string();
}

// 0 clears the focus; an unknown handle leaves it alone. Setting the window that already has it
// sends nothing.
WindowHandle WindowRegistry::setFocus(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    State& s = state();
    WindowHandle old = s.focus;
    if (h && !find(h))
        return old;
    if (old == h)
        return old;
    // Stored before the messages, so handlers that call focus() already see the new window.
    s.focus = h;
    if (old)
        sendMessage(old, {WM_KILLFOCUS, static_cast<uint64_t>(h), 0});
    if (h)
        sendMessage(h, {WM_SETFOCUS, static_cast<uint64_t>(old), 0});
    return old;
}

WindowHandle WindowRegistry::focus()
{
    std::scoped_lock guard(windowLock());
    return state().focus;
}

int32_t WindowRegistry::showCursor(bool show)
{
    std::scoped_lock guard(windowLock());
    State& s = state();
    int32_t before = s.cursorCount;
    s.cursorCount += show ? 1 : -1;
    // The platform is called only when the counter crosses zero: 0 to -1 hides the cursor, -1 to
    // -2 does nothing, and two shows are then needed to bring it back.
    if ((before >= 0) != (s.cursorCount >= 0))
        qx::platform::setCursorVisible(s.cursorCount >= 0);
    return s.cursorCount;
}

int32_t WindowRegistry::cursorCount()
{
    std::scoped_lock guard(windowLock());
    return state().cursorCount;
}

bool WindowRegistry::getScrollInfo(WindowHandle h, ScrollBar bar, ScrollInfo& out)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return false;
    out = r->scroll[bar == ScrollBar::Vertical];
    return true;
}

int32_t WindowRegistry::setScrollPos(WindowHandle h, ScrollBar bar, int32_t pos)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return 0;
    ScrollInfo& s = r->scroll[bar == ScrollBar::Vertical];
    s.pos = clampScroll(s, pos);
    return s.pos;
}

void WindowRegistry::setScrollRange(WindowHandle h, ScrollBar bar, int32_t min, int32_t max, uint32_t page)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    if (!r)
        return;
    ScrollInfo& s = r->scroll[bar == ScrollBar::Vertical];
    s.min = min;
    // A max below min collapses the range to min. The position is clamped last, against the new
    // limits, so shrinking the range can move it.
    s.max = std::max(min, max);
    s.page = page;
    s.pos = clampScroll(s, s.pos);
}

void WindowRegistry::attachNative(WindowHandle h, qx::platform::SdlGlWindow* native)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    // Child windows are ignored, since their coordinates are relative to a parent. Passing null
    // only drops the link; the last rectangle stays in the record.
    if (!r || r->parent)
        return;
    r->native = native;
    if (native) {
        native->position(r->x, r->y);
        native->size(r->width, r->height);
    }
}

qx::platform::SdlGlWindow* WindowRegistry::native(WindowHandle h)
{
    std::scoped_lock guard(windowLock());
    Record* r = find(h);
    return r ? r->native : nullptr;
}

// Writes moves and sizes straight into the record instead of calling setWindowPos, so the real
// window is not told to move again and no WM_WINDOWPOSCHANGING is sent.
void WindowRegistry::deliver(const qx::platform::PlatformMessage& pm, WindowHandle mainWindow)
{
    std::scoped_lock guard(windowLock());
    WindowMessage msg = pm.message;
    if (pm.target == qx::platform::PlatformMessage::Target::Focus) {
        // Goes through setFocus so that the stored focus is cleared and the old window gets the
        // message once, from there.
        if (msg.id == WM_KILLFOCUS) {
            setFocus(0);
            return;
        }
        WindowHandle target = state().focus ? state().focus : mainWindow;
        sendMessage(target, msg);
        return;
    }
    Record* r = find(mainWindow);
    if (!r)
        return;
    if (msg.id == WM_MOVE) {
        // Positions are signed 16-bit halves, as a window can lie left of or above the origin:
        // 0xFFF6 means -10. Sizes below are read without sign extension.
        int32_t x = static_cast<int16_t>(loWord(static_cast<uint64_t>(msg.lParam)));
        int32_t y = static_cast<int16_t>(hiWord(static_cast<uint64_t>(msg.lParam)));
        if (x == r->x && y == r->y)
            return;
        r->x = x;
        r->y = y;
    } else if (msg.id == WM_SIZE && msg.wParam != SIZE_MINIMIZED) {
        int32_t w = loWord(static_cast<uint64_t>(msg.lParam));
        int32_t h = hiWord(static_cast<uint64_t>(msg.lParam));
        if (w == r->width && h == r->height)
            return;
        r->width = w;
        r->height = h;
    } else if (msg.id == WM_DROPFILES) {
        // Points into pm, so the handler must not keep it beyond this call. A minimising WM_SIZE
        // matches none of these branches and is passed on with the stored size unchanged.
        msg.wParam = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&pm.drop));
    }
    sendMessage(mainWindow, msg);
}

} // namespace qx::win32
