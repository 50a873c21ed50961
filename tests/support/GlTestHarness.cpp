/*
 * Selects SDL's X11 driver through the environment, and checks that DISPLAY names a display.
 */
#include "tests/support/GlTestHarness.h"

#include <cstdlib>

namespace qx::test {

void GlTestHarness::useX11()
{
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
}

bool GlTestHarness::hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // An empty value counts as unset; no connection is attempted.
    return display && *display;
}

} // namespace qx::test
