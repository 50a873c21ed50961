#include <GL/glew.h>

#include "engine/render/RWglAdapter.h"

#include "engine/app/RAppBase.h"
#include "engine/app/RAppRenderer.h"
#include "engine/app/WglMainView.h"
#include "engine/app/WglMainWindow.h"
#include "engine/app/WindowRegistry.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "engine/render/RGlCaps.h"
#include "tests/support/FakeScreenTable.h"
#include "tests/support/GlTestHarness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qx::win32;

namespace {

void runMainQueue()
{
    if (RTaskQueue* q = RTaskQueue::findByThread(RSystem::currentThreadId()))
        q->runPending();
}

std::vector<std::pair<int32_t, int32_t>> g_resized;

void recordResize(int32_t w, int32_t h)
{
    g_resized.emplace_back(w, h);
}

class RWglAdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QX_REQUIRE_DISPLAY();
        RSystem::initialize();
        RAppRenderer::install(&screens);
        RGraphicApiAdapter::setAdapter(&adapter);
        ASSERT_TRUE(adapter.initialize(1.5f, 1.5f));
        g_resized.clear();
    }
    void TearDown() override
    {
        adapter.finalize();
        // Destroying the main window posts its quit task; it must not reach
        // the next test's application.
        runMainQueue();
        RGraphicApiAdapter::setAdapter(nullptr);
        RAppRenderer::install(nullptr);
    }

    qx::test::FakeScreenTable screens;
    RWglAdapter adapter;
};

TEST_F(RWglAdapterTest, OpensAWindowWithAContextCurrentOnTheMainThread)
{
    EXPECT_TRUE(adapter.isInitialized());
    EXPECT_EQ(RGraphicApiAdapter::current(), &adapter);
    EXPECT_TRUE(adapter.nativeWindow().isContextCurrent());
    EXPECT_TRUE(RSystem::isMainThread());
    EXPECT_GE(RGlCaps::glVersion, 1.5f);
    EXPECT_TRUE(RGlCaps::hasGl15);
    EXPECT_GT(RGlCaps::glslVersion, 0.0f);
    EXPECT_GE(RGlCaps::maxTextureSize, 1024);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    EXPECT_NE(glCreateShader, nullptr);
    ASSERT_NE(WglMainWindow::mainWindow(), nullptr);
    ASSERT_NE(WglMainView::mainView(), nullptr);
    EXPECT_EQ(adapter.getWindowHandle(), WglMainWindow::mainWindow()->handle());
    EXPECT_TRUE(WindowRegistry::isVisible(adapter.getWindowHandle()));
    EXPECT_EQ(WindowRegistry::title(WglMainView::mainView()->handle()), u"renderView");
    EXPECT_EQ(adapter.getWidth(), 1280);
    EXPECT_EQ(adapter.getHeight(), 720);
}

void expectWindowed(const RWglAdapter& adapter)
{
    EXPECT_FALSE(adapter.isFullScreen());
    EXPECT_FALSE(adapter.isDisplayModeChanged());
    EXPECT_FALSE(adapter.nativeWindow().isFullScreen());
    const uint32_t style = WindowRegistry::getStyle(adapter.getWindowHandle());
    EXPECT_EQ(style & WS_POPUP, 0u);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
}

TEST_F(RWglAdapterTest, StartUpGoesFullScreenOnlyWhenTheDisplayHasTheMode)
{
    // Start-up asks for 1920 x 1080; whether the virtual display has that
    // mode depends on how it was started.
    if (adapter.isFullScreen()) {
        EXPECT_TRUE(adapter.isDisplayModeChanged());
        EXPECT_TRUE(adapter.nativeWindow().isFullScreen());
        EXPECT_NE(WindowRegistry::getStyle(adapter.getWindowHandle()) & WS_POPUP, 0u);
    } else {
        expectWindowed(adapter);
    }
    // Setting a size always returns to a window, restoring the display.
    adapter.setSizeAndScale(1280, 720, 1.0f, 1.0f);
    expectWindowed(adapter);
    EXPECT_FALSE(RAppBase::isDialogOpen());
}

