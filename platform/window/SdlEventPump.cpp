/*
 * Drains SDL's queue and hands window messages to a sink synchronously, one event at a time. Each
 * event is first matched to its window, then translated into no message, one or two. Keys pass
 * through the virtual-key mapping, and mouse messages combine buttons with the current modifiers.
 * Dropped files are the one state kept between events: they collect in a member until the drop
 * completes, so a drop may span several pump calls.
 */
#include "platform/window/SdlEventPump.h"

#include "platform/window/VirtualKey.h"

#include <SDL2/SDL.h>

namespace qx::platform {

using namespace qx::win32;

namespace {

// Rebuilds the button bits one by one because the two layouts differ: SDL's mask for the right
// button alone is 4, while MK_RBUTTON is 2. Shift and Control come from SDL's modifier state at
// the time of the call, not from the event being translated.
uint64_t mouseKeyState(uint32_t buttons)
{
    uint64_t keys = 0;
    if (buttons & SDL_BUTTON_LMASK)
        keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        keys |= MK_MBUTTON;
    SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        keys |= MK_CONTROL;
    return keys;
}

// Key messages carry the side-neutral modifier codes; the per-side ones
// are for keyboard-state reads only.
uint32_t messageKey(uint32_t vk)
{
    switch (vk) {
    case 0xA0: case 0xA1: return 0x10;
    case 0xA2: case 0xA3: return 0x11;
    case 0xA4: case 0xA5: return 0x12;
    default: return vk;
    }
}

PlatformMessage make(PlatformMessage::Target target, uint32_t id, uint64_t wParam, int64_t lParam)
{
    PlatformMessage m;
    m.target = target;
    m.message = {id, wParam, lParam};
    return m;
}

} // namespace

int32_t SdlEventPump::pump(const PlatformMessageSink& sink, uint32_t windowId)
{
    int32_t count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const uint32_t owner = windowOf(event);
        // Owner 0 has to pass, or SDL_QUIT, which names no window, would be lost. If windowId
        // itself is 0, only events without a window get through.
        if (owner == 0 || owner == windowId) {
            translate(event, sink);
        } else if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
            // SDL leaves the drop string to whoever takes the event, so a skipped drop still has
            // to release it.
            SDL_free(event.drop.file);
        }
        // Skipped events and those that yield no message count too, so a positive result does not
        // mean the sink was called.
        ++count;
    }
    return count;
}

uint32_t SdlEventPump::windowOf(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: return event.drop.windowID;
    default: return 0;
    }
}

