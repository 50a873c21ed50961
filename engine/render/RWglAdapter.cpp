#include <GL/glew.h>

#include "engine/render/RWglAdapter.h"

#include "engine/app/RAppBase.h"
#include "engine/app/WglMainView.h"
#include "engine/app/WglMainWindow.h"
#include "engine/app/WindowRegistry.h"
#include "engine/core/RSystem.h"
#include "engine/core/Task_sync.h"
#include "engine/render/RGlCaps.h"
#include "platform/sys/SysUtf.h"

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace qx::win32;

namespace {

// True while the process has the display switched to another mode.
std::atomic<bool> g_displayModeChanged{false};

constexpr int32_t kFullScreenWidth = 1920;
constexpr int32_t kFullScreenHeight = 1080;

// Keeps the dialog-open flag set for a size or full-screen change, so that
// no frame is drawn into a half-changed window, and puts it back after.
class DialogGuard {
public:
    DialogGuard() : m_was(RAppBase::isDialogOpen()) { RAppBase::setDialogOpen(true); }
    ~DialogGuard() { RAppBase::setDialogOpen(m_was); }
    DialogGuard(const DialogGuard&) = delete;
    DialogGuard& operator=(const DialogGuard&) = delete;

private:
    bool m_was;
};

// Under an EGL context GLEW cannot reach GLX and says so after it has loaded
// the GL entry points; the renderer's own entry points decide then.
bool glewReady(GLenum status)
{
    if (status == GLEW_OK)
        return true;
#ifdef GLEW_ERROR_NO_GLX_DISPLAY
    if (status == GLEW_ERROR_NO_GLX_DISPLAY) {
        if (!glGenBuffers || !glBindBuffer)
            return false;
        if (RGlCaps::hasGl20 && (!glCreateShader || !glUseProgram || !glGenFramebuffers || !glBlendFuncSeparate))
            return false;
        return true;
    }
#endif
    return false;
}

} // namespace

RWglAdapter::~RWglAdapter()
{
    {
        std::scoped_lock guard(adapterLock());
        if (adapter() == this)
            setAdapter(nullptr);
        finalize();
        // A failed start leaves its windows; they must not keep pointing at
        // the real window, which goes with this object.
        if (WglMainWindow* main = WglMainWindow::mainWindow()) {
            if (WindowRegistry::native(main->handle()) == &m_native)
                WindowRegistry::attachNative(main->handle(), nullptr);
        }
    }
    if (m_eventThread) {
        m_eventThread->setState(RWglEventThread::kStop);
        m_eventThread->join();
        m_eventThread.reset();
    }
}

uint64_t RWglAdapter::windowThreadId() const
{
    return m_eventThread ? m_eventThread->threadId() : RSystem::currentThreadId();
}

void RWglAdapter::onWindowThread(std::function<void()> work) const
{
    // A copy: a task left queued when the wait gives up still runs later.
    qx::_impl::runSync<bool>(
        [work = std::move(work)] {
            work();
            return true;
        },
        windowThreadId(), false);
}

bool RWglAdapter::createMainWindows()
{
    auto* main = new WglMainWindow();
    WglMainWindow::setMainWindow(main);
    {
        std::scoped_lock guard(FrameWindow::frameLock());
        if (!main->create(0, u"qx::win32::Window", u"", WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, 640,
                          480, 0, 0))
            return false;
    }
    if (!m_native.create(qx::sys::utf16ToUtf8(RSystem::title()), 640, 480))
        return false;
    WindowRegistry::attachNative(main->handle(), &m_native);

    auto* view = new WglMainView();
    WglMainView::setMainView(view);
    if (!view->create(0, nullptr, u"renderView", WS_CHILD, 0, 0, main->handle(), 0))
        return false;

    m_mainWindow = main->handle();
    m_view = view->handle();
    return true;
}

