#pragma once

namespace qx::test {

// What a test that opens windows or GL contexts needs of its surroundings:
// SDL's X11 video driver (set explicitly, so SDL never falls back to another
// one) and a display, which xvfb-run provides.
class GlTestHarness {
public:
    // Selects the X11 video driver for SDL.
    static void useX11();
    // True when an X display is reachable by name ($DISPLAY set).
    static bool hasDisplay();
};

} // namespace qx::test

// Skips the current test when no display is there.
#define QX_REQUIRE_DISPLAY()                                                    \
    do {                                                                        \
        ::qx::test::GlTestHarness::useX11();                                    \
        if (!::qx::test::GlTestHarness::hasDisplay())                           \
            GTEST_SKIP() << "no display (run under xvfb-run -a)";               \
    } while (0)
