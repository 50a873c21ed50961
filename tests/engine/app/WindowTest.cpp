#include "engine/app/Window.h"

#include "engine/app/FrameWindow.h"
#include "engine/app/InputListener.h"
#include "engine/app/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx::win32;

namespace {

// A window whose handlers log what they see and can be scripted.
class ProbeWindow : public Window {
public:
    LResult onCreate() override
    {
        log.push_back("create");
        return createAnswer;
    }
    bool onClose() override
    {
        log.push_back("close");
        return allowClose;
    }
    void onDestroy() override
    {
        log.push_back("destroy");
        Window::onDestroy();
    }
    void onKeyDown(uint32_t vk, uint32_t) override
    {
        log.push_back("keydown " + std::to_string(vk));
        // A message sent from inside a handler nests.
        WindowRegistry::sendMessage(m_hwnd, {WM_KEYUP, vk + 1, 0});
        seenAfterNested = currentMessage();
        defaultAfterNested = defaultCalled();
    }
    void onKeyUp(uint32_t vk) override
    {
        log.push_back("keyup " + std::to_string(vk));
        seenInNested = currentMessage();
        callDefaultProc();
    }
    void onMouseMove(Point p) override
    {
        log.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    LResult onMouseWheel(uint32_t, int32_t delta, Point) override
    {
        // Whatever is returned, calling the default makes its answer stand.
        callDefaultProc();
        return delta;
    }
    LResult onNotify(int32_t, void*) override { return 77; }
    void onPaint() override { log.push_back("paint"); }
    void onDropFiles(const std::u16string* paths, int32_t count, int32_t x, int32_t y) override
    {
        ++dropCalls;
        dropped.assign(paths, paths + count);
        dropPoint = {x, y};
    }

    std::vector<std::string> log;
    LResult createAnswer = 0;
    bool allowClose = true;
    WindowMessage seenInNested;
    WindowMessage seenAfterNested;
    bool defaultAfterNested = true;
    int dropCalls = 0;
    std::vector<std::u16string> dropped;
    Point dropPoint;
};

class RecordingListener : public InputListener {
public:
    explicit RecordingListener(std::vector<std::string>& log) : m_log(log) {}
    void attach(Window*) override {}
    void detach() override {}
    void onKeyDown(uint32_t vk, uint32_t) override { m_log.push_back("listener keydown " + std::to_string(vk)); }
    void onKeyUp(uint32_t) override {}
    void onMouseMove(Point p) override
    {
        m_log.push_back("listener move " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void onLButtonDown(Point, uint32_t keys) override { m_log.push_back("listener ldown " + std::to_string(keys)); }
    void onRButtonDown(Point, uint32_t) override {}
    void onLButtonUp(Point, uint32_t) override {}
    void onRButtonUp(Point, uint32_t) override {}
    void onLButtonDoubleClick(Point, uint32_t) override {}
    void onRButtonDoubleClick(Point, uint32_t) override {}
    void onMouseWheel(uint32_t, int32_t delta, Point) override
    {
        m_log.push_back("listener wheel " + std::to_string(delta));
    }

private:
    std::vector<std::string>& m_log;
};

LResult send(const Window& w, uint32_t id, uint64_t wParam = 0, int64_t lParam = 0)
{
    return WindowRegistry::sendMessage(w.handle(), {id, wParam, lParam});
}

TEST(WindowTest, CreateBindsAndSendsCreate)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"probe", 0, 100, 50, 0, 0));
    EXPECT_NE(w.handle(), 0u);
    EXPECT_EQ(w.log, std::vector<std::string>{"create"});
    EXPECT_EQ(w.getWindowSize(), (Point{100, 50}));
    w.closeNow();
}

TEST(WindowTest, CreateFailsWhenOnCreateRefuses)
{
    ProbeWindow w;
    w.createAnswer = -1;
    EXPECT_FALSE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    EXPECT_EQ(w.handle(), 0u);
}

TEST(WindowTest, NestedDispatchRestoresTheOuterMessage)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    send(w, WM_KEYDOWN, 65, 0x1E0001);
    EXPECT_EQ(w.seenInNested.id, WM_KEYUP);
    EXPECT_EQ(w.seenInNested.wParam, 66u);
    EXPECT_EQ(w.seenAfterNested.id, WM_KEYDOWN);
    EXPECT_EQ(w.seenAfterNested.lParam, 0x1E0001);
    // The nested handler called the default; the outer one had not.
    EXPECT_FALSE(w.defaultAfterNested);
    EXPECT_EQ(w.currentMessage().id, 0u);
    w.closeNow();
}

