#pragma once

#include "tests/support/GlTestHarness.h"

#include <cstdint>
#include <vector>

class RWglAdapter;

namespace qx::test {

// The real adapter's window and GL context for a whole test program or fuzz
// target: opened once, on the first call of open(), on the calling thread
// (which becomes the main thread), windowed at 1280 x 720, and closed at
// exit. GL state set by one test stays for the next.
class GlTestContext {
public:
    // True when the context is current; false without a display or when the
    // adapter fails (it is then not tried again). Each later call makes the
    // context current again and resets RGlCaps to what it reports, undoing a
    // test's stand-in values.
    static bool open();
    static RWglAdapter& adapter();
    // Runs the main thread's pending tasks (the window thread posts sizes).
    static void runMainTasks();

    // RGBA8 pixels of the back buffer's rectangle, rows bottom-up as GL reads.
    static std::vector<uint8_t> readBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height);
    // The back buffer's RGBA8 pixel at (x, y), bottom-up, as 0xAABBGGRR.
    static uint32_t readBackBufferPixel(int32_t x, int32_t y);

    // Level 0 of the 2D texture `name`, bound on the active unit (binding 0
    // afterwards), read with glGetTexImage in format/type at pack alignment 1.
    static std::vector<uint8_t> readTexture(uint32_t name, uint32_t format, uint32_t type);
    // Its compressed image (glGetCompressedTexImage); empty when it is not compressed.
    static std::vector<uint8_t> readCompressedTexture(uint32_t name);
    // Width and height of its level 0; (0, 0) for no texture.
    static void textureSize(uint32_t name, int32_t& width, int32_t& height);
    // Bytes of one pixel of format/type as glGetTexImage writes it; 0 when unknown.
    static int32_t pixelBytes(uint32_t format, uint32_t type);
};

} // namespace qx::test

// Skips the current test without a display; fails it when the context does not open.
#define QX_REQUIRE_GL_CONTEXT()                                                 \
    do {                                                                        \
        QX_REQUIRE_DISPLAY();                                                   \
        ASSERT_TRUE(::qx::test::GlTestContext::open()) << "no GL context";      \
    } while (0)
