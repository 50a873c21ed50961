/*
 * Moves the real pointer over a real window and checks what the input code makes of it. Positions
 * pass from desktop to window client coordinates and then, less the viewport offset, to screen
 * coordinates. Buttons come from a fake key state, so a press happens exactly when the test says,
 * and each sampleStep turns the current pointer and buttons into a new snapshot.
 */
#include "engine/app/RGraphicApiAdapter.h"
#include "engine/app/WindowRegistry.h"
#include "engine/input/RDefaultInput.h"
#include "engine/input/RInputManager.h"
#include "engine/input/RInputUtil.h"
#include "platform/window/SdlGlWindow.h"
#include "platform/window/WinMessages.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/FakeScreenTable.h"
#include "tests/support/GlTestHarness.h"
#include "tests/support/RecordingApp.h"

#include <gtest/gtest.h>

using namespace qx::win32;
using qx::test::FakeKeyState;
using qx::test::FakeScreenTable;

namespace {

class WindowAdapter : public qx::test::RecordingAdapter {
public:
    WindowAdapter(std::vector<std::string>& log, WindowHandle h) : RecordingAdapter(log), m_handle(h) {}
    WindowHandle getWindowHandle() const override { return m_handle; }

private:
    WindowHandle m_handle;
};

// A real window on the display, registered as the adapter's main window,
// with the renderer's screen table faked: one 320 by 240 screen whose
// viewport starts at (40, 30).
class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_DISPLAY();
        ASSERT_TRUE(native.create("cursor", 640, 480));
        native.show();
        handle = WindowRegistry::createWindow(0, WS_OVERLAPPEDWINDOW, u"main", 640, 480);
        WindowRegistry::attachNative(handle, &native);
        adapter = std::make_unique<WindowAdapter>(log, handle);
        RGraphicApiAdapter::setAdapter(adapter.get());
        screens.setViewportOffset(0, {40, 30});
        RAppRenderer::install(&screens);
    }

    void TearDown() override
    {
        // The renderer and the adapter hold plain pointers to members of this fixture, so both are
        // cleared before those members are destroyed.
        RAppRenderer::install(nullptr);
        RGraphicApiAdapter::setAdapter(nullptr);
        // The handle is still 0 if SetUp stopped before the window was registered.
        if (handle) {
            WindowRegistry::attachNative(handle, nullptr);
            WindowRegistry::destroyWindow(handle);
        }
        native.destroy();
    }

    // Puts the pointer at client coordinates of the window.
    void warp(int32_t x, int32_t y)
    {
        int32_t wx = 0;
        int32_t wy = 0;
        native.position(wx, wy);
        // SDL expects desktop coordinates here, so the position of the window is added.
        SDL_WarpMouseGlobal(wx + x, wy + y);
        SDL_PumpEvents();
    }

    std::vector<std::string> log;
    qx::platform::SdlGlWindow native;
    WindowHandle handle = 0;
    std::unique_ptr<WindowAdapter> adapter;
    FakeScreenTable screens{{{0, 0, 320, 240}}};
};

}

// One case, because the pointer is shared by every test process on the
// display: two cases could run at once and move it under each other.
TEST_F(CursorTest, PointerPositionPressesAndDrags)
{
    // The viewport offset (40, 30) is taken off: 140 - 40 = 100 and 80 - 30 = 50.
    warp(140, 80);
    RPointT<int32_t> p;
    ASSERT_TRUE(RInputUtil::getCursorPos(0, p));
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    EXPECT_FALSE(RInputUtil::getCursorPos(1, p)) << "no such screen";
    RAppRenderer::install(nullptr);
    EXPECT_FALSE(RInputUtil::getCursorPos(0, p)) << "no graphic context";
    RAppRenderer::install(&screens);

    FakeKeyState keys;
    RInputManager manager;
    RDefaultInput input;

    // Client (20, 10) lies left of and above the viewport, giving x = 20 - 40 = -20. The position
    // is still reported, but the press does not count.
    warp(20, 10);
    keys.hold({0x01});
    manager.sampleStep(true);
    EXPECT_EQ(input.current().pointerCount, 0u) << "the press began outside the screen";
    EXPECT_EQ(input.current().x, -20);

    // The button must be seen up for one step, so that the next press is a new one that begins
    // inside the screen.
    keys.hold({});
    manager.sampleStep(true);
    warp(100, 100);
    // Virtual key 0x02 is the right mouse button, reported as pointer button 1.
    keys.hold({0x02});
    manager.sampleStep(true);
    EXPECT_EQ(input.current().pointerCount, 1u);
    EXPECT_EQ(input.current().pointerButton, 1);
    EXPECT_EQ(input.countIncrease(), 1u);

    // The press point stays at (100 - 40, 100 - 30) = (60, 70) while the current point follows to
    // (600 - 40, 400 - 30) = (560, 370), well beyond the 320 by 240 screen.
    warp(600, 400);
    manager.sampleStep(true);
    const RInputSnapshot& s = input.current();
    EXPECT_EQ(s.pointerCount, 1u) << "dragged off the screen, still down";
    EXPECT_EQ(s.downX, 60);
    EXPECT_EQ(s.downY, 70);
    EXPECT_EQ(s.x, 560);
    EXPECT_EQ(s.y, 370);

    keys.hold({});
    manager.sampleStep(true);
    EXPECT_EQ(input.current().pointerCount, 0u);
    EXPECT_TRUE(RInputUtil::isCounterDecreased());
}