TEST(WindowTest, DefaultProcedureAnswerWins)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    // onMouseWheel returns the delta but called the default (answer 0).
    EXPECT_EQ(send(w, WM_MOUSEWHEEL, static_cast<uint64_t>(120) << 16, 0), 0);
    // A handler with a result that does not call the default keeps it.
    EXPECT_EQ(send(w, WM_NOTIFY, 3, 0), 77);
    // The erase-background message always answers 1.
    EXPECT_EQ(send(w, WM_ERASEBKGND), 1);
    w.closeNow();
}

TEST(WindowTest, CreateAnswerStandsOverTheDefault)
{
    class Creator : public Window {
    public:
        LResult onCreate() override
        {
            callDefaultProc();
            return 5;
        }
    } w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    EXPECT_EQ(send(w, WM_CREATE), 5);
    w.closeNow();
}

TEST(WindowTest, DialogsAnswerOneAndCallNoDefault)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    w.setDialog(true);
    EXPECT_EQ(send(w, WM_PAINT), 1);
    EXPECT_EQ(send(w, WM_INITDIALOG), 1);
    w.closeNow();
}

TEST(WindowTest, RefusedCloseKeepsTheWindow)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    const WindowHandle h = w.handle();
    w.allowClose = false;
    send(w, WM_CLOSE);
    EXPECT_TRUE(WindowRegistry::isWindow(h));
    EXPECT_EQ(w.handle(), h);
    EXPECT_FALSE(w.destroy());

    w.allowClose = true;
    send(w, WM_CLOSE);
    EXPECT_FALSE(WindowRegistry::isWindow(h));
    EXPECT_EQ(w.handle(), 0u);
    EXPECT_EQ(w.log, (std::vector<std::string>{"create", "close", "close", "close", "destroy"}));
}

TEST(WindowTest, DestroyReachesChildrenAfterTheParent)
{
    ProbeWindow parent;
    ProbeWindow child;
    ASSERT_TRUE(parent.create(0, nullptr, u"", 0, 100, 100, 0, 0));
    ASSERT_TRUE(child.create(0, nullptr, u"", WS_CHILD, 10, 10, parent.handle(), 0));
    parent.closeNow();
    EXPECT_EQ(parent.handle(), 0u);
    EXPECT_EQ(child.handle(), 0u);
    EXPECT_EQ(child.log.back(), "destroy");
}

TEST(WindowTest, MouseCoordinatesAreSignedWords)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    send(w, WM_MOUSEMOVE, 0, makeLParam(-5, -7));
    send(w, WM_MOUSEMOVE, 0, makeLParam(300, 200));
    EXPECT_EQ(w.log[1], "move -5,-7");
    EXPECT_EQ(w.log[2], "move 300,200");
    w.closeNow();
}

TEST(WindowTest, ListenersHearKeysAndMouseAfterTheWindow)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    std::vector<std::string> heard;
    RecordingListener listener(heard);
    w.addListener(&listener);
    send(w, WM_MOUSEMOVE, 0, makeLParam(-1, 2));
    send(w, WM_LBUTTONDOWN, MK_LBUTTON, makeLParam(1, 1));
    send(w, WM_MOUSEWHEEL, static_cast<uint64_t>(static_cast<uint16_t>(-120)) << 16, 0);
    send(w, WM_PAINT);
    EXPECT_EQ(heard, (std::vector<std::string>{"listener move -1,2", "listener ldown 1", "listener wheel -120"}));
    w.removeListener(&listener);
    send(w, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(heard.size(), 3u);
    w.closeNow();
}