bool RWglAdapter::initialize(float scaleX, float scaleY)
{
    std::scoped_lock guard(adapterLock());
    m_drawCallback = nullptr;
    m_resizeCallback = nullptr;
    m_idleCallback = nullptr;
    m_vsync = false;
    m_fullScreen = false;
    m_logicalWidth = RGraphicApiAdapter::getWidth();
    m_logicalHeight = RGraphicApiAdapter::getHeight();
    m_scaleX = scaleX;
    m_scaleY = scaleY;

    if (m_eventThread) {
        m_eventThread->setState(RWglEventThread::kStop);
        m_eventThread->join();
    }
    m_eventThread = rs_ptr<RWglEventThread>(new RWglEventThread());
    m_eventThread->setState(RWglEventThread::kStarting);
    m_eventThread->start(u"RWglEventThread");
    while (m_eventThread->state() == RWglEventThread::kStarting)
        RSystem::sleepPumping(0);

    if (!qx::_impl::runSync<bool>([this] { return createMainWindows(); }, windowThreadId(), false))
        return false;
    m_eventThread->setState(RWglEventThread::kPumping);

    if (!m_native.createContext())
        return false;

    RGlCaps::setVersions(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                         reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    GLint maxTexture = -1;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    RGlCaps::maxTextureSize = RGlCaps::textureSizeFrom(maxTexture);
    RGlCaps::hasSwapControl = m_native.hasSwapControl();

    glewExperimental = GL_TRUE;
    if (!glewReady(glewInit()))
        return false;

    qx::platform::disableTextInput();
    m_initialized = true;

    onWindowThread(
        [this] {
            WglMainWindow* main = WglMainWindow::mainWindow();
            WglMainView* view = WglMainView::mainView();
            WindowRegistry::setWindowPos(m_mainWindow, 0, 0, 0, 0, SWP_NOSIZE);
            main->setView(view);
            main->setActiveView(view);
            WindowRect client;
            WindowRegistry::getClientRect(m_mainWindow, client);
            view->setWindowRect({0, 0, client.width(), client.height()});
            WindowRegistry::setTitle(m_mainWindow, RSystem::title());
        });

    goFullScreen(true, kFullScreenWidth, kFullScreenHeight);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    swapBuffers();

    const Point corner = qx::_impl::runSync<Point>(
        [this] {
            WindowRegistry::showWindow(m_mainWindow, true);
            WindowRegistry::showWindow(m_view, true);
            return getMainWindowPos();
        },
        windowThreadId(), Point{});
    m_savedWindowPos = {corner.x, corner.y};

    setCurrent(this);
    return true;
}

void RWglAdapter::finalize()
{
    std::scoped_lock guard(adapterLock());
    if (!m_initialized)
        return;
    if (current() == this)
        setCurrent(nullptr);
    m_native.deleteContext();
    onWindowThread(
        [this] {
            WindowRegistry::destroyWindow(m_view);
            WindowRegistry::destroyWindow(m_mainWindow);
        });
    m_mainWindow = 0;
    m_view = 0;
    onWindowThread(
        [this] {
            delete WglMainWindow::mainWindow();
            delete WglMainView::mainView();
            m_native.destroy();
        });
    WglMainWindow::setMainWindow(nullptr);
    WglMainView::setMainView(nullptr);
    m_initialized = false;
}

bool RWglAdapter::isInitialized() const
{
    std::scoped_lock guard(adapterLock());
    return m_initialized;
}

void RWglAdapter::swapBuffers()
{
    std::scoped_lock guard(adapterLock());
    m_native.swapBuffers();
}

void RWglAdapter::finish()
{
    std::scoped_lock guard(adapterLock());
    if (!m_initialized)
        return;
    swapBuffers();
    glFinish();
}

void RWglAdapter::flush()
{
    std::scoped_lock guard(adapterLock());
    if (m_initialized)
        glFlush();
}

bool RWglAdapter::setVSync(bool on)
{
    std::scoped_lock guard(adapterLock());
    if (!RGlCaps::hasSwapControl || !m_native.setSwapInterval(on ? 1 : 0))
        return false;
    m_vsync = on;
    return true;
}

bool RWglAdapter::isVSync() const
{
    std::scoped_lock guard(adapterLock());
    return m_vsync;
}

void RWglAdapter::setSize(int32_t width, int32_t height)
{
    std::scoped_lock guard(adapterLock());
    setSizeAndScale(width, height, m_scaleX, m_scaleY);
}

int32_t RWglAdapter::scaledWidth() const
{
    return static_cast<int32_t>(m_scaleX * static_cast<float>(m_logicalWidth));
}

int32_t RWglAdapter::scaledHeight() const
{
    return static_cast<int32_t>(m_scaleY * static_cast<float>(m_logicalHeight));
}

void RWglAdapter::restoreDisplayMode()
{
    if (g_displayModeChanged.load() && m_native.leaveFullScreen())
        g_displayModeChanged.store(false);
}

void RWglAdapter::setSizeAndScale(int32_t width, int32_t height, float scaleX, float scaleY)
{
    std::scoped_lock guard(adapterLock());
    DialogGuard dialog;
    leaveFullScreen();
    m_logicalWidth = width;
    m_logicalHeight = height;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    onWindowThread(
        [this] {
            WglMainWindow* main = WglMainWindow::mainWindow();
            if (!main)
                return;
            const int32_t tw = scaledWidth();
            const int32_t th = scaledHeight();
            WindowRect client;
            WindowRegistry::getClientRect(m_mainWindow, client);
            if (client.width() != tw || client.height() != th) {
                const WindowRect onScreen = main->getClientRectOnScreen();
                main->setClientRect({onScreen.left, onScreen.top, onScreen.left + tw, onScreen.top + th});
            }
        });
}

int32_t RWglAdapter::getWidth() const
{
    std::scoped_lock guard(adapterLock());
    return m_logicalWidth;
}

int32_t RWglAdapter::getHeight() const
{
    std::scoped_lock guard(adapterLock());
    return m_logicalHeight;
}

void RWglAdapter::setScale(float scale)
{
    std::scoped_lock guard(adapterLock());
    setSizeAndScale(m_logicalWidth, m_logicalHeight, scale, scale);
}

float RWglAdapter::getScaleX() const
{
    std::scoped_lock guard(adapterLock());
    return m_scaleX;
}

float RWglAdapter::getScaleY() const
{
    std::scoped_lock guard(adapterLock());
    return m_scaleY;
}

void RWglAdapter::enterFullScreenWithMode(int32_t width, int32_t height)
{
    goFullScreen(true, width, height);
}

void RWglAdapter::enterFullScreen()
{
    goFullScreen(false, 0, 0);
}

void RWglAdapter::goFullScreen(bool withModeChange, int32_t width, int32_t height)
{
    std::scoped_lock guard(adapterLock());
    DialogGuard dialog;
    if (m_fullScreen)
        return;
    const Point corner = qx::_impl::runSync<Point>([] { return getMainWindowPos(); }, windowThreadId(), Point{});
    m_savedWindowPos = {corner.x, corner.y};
    if (withModeChange) {
        // The real window switches the mode and covers the display in one
        // call; a display without that mode leaves everything as it was.
        if (!m_native.enterFullScreenWithMode(width, height))
            return;
        g_displayModeChanged.store(true);
        onWindowThread([this] { WindowRegistry::setWindowPos(m_mainWindow, 0, 0, 0, 0, SWP_NOSIZE); });
    } else {
        restoreDisplayMode();
    }
    qx::platform::ScreenRect monitor;
    if (!m_native.displayBounds(monitor))
        return;
    m_fullScreen = true;
    onWindowThread(
        [this, monitor, withModeChange] {
            modifyMainWindowStyle(WS_OVERLAPPEDWINDOW, WS_POPUP);
            if (!withModeChange)
                m_native.enterFullScreenDesktop();
            WindowRegistry::setWindowPos(m_mainWindow, monitor.x, monitor.y, monitor.width, monitor.height, 0);
            WindowRegistry::sendMessage(m_view, {WM_PAINT, 0, 0});
        });
}

void RWglAdapter::leaveFullScreen()
{
    std::scoped_lock guard(adapterLock());
    DialogGuard dialog;
    restoreDisplayMode();
    if (!m_fullScreen)
        return;
    m_fullScreen = false;
    onWindowThread(
        [this] {
            modifyMainWindowStyle(WS_POPUP, WS_OVERLAPPEDWINDOW);
            m_native.leaveFullScreen();
            WindowRegistry::setWindowPos(m_mainWindow, m_savedWindowPos.x, m_savedWindowPos.y, 0, 0, SWP_NOSIZE);
        });
}

bool RWglAdapter::isFullScreen() const
{
    std::scoped_lock guard(adapterLock());
    return m_fullScreen;
}

bool RWglAdapter::isDisplayModeChanged() const
{
    return g_displayModeChanged.load();
}

bool RWglAdapter::isForeground() const
{
    std::scoped_lock guard(adapterLock());
    return m_native.hasInputFocus();
}

void RWglAdapter::setDrawCallback(DrawCallback callback)
{
    std::scoped_lock guard(adapterLock());
    m_drawCallback = callback;
}

void RWglAdapter::setResizeCallback(ResizeCallback callback)
{
    std::scoped_lock guard(adapterLock());
    m_resizeCallback = callback;
    if (callback && m_logicalWidth != -1 && m_logicalHeight != -1)
        callback(scaledWidth(), scaledHeight());
}

void RWglAdapter::setIdleCallback(IdleCallback callback)
{
    std::scoped_lock guard(adapterLock());
    m_idleCallback = callback;
}

void RWglAdapter::callDrawCallback()
{
    std::scoped_lock guard(adapterLock());
    if (m_drawCallback)
        m_drawCallback();
}

void RWglAdapter::onWindowResized(int32_t width, int32_t height)
{
    std::scoped_lock guard(adapterLock());
    if (!m_fullScreen && (width != scaledWidth() || height != scaledHeight()) && m_logicalWidth > 0 &&
        m_logicalHeight > 0) {
        const float s = std::min(static_cast<float>(width) / static_cast<float>(m_logicalWidth),
                                 static_cast<float>(height) / static_cast<float>(m_logicalHeight));
        m_scaleX = s;
        m_scaleY = s;
    }
    if (m_resizeCallback)
        m_resizeCallback(width, height);
}

void RWglAdapter::callIdleCallback()
{
    std::scoped_lock guard(adapterLock());
    if (m_idleCallback)
        m_idleCallback();
}

qx::win32::WindowHandle RWglAdapter::getWindowHandle() const
{
    std::scoped_lock guard(adapterLock());
    return m_mainWindow;
}

rs_ptr<RWglEventThread> RWglAdapter::eventThread() const
{
    std::scoped_lock guard(adapterLock());
    return m_eventThread;
}
