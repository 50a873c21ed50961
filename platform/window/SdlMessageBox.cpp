/*
 * Shows a blocking one-button message box through SDL, after checking the environment for an X11
 * or Wayland display. It needs no window of the program.
 */
#include "platform/window/SdlMessageBox.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace qx::platform {

bool showSdlMessageBox(MessageBoxKind kind, const std::string& captionUtf8, const std::string& textUtf8,
                       const std::string& okCaptionUtf8)
{
    // Without a display SDL would try every video driver before failing.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // One non-empty variable is enough; a variable set to an empty string counts as absent.
    if ((!display || !*display) && (!wayland || !*wayland))
        return false;
    uint32_t flags = SDL_MESSAGEBOX_INFORMATION;
    if (kind == MessageBoxKind::Error)
        flags = SDL_MESSAGEBOX_ERROR;
    else if (kind == MessageBoxKind::Warning)
        flags = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxButtonData button{};
    // Enter and Escape both press the only button.
    button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    button.buttonid = 1;
    button.text = okCaptionUtf8.empty() ? "OK" : okCaptionUtf8.c_str();
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.title = captionUtf8.c_str();
    data.message = textUtf8.c_str();
    data.numbuttons = 1;
    data.buttons = &button;
    int pressed = 0;
    // The result tells whether the box was shown, not how it was closed, so pressed is not
    // examined.
    return SDL_ShowMessageBox(&data, &pressed) == 0;
}

} // namespace qx::platform