TEST_F(RWglAdapterTest, FailedFullScreenModeChangeLeavesTheWindowWindowed)
{
    adapter.setSizeAndScale(1280, 720, 1.0f, 1.0f);
    const Point before = getMainWindowPos();
    adapter.enterFullScreenWithMode(7680, 4320);
    expectWindowed(adapter);
    EXPECT_EQ(getMainWindowPos(), before);
    WindowRect client;
    ASSERT_TRUE(WindowRegistry::getClientRect(adapter.getWindowHandle(), client));
    EXPECT_EQ(client.width(), 1280);
    EXPECT_EQ(client.height(), 720);
    EXPECT_FALSE(RAppBase::isDialogOpen());
}

TEST_F(RWglAdapterTest, FullScreenWithoutAModeChangeAndBack)
{
    adapter.setSizeAndScale(1280, 720, 1.0f, 1.0f);
    RAppBase::setDialogOpen(false);
    adapter.enterFullScreen();
    EXPECT_TRUE(adapter.isFullScreen());
    EXPECT_FALSE(adapter.isDisplayModeChanged());
    EXPECT_TRUE(adapter.nativeWindow().isFullScreen());
    EXPECT_NE(WindowRegistry::getStyle(adapter.getWindowHandle()) & WS_POPUP, 0u);
    // Again while in full screen: nothing changes, the dialog flag included.
    RAppBase::setDialogOpen(true);
    adapter.enterFullScreen();
    EXPECT_TRUE(RAppBase::isDialogOpen());
    RAppBase::setDialogOpen(false);
    EXPECT_TRUE(adapter.isFullScreen());
    adapter.setSize(640, 360);
    expectWindowed(adapter);
}

TEST_F(RWglAdapterTest, LeavingFullScreenKeepsTheSizeAndScaleAndIsHarmlessWhenWindowed)
{
    adapter.setSizeAndScale(1280, 720, 1.0f, 1.0f);
    adapter.enterFullScreen();
    ASSERT_TRUE(adapter.isFullScreen());
    RAppBase::setDialogOpen(false);
    adapter.leaveFullScreen();
    expectWindowed(adapter);
    EXPECT_FALSE(RAppBase::isDialogOpen());
    EXPECT_EQ(adapter.getWidth(), 1280);
    EXPECT_EQ(adapter.getHeight(), 720);
    EXPECT_FLOAT_EQ(adapter.getScaleX(), 1.0f);
    adapter.leaveFullScreen();
    expectWindowed(adapter);
}

TEST_F(RWglAdapterTest, ResizeCallbackRegisteredAfterStartIsCalledAtOnce)
{
    adapter.setResizeCallback(&recordResize);
    ASSERT_EQ(g_resized.size(), 1u);
    EXPECT_EQ(g_resized[0], (std::pair<int32_t, int32_t>{1920, 1080}));
}

