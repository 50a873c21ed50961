/*
 * Reads the pointer's desktop position through SDL, leaving x and y untouched when it returns
 * false.
 */
#include "platform/window/MouseState.h"

#include <SDL.h>

namespace qx::platform {

bool cursorPosition(int32_t& x, int32_t& y)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    int gx = 0;
    int gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    x = gx;
    y = gy;
    return true;
}

} // namespace qx::platform
