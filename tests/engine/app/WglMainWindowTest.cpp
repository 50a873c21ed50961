/*
 * Sends window messages to a main window and its child view and checks what they change: quit
 * requests, adapter size, focus and the rectangle of a window being dragged. Closing and resizing
 * do not act on the application directly but post tasks to the main thread's queue. A test
 * therefore checks that nothing has happened yet, drains the queue with runMainQueue and looks
 * again. Sizing messages are different: they edit the caller's rectangle before the send returns.
 */
#include "engine/app/WglMainWindow.h"

#include "engine/app/WglMainView.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTaskQueue.h"
#include "tests/support/RecordingApp.h"

#include <gtest/gtest.h>

using namespace qx::win32;
using qx::test::RecordingAdapter;
using qx::test::RecordingApp;

namespace {

void runMainQueue()
{
    // A thread without a queue has nothing pending, so a null result is simply skipped.
    if (RTaskQueue* q = RTaskQueue::findByThread(RSystem::currentThreadId()))
        q->runPending();
}

class WglMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RSystem::initialize();
        // The main window has to be created first because the view is made as a child of its
        // handle.
        main = new WglMainWindow();
        WglMainWindow::setMainWindow(main);
        ASSERT_TRUE(main->create(0, u"qx::win32::Window", u"", WS_OVERLAPPEDWINDOW, 640, 480, 0, 0));
        view = new WglMainView();
        WglMainView::setMainView(view);
        ASSERT_TRUE(view->create(0, nullptr, u"renderView", WS_CHILD, 0, 0, main->handle(), 0));
        main->setView(view);
    }
    void TearDown() override
    {
        // A test may have closed the window already, which leaves a zero handle.
        if (main->handle())
            main->closeNow();
        // Tasks still queued run here, while both window objects exist; the deletes come after.
        runMainQueue();
        delete main;
        delete view;
        WglMainWindow::setMainWindow(nullptr);
        WglMainView::setMainView(nullptr);
    }

    WglMainWindow* main = nullptr;
    WglMainView* view = nullptr;
};

TEST_F(WglMainWindowTest, ClosingAsksToQuitOnlyWhileRunning)
{
    std::vector<std::string> log;
    RecordingApp app(log);
    app.setRunning(false);
    WindowRegistry::sendMessage(main->handle(), {WM_CLOSE, 0, 0});
    EXPECT_EQ(main->handle(), 0u);
    // Closing the main window takes its child view with it.
    EXPECT_EQ(view->handle(), 0u);
    runMainQueue();
    EXPECT_FALSE(app.isQuitRequested());

    // Again with a running application.
    ASSERT_TRUE(main->create(0, nullptr, u"", WS_OVERLAPPEDWINDOW, 640, 480, 0, 0));
    app.setRunning(true);
    WindowRegistry::sendMessage(main->handle(), {WM_CLOSE, 0, 0});
    // The request is a task for the main thread, not a direct call.
    EXPECT_FALSE(app.isQuitRequested());
    runMainQueue();
    EXPECT_TRUE(app.isQuitRequested());
}

TEST_F(WglMainWindowTest, ViewResizeGoesToTheCurrentAdapterOnTheMainThread)
{
    std::vector<std::string> log;
    RecordingAdapter adapter(log);
    // Static so that the callback, which captures nothing, can reach it. It outlives the test body
    // and is therefore cleared before use.
    static std::vector<std::pair<int32_t, int32_t>> sizes;
    sizes.clear();
    adapter.setResizeCallback([](int32_t w, int32_t h) { sizes.emplace_back(w, h); });

    // Without a current adapter the task is dropped.
    WindowRegistry::sendMessage(main->handle(), {WM_SIZE, SIZE_RESTORED, makeLParam(800, 450)});
    runMainQueue();
    EXPECT_TRUE(sizes.empty());

    RGraphicApiAdapter::setCurrent(&adapter);
    WindowRegistry::sendMessage(main->handle(), {WM_SIZE, SIZE_RESTORED, makeLParam(1024, 576)});
    EXPECT_TRUE(sizes.empty());
    runMainQueue();
    // The current adapter is a global pointer to a local object, so it is cleared before the test
    // returns.
    RGraphicApiAdapter::setCurrent(nullptr);
    // A single entry shows that the earlier 800 x 450 was dropped, not kept until an adapter came
    // along.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], (std::pair<int32_t, int32_t>{1024, 576}));
    EXPECT_EQ(view->getWindowSize(), (Point{1024, 576}));
}