void SdlEventPump::translate(const SDL_Event& event, const PlatformMessageSink& sink)
{
    using T = PlatformMessage::Target;
    switch (event.type) {
    case SDL_QUIT:
        sink(make(T::MainWindow, WM_CLOSE, 0, 0));
        break;
    case SDL_WINDOWEVENT: {
        const SDL_WindowEvent& w = event.window;
        switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE:
            sink(make(T::MainWindow, WM_CLOSE, 0, 0));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            SDL_Window* window = SDL_GetWindowFromID(w.windowID);
            // A window that can no longer be looked up counts as not maximised. The new size
            // travels in 16-bit halves: 800 by 600 becomes 0x02580320.
            bool maximised = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED);
            sink(make(T::MainWindow, WM_SIZE, maximised ? SIZE_MAXIMIZED : SIZE_RESTORED,
                      makeLParam(w.data1, w.data2)));
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            sink(make(T::MainWindow, WM_SIZE, SIZE_MINIMIZED, 0));
            break;
        case SDL_WINDOWEVENT_MOVED:
            sink(make(T::MainWindow, WM_MOVE, 0, makeLParam(w.data1, w.data2)));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sink(make(T::MainWindow, WM_ACTIVATE, WA_ACTIVE, 0));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The main window hears of the deactivation before the focus window is told that it
            // lost the keyboard.
            sink(make(T::MainWindow, WM_ACTIVATE, WA_INACTIVE, 0));
            sink(make(T::Focus, WM_KILLFOCUS, 0, 0));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            sink(make(T::MainWindow, WM_PAINT, 0, 0));
            break;
        default:
            break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_KeyboardEvent& k = event.key;
        uint32_t vk = virtualKeyFromScancode(k.keysym.scancode);
        if (vk == 0)
            break;
        // Repeat count 1, the extended-key bit, the previous-state bit for
        // a repeat or a release and the transition bit for a release.
        uint32_t flags = 1;
        if (isExtendedScancode(k.keysym.scancode))
            flags |= 1u << 24;
        bool down = event.type == SDL_KEYDOWN;
        if (!down || k.repeat)
            flags |= 1u << 30;
        // A release thus carries bits 0, 30 and 31, 0xC0000001, or 0xC1000001 for an extended key.
        // Since flags is unsigned, widening it to 64 bits keeps the value positive.
        if (!down)
            flags |= 1u << 31;
        sink(make(T::Focus, down ? WM_KEYDOWN : WM_KEYUP, messageKey(vk),
                  static_cast<int64_t>(flags)));
        break;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event.motion;
        sink(make(T::Focus, WM_MOUSEMOVE, mouseKeyState(m.state), makeLParam(m.x, m.y)));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        uint32_t id = 0;
        // Only a click count of exactly 2 makes a double click; a third quick press is sent as a
        // plain button-down again. Releases ignore the count.
        if (b.button == SDL_BUTTON_LEFT)
            id = !down ? WM_LBUTTONUP : (b.clicks == 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
        else if (b.button == SDL_BUTTON_RIGHT)
            id = !down ? WM_RBUTTONUP : (b.clicks == 2 ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN);
        // Buttons other than left and right leave id at 0 and send nothing.
        if (id == 0)
            break;
        sink(make(T::Focus, id, mouseKeyState(SDL_GetMouseState(nullptr, nullptr)),
                  makeLParam(b.x, b.y)));
        break;
    }
    case SDL_MOUSEWHEEL: {
        const SDL_MouseWheelEvent& w = event.wheel;
        int32_t delta = w.y * WHEEL_DELTA;
        if (w.direction == SDL_MOUSEWHEEL_FLIPPED)
            delta = -delta;
        if (delta == 0)
            break;
        // The wheel message carries the cursor in screen coordinates.
        int gx = 0;
        int gy = 0;
        uint32_t buttons = SDL_GetGlobalMouseState(&gx, &gy);
        // The cast to 16 bits keeps the sign from spilling into higher bits: one notch down is
        // -120, or 0xFF88, so with the left button held wParam is 0xFF880001.
        uint64_t wParam = mouseKeyState(buttons) | (static_cast<uint64_t>(static_cast<uint16_t>(delta)) << 16);
        sink(make(T::Focus, WM_MOUSEWHEEL, wParam, makeLParam(gx, gy)));
        break;
    }
    case SDL_DROPBEGIN:
        // Starting afresh keeps paths of a drop that never completed out of this one.
        m_dropFiles.clear();
        break;
    case SDL_DROPFILE:
        if (event.drop.file) {
            m_dropFiles.emplace_back(event.drop.file);
            SDL_free(event.drop.file);
        }
        break;
    case SDL_DROPTEXT:
        if (event.drop.file)
            SDL_free(event.drop.file);
        break;
    case SDL_DROPCOMPLETE: {
        if (m_dropFiles.empty())
            break;
        PlatformMessage m = make(T::MainWindow, WM_DROPFILES, 0, 0);
        // The swap moves the paths out without copying and leaves m_dropFiles empty for the next
        // drop. The message is a local, so its paths last only until the sink returns.
        m.drop.paths.swap(m_dropFiles);
        SDL_GetMouseState(&m.drop.x, &m.drop.y);
        sink(m);
        break;
    }
    default:
        break;
    }
}

} // namespace qx::platform