TEST(WindowTest, CursorIsHiddenOverTheWindows)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    const int32_t before = WindowRegistry::cursorCount();
    send(w, WM_MOUSEMOVE, 0, 0);
    send(w, WM_SETFOCUS, 0, 0);
    send(w, WM_ACTIVATE, WA_ACTIVE, 0);
    send(w, WM_PAINT);
    EXPECT_EQ(WindowRegistry::cursorCount(), before - 3);
    EXPECT_LT(WindowRegistry::cursorCount(), 0);
    w.closeNow();
}

TEST(WindowTest, DroppedFilesArriveInOneCall)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    DropFiles drop;
    drop.paths = {"/tmp/a.rson", "/tmp/b c.png", "/tmp/\xE6\x97\xA5.txt"};
    drop.x = 12;
    drop.y = 34;
    send(w, WM_DROPFILES, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&drop)), 0);
    EXPECT_EQ(w.dropCalls, 1);
    EXPECT_EQ(w.dropped, (std::vector<std::u16string>{u"/tmp/a.rson", u"/tmp/b c.png", u"/tmp/日.txt"}));
    EXPECT_EQ(w.dropPoint, (Point{12, 34}));
    w.closeNow();
}

TEST(WindowTest, UnboundHandlesGetTheDefaultProcedure)
{
    ProbeWindow w;
    ASSERT_TRUE(w.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    const WindowHandle h = w.handle();
    w.detach();
    EXPECT_EQ(WindowRegistry::sendMessage(h, {WM_PAINT, 0, 0}), 0);
    EXPECT_EQ(w.log.size(), 1u);
    WindowRegistry::destroyWindow(h);
}

TEST(WindowTest, ClientRectangleFollowsThePosition)
{
    ProbeWindow parent;
    ProbeWindow child;
    ASSERT_TRUE(parent.create(0, nullptr, u"", 0, 200, 100, 0, 0));
    ASSERT_TRUE(child.create(0, nullptr, u"", WS_CHILD, 0, 0, parent.handle(), 0));
    parent.setWindowRect({50, 60, 250, 160});
    child.setWindowRect({10, 20, 110, 70});
    EXPECT_EQ(child.getClientRectOnScreen(), (WindowRect{60, 80, 160, 130}));
    child.setClientRect({70, 90, 170, 140});
    EXPECT_EQ(child.getClientRectOnScreen(), (WindowRect{70, 90, 170, 140}));
    parent.closeNow();
}

class RecordingView : public View {
public:
    RecordingView(int32_t stepsPerNotch) { m_wheelStepsPerNotch = stepsPerNotch; }
    void scrollContent(int32_t dx, int32_t dy) override
    {
        moved.push_back({dx, dy});
        View::scrollContent(dx, dy);
    }
    std::vector<Point> moved;
};

TEST(ViewTest, WheelRemainderCarriesBetweenNotches)
{
    RecordingView view(2);
    ASSERT_TRUE(view.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    WindowRegistry::setScrollRange(view.handle(), ScrollBar::Vertical, 0, 100, 10);
    WindowRegistry::setScrollPos(view.handle(), ScrollBar::Vertical, 50);
    const uint64_t thirty = static_cast<uint64_t>(30) << 16;
    EXPECT_EQ(send(view, WM_MOUSEWHEEL, thirty, 0), 0);
    EXPECT_EQ(view.wheelRemainder(), 30);
    EXPECT_TRUE(view.moved.empty());
    EXPECT_EQ(send(view, WM_MOUSEWHEEL, thirty, 0), 1);
    EXPECT_EQ(view.wheelRemainder(), 0);
    EXPECT_EQ(view.getScrollPos().y, 49);
    ASSERT_EQ(view.moved.size(), 1u);
    EXPECT_EQ(view.moved[0], (Point{0, 1}));
    // A whole notch is two steps at once.
    EXPECT_EQ(send(view, WM_MOUSEWHEEL, static_cast<uint64_t>(static_cast<uint16_t>(-120)) << 16, 0), -2);
    EXPECT_EQ(view.getScrollPos().y, 51);
    view.closeNow();
}

TEST(ViewTest, ScrollRequestsMoveTheBar)
{
    RecordingView view(1);
    ASSERT_TRUE(view.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    WindowRegistry::setScrollRange(view.handle(), ScrollBar::Horizontal, 0, 100, 10);
    struct Case {
        uint32_t request;
        int32_t track;
        int32_t expected;
    };
    const Case cases[] = {
        {SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 11}, {SB_THUMBTRACK, 40, 40}, {SB_LINEUP, 0, 39},
        {SB_PAGEUP, 0, 29},  {SB_BOTTOM, 0, 91},   {SB_TOP, 0, 0},          {99, 0, 0},
    };
    for (const Case& c : cases) {
        send(view, WM_HSCROLL, c.request | (static_cast<uint64_t>(c.track) << 16), 0);
        EXPECT_EQ(view.getScrollPos().x, c.expected) << "request " << c.request;
    }
    view.closeNow();
}

TEST(ViewTest, ThumbPositionsAboveThe16BitSignRangeStayPositive)
{
    RecordingView view(1);
    ASSERT_TRUE(view.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    WindowRegistry::setScrollRange(view.handle(), ScrollBar::Vertical, 0, 60000, 0);
    send(view, WM_VSCROLL, SB_THUMBTRACK | (static_cast<uint64_t>(40000) << 16), 0);
    EXPECT_EQ(view.getScrollPos().y, 40000);
    view.closeNow();
}

TEST(ViewTest, MoreStepsPerNotchThanWheelUnitsScrollsOneUnitAStep)
{
    RecordingView view(240);
    ASSERT_TRUE(view.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    WindowRegistry::setScrollRange(view.handle(), ScrollBar::Vertical, 0, 100, 0);
    WindowRegistry::setScrollPos(view.handle(), ScrollBar::Vertical, 50);
    EXPECT_EQ(send(view, WM_MOUSEWHEEL, static_cast<uint64_t>(30) << 16, 0), 30);
    EXPECT_EQ(view.getScrollPos().y, 20);
    view.closeNow();
}

TEST(FrameWindowTest, LayoutGivesTheViewTheClientAreaBetweenTheBars)
{
    FrameWindow frame;
    ASSERT_TRUE(frame.create(0, nullptr, u"", WS_OVERLAPPEDWINDOW, 640, 480, 0, 0));
    auto* toolBar = new ProbeWindow;
    auto* statusBar = new ProbeWindow;
    ASSERT_TRUE(toolBar->create(0, nullptr, u"", WS_CHILD, 640, 24, frame.handle(), 0));
    ASSERT_TRUE(statusBar->create(0, nullptr, u"", WS_CHILD, 640, 20, frame.handle(), 0));
    frame.setToolBar(toolBar);
    frame.setStatusBar(statusBar);
    View view;
    ASSERT_TRUE(view.create(0, nullptr, u"", WS_CHILD, 0, 0, frame.handle(), 0));
    frame.setView(&view);
    send(frame, WM_SIZE, SIZE_RESTORED, makeLParam(800, 600));
    WindowRect r;
    ASSERT_TRUE(WindowRegistry::getClientRect(view.handle(), r));
    EXPECT_EQ(r.width(), 800);
    EXPECT_EQ(r.height(), 600 - 24 - 20);
    EXPECT_EQ(view.getClientRectOnScreen().top, 24);
    EXPECT_EQ(statusBar->getClientRectOnScreen().top, 580);
    // Minimising lays nothing out.
    send(frame, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(view.getWindowSize(), (Point{800, 556}));
    // Closing deletes the bars and destroys the frame.
    send(frame, WM_CLOSE);
    EXPECT_EQ(frame.handle(), 0u);
}

TEST(FrameWindowTest, ActivationMakesTheActiveFrameAndTellsTheView)
{
    class ActiveView : public View {
    public:
        void onActivateView(bool active) override { states.push_back(active); }
        std::vector<bool> states;
    };
    FrameWindow first;
    FrameWindow second;
    ASSERT_TRUE(first.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    ASSERT_TRUE(second.create(0, nullptr, u"", 0, 10, 10, 0, 0));
    ActiveView view;
    second.setActiveView(&view);
    send(second, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(FrameWindow::activeFrame(), &second);
    send(second, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(FrameWindow::activeFrame(), &second);
    EXPECT_EQ(view.states, (std::vector<bool>{true, false}));
    send(first, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(FrameWindow::activeFrame(), &first);
    first.closeNow();
    second.closeNow();
}

} // namespace