TEST_F(WglMainWindowTest, ActivationGivesTheViewTheFocus)
{
    // Cleared first, so that focus left from creating the windows cannot satisfy the check.
    WindowRegistry::setFocus(0);
    WindowRegistry::sendMessage(main->handle(), {WM_ACTIVATE, WA_ACTIVE, 0});
    EXPECT_EQ(WindowRegistry::focus(), view->handle());
}

TEST_F(WglMainWindowTest, SnapCorrectionTable)
{
    struct Case {
        int32_t proposed;
        int32_t correction;
    };
    const Case cases[] = {
        {1910, 10},   // 3 x 640
        {1890, 0},    // 30 away from 1920, 170 from 2560
        {1936, -16},  // tolerance is inclusive
        {1937, 0},
        {170, -10},   // 0.25 x 640
        {650, -10},   // 1 x 640
    };
    // The result is the signed amount to add to the proposed size, and 0 means no snap. With a
    // tolerance of 16 around 3 x 640 = 1920, 1936 is pulled back by 16 while 1937 stays. Below one
    // unit, fractions such as 0.25 count as targets too.
    for (const Case& c : cases)
        EXPECT_EQ(WglMainWindow::snapCorrection(c.proposed, 640, 16), c.correction) << c.proposed;
}

TEST_F(WglMainWindowTest, SizingKeepsTheAspect)
{
    main->setKeepAspect(true, 16.0f / 9.0f);
    struct Case {
        uint32_t edge;
        WindowRect proposed;
        WindowRect expected;
    };
    const Case cases[] = {
        {WMSZ_RIGHT, {0, 0, 1600, 500}, {0, 0, 1600, 900}},
        {WMSZ_LEFT, {100, 0, 1700, 500}, {100, 0, 1700, 900}},
        {WMSZ_BOTTOM, {0, 0, 500, 900}, {0, 0, 1600, 900}},
        {WMSZ_TOP, {0, 100, 500, 1000}, {0, 100, 1600, 1000}},
        {WMSZ_BOTTOMRIGHT, {0, 0, 1600, 500}, {0, 0, 1600, 900}}, // wider: height follows
        {WMSZ_BOTTOMRIGHT, {0, 0, 500, 900}, {0, 0, 1600, 900}},  // taller: width follows
        {WMSZ_TOPLEFT, {0, 400, 1600, 900}, {0, 0, 1600, 900}},
        {WMSZ_TOPLEFT, {1100, 0, 1600, 900}, {0, 0, 1600, 900}},
    };
    // A side edge sets the width and the height follows; top and bottom work the other way round.
    // At a corner the dimension that asks for the larger window wins: 1600 x 500 needs a height of
    // 900, 500 x 900 a width of 1600. The corner opposite the dragged one stays put, so with the
    // top left dragged, a bottom of 900 puts the top at 0.
    for (const Case& c : cases) {
        WindowRect r = c.proposed;
        // For WM_SIZING, lParam carries a pointer to the proposed rectangle, and the handler
        // writes its correction back through it.
        WindowRegistry::sendMessage(main->handle(),
                                    {WM_SIZING, c.edge, static_cast<int64_t>(reinterpret_cast<intptr_t>(&r))});
        EXPECT_EQ(r, c.expected) << "edge " << c.edge;
    }
}

TEST_F(WglMainWindowTest, SizingSnapsTheDraggedEdge)
{
    main->setSnapToSizes(true, 640, 360, 16);
    WindowRect r{0, 0, 1910, 700};
    WindowRegistry::sendMessage(main->handle(), {WM_SIZING, WMSZ_RIGHT, static_cast<int64_t>(reinterpret_cast<intptr_t>(&r))});
    // Width 1910 is within 16 of 1920, so the right edge moves by 10; the height stays at 700.
    EXPECT_EQ(r, (WindowRect{0, 0, 1920, 700}));
    r = {100, 0, 2010, 715};
    WindowRegistry::sendMessage(main->handle(),
                                {WM_SIZING, WMSZ_BOTTOMLEFT, static_cast<int64_t>(reinterpret_cast<intptr_t>(&r))});
    // Here the left edge is dragged, so the missing 10 come off it, from 100 to 90, and the right
    // edge stays. The height of 715 snaps to 2 x 360 = 720 at the bottom.
    EXPECT_EQ(r, (WindowRect{90, 0, 2010, 720}));
}

} // namespace
