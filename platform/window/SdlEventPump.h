#pragma once

#include "platform/window/WinMessages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace qx::platform {

// A window message made from an SDL event, with the logical window it is
// meant for: window events go to the main window, keys and the mouse to
// the window that has the keyboard focus (the GL view).
struct PlatformMessage {
    enum class Target : uint8_t { MainWindow, Focus };
    Target target = Target::MainWindow;
    qx::win32::WindowMessage message;
    // WM_DROPFILES only; the receiver points the message's wParam at it.
    qx::win32::DropFiles drop;
};

using PlatformMessageSink = std::function<void(const PlatformMessage&)>;

// Drains SDL's event queue and turns each event into the window messages
// that the window classes handle.
class SdlEventPump {
public:
    // Handles every event waiting now; returns how many there were. Events
    // of another window than windowId (a window gone already) are dropped.
    int32_t pump(const PlatformMessageSink& sink, uint32_t windowId);
    // Translates one event; files of a drop are gathered until the drop
    // completes and then handed over as one WM_DROPFILES.
    void translate(const SDL_Event& event, const PlatformMessageSink& sink);
    // The window an event belongs to; 0 for one of no window.
    static uint32_t windowOf(const SDL_Event& event);

private:
    std::vector<std::string> m_dropFiles;
};

} // namespace qx::platform
