#include "platform/window/SdlMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Without a display the box is refused at once (it must never wait for a
// user), so the caller can write the text elsewhere.
TEST(SdlMessageBoxTest, RefusedWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedDisplay = display ? display : "";
    const std::string savedWayland = wayland ? wayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(qx::platform::showSdlMessageBox(qx::platform::MessageBoxKind::Error, "caption", "text", "OK"));
    if (display)
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland)
        ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

} // namespace