TEST_F(RWglAdapterTest, WindowResizeRescalesKeepingTheAspect)
{
    adapter.setSizeAndScale(1280, 720, 1.5f, 1.5f);
    adapter.setResizeCallback(&recordResize);
    g_resized.clear();
    adapter.onWindowResized(1920, 1080);
    EXPECT_FLOAT_EQ(adapter.getScaleX(), 1.5f);
    adapter.onWindowResized(1600, 1000);
    EXPECT_FLOAT_EQ(adapter.getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(adapter.getScaleY(), 1.25f);
    ASSERT_EQ(g_resized.size(), 2u);
    EXPECT_EQ(g_resized[1], (std::pair<int32_t, int32_t>{1600, 1000}));
    // In full screen the scales stay as they are.
    adapter.enterFullScreen();
    adapter.onWindowResized(800, 800);
    EXPECT_FLOAT_EQ(adapter.getScaleX(), 1.25f);
}

TEST_F(RWglAdapterTest, SetSizeSizesTheClientArea)
{
    adapter.setSizeAndScale(640, 360, 1.0f, 1.0f);
    WindowRect client;
    ASSERT_TRUE(WindowRegistry::getClientRect(adapter.getWindowHandle(), client));
    EXPECT_EQ(client.width(), 640);
    EXPECT_EQ(client.height(), 360);
    // The view follows the frame at once, and its size reaches the main
    // thread as a task.
    EXPECT_EQ(WglMainView::mainView()->getWindowSize(), (Point{640, 360}));
    adapter.setResizeCallback(&recordResize);
    g_resized.clear();
    runMainQueue();
    ASSERT_FALSE(g_resized.empty());
    EXPECT_EQ(g_resized.back(), (std::pair<int32_t, int32_t>{640, 360}));
    EXPECT_FALSE(RAppBase::isDialogOpen());
}

TEST_F(RWglAdapterTest, VSyncAnswersWhetherTheDriverTookIt)
{
    const bool took = adapter.setVSync(false);
    EXPECT_EQ(took, RGlCaps::hasSwapControl);
    EXPECT_FALSE(adapter.isVSync());
}

TEST_F(RWglAdapterTest, CloseSetsTheQuitRequestOnlyWhileRunning)
{
    class App : public RAppBase {
    } app;
    const qx::platform::PlatformMessage close{qx::platform::PlatformMessage::Target::MainWindow,
                                              {WM_CLOSE, 0, 0}, {}};
    app.setRunning(false);
    WindowRegistry::deliver(close, adapter.getWindowHandle());
    runMainQueue();
    EXPECT_FALSE(app.isQuitRequested());
    EXPECT_FALSE(WindowRegistry::isWindow(adapter.getWindowHandle()));

    // A fresh window, this time with a running application.
    adapter.finalize();
    ASSERT_TRUE(adapter.initialize(1.5f, 1.5f));
    app.setRunning(true);
    WindowRegistry::deliver(close, adapter.getWindowHandle());
    runMainQueue();
    EXPECT_TRUE(app.isQuitRequested());
}

TEST_F(RWglAdapterTest, FinalizeTwiceIsHarmlessAndDropsLaterResizes)
{
    adapter.setResizeCallback(&recordResize);
    g_resized.clear();
    adapter.finalize();
    EXPECT_FALSE(adapter.isInitialized());
    EXPECT_EQ(RGraphicApiAdapter::current(), nullptr);
    EXPECT_EQ(WglMainWindow::mainWindow(), nullptr);
    adapter.finalize();
    WglMainView::resizeTask(800, 600);
    EXPECT_TRUE(g_resized.empty());
}

TEST_F(RWglAdapterTest, RunLoopTicksUnderTheAdapterUntilQuit)
{
    class App : public RAppBase {
    public:
        void update() override
        {
            if (++steps == 3)
                requestQuit();
        }
        void draw(int32_t) override { ++draws; }
        int steps = 0;
        int draws = 0;
    } app;
    ASSERT_TRUE(app.start(0, nullptr, &adapter));
    app.setRunning(true);
    app.run();
    app.setRunning(false);
    EXPECT_GE(app.steps, 3);
    EXPECT_GE(app.draws, 1);
    ASSERT_TRUE(adapter.eventThread());
    EXPECT_FALSE(adapter.eventThread()->isServing());
    app.shutdown();
}

TEST(RWglAdapterLifetimeTest, WindowsLeftByAFailedStartForgetTheRealWindow)
{
    QX_REQUIRE_DISPLAY();
    RSystem::initialize();
    qx::test::FakeScreenTable screens;
    RAppRenderer::install(&screens);
    WindowHandle main = 0;
    {
        // A start that fails after making the windows (no GL context).
        RWglAdapter adapter;
        ASSERT_TRUE(adapter.createMainWindows());
        main = WglMainWindow::mainWindow()->handle();
        EXPECT_EQ(WindowRegistry::native(main), &adapter.nativeWindow());
    }
    EXPECT_EQ(WindowRegistry::native(main), nullptr);
    // The window outlives the adapter and is still usable.
    WindowRegistry::showWindow(main, true);
    WindowRegistry::destroyWindow(main);
    runMainQueue();
    delete WglMainWindow::mainWindow();
    delete WglMainView::mainView();
    WglMainWindow::setMainWindow(nullptr);
    WglMainView::setMainView(nullptr);
    RAppRenderer::install(nullptr);
}

} // namespace
