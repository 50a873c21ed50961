/*
 * Owns one SDL window and its OpenGL context, and wraps the SDL calls that act on them. The order
 * is create(), then createContext(), then drawing and swapping; destroy() undoes this in reverse
 * and also runs from the destructor. Calls made without a window do nothing or report false, zero
 * or an empty size, so callers need not check isOpen() first. The cursor and text-input functions
 * depend on SDL's video subsystem, not on a window object.
 */
#include "platform/window/SdlGlWindow.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace qx::platform {

namespace {

// The adapter only learns that its start failed; SDL knows why.
bool failed(const char* step)
{
    // SDL_GetError() holds the latest error, so this has to run before any further SDL call. The
    // constant false result lets callers report and return in one statement.
    std::fprintf(stderr, "%s failed: %s\n", step, SDL_GetError());
    return false;
}

} // namespace

SdlGlWindow::~SdlGlWindow()
{
    destroy();
}

bool SdlGlWindow::create(const std::string& titleUtf8, int32_t width, int32_t height)
{
    // An open window is kept as it is; the title and size passed in are then ignored.
    if (m_window)
        return true;
    if (!m_videoInited) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return failed("SDL video start");
        // Remembered separately from the window: if window creation fails, a retry does not start
        // video a second time, and destroy() still balances the one start.
        m_videoInited = true;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    m_window = SDL_CreateWindow(titleUtf8.c_str(), 0, 0, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    return m_window ? true : failed("SDL window creation");
}

void SdlGlWindow::destroy()
{
    // The context goes first because deleteContext() still needs m_window to release it.
    deleteContext();
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_videoInited) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoInited = false;
    }
}

uint32_t SdlGlWindow::windowId() const
{
    return m_window ? SDL_GetWindowID(m_window) : 0;
}

bool SdlGlWindow::createContext()
{
    if (!m_window)
        return false;
    // Any earlier context is replaced, and GL objects that lived only in it are lost.
    deleteContext();
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
        return failed("GL context creation");
    // If this step fails, the new context stays in m_context, so hasContext() is true although the
    // call returned false.
    return SDL_GL_MakeCurrent(m_window, m_context) == 0 ? true : failed("making the GL context current");
}

void SdlGlWindow::deleteContext()
{
    if (!m_context)
        return;
    // Unbinding first means that the context is not current on this thread when it is deleted.
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
}

bool SdlGlWindow::isContextCurrent() const
{
    return m_context && SDL_GL_GetCurrentContext() == m_context;
}

void SdlGlWindow::makeCurrent()
{
    if (m_context)
        SDL_GL_MakeCurrent(m_window, m_context);
}

void SdlGlWindow::swapBuffers()
{
    if (m_window)
        SDL_GL_SwapWindow(m_window);
}

bool SdlGlWindow::hasSwapControl() const
{
    // Setting the interval that is already in force probes the driver
    // without changing what it does.
    if (!m_context)
        return false;
    return SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0;
}

bool SdlGlWindow::setSwapInterval(int32_t interval)
{
    // SDL applies the interval to the context current on the calling thread; the m_context test
    // shows only that one exists.
    return m_context && SDL_GL_SetSwapInterval(interval) == 0;
}

void SdlGlWindow::setTitle(const std::string& titleUtf8)
{
    if (m_window)
        SDL_SetWindowTitle(m_window, titleUtf8.c_str());
}

void SdlGlWindow::show()
{
    if (m_window)
        SDL_ShowWindow(m_window);
}

void SdlGlWindow::hide()
{
    if (m_window)
        SDL_HideWindow(m_window);
}

void SdlGlWindow::setPosition(int32_t x, int32_t y)
{
    if (m_window)
        SDL_SetWindowPosition(m_window, x, y);
}

void SdlGlWindow::position(int32_t& x, int32_t& y) const
{
    x = 0;
    y = 0;
    if (m_window)
        SDL_GetWindowPosition(m_window, &x, &y);
}

void SdlGlWindow::setSize(int32_t width, int32_t height)
{
    // A zero or negative size is ignored and the window keeps its present one.
    if (m_window && width > 0 && height > 0)
        SDL_SetWindowSize(m_window, width, height);
}

void SdlGlWindow::size(int32_t& width, int32_t& height) const
{
    width = 0;
    height = 0;
    if (m_window)
        SDL_GetWindowSize(m_window, &width, &height);
}

bool SdlGlWindow::hasInputFocus() const
{
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool SdlGlWindow::displayBounds(ScreenRect& out) const
{
    if (!m_window)
        return false;
    int display = SDL_GetWindowDisplayIndex(m_window);
    SDL_Rect r;
    // On failure out keeps its former contents.
    if (display < 0 || SDL_GetDisplayBounds(display, &r) != 0)
        return false;
    out = {r.x, r.y, r.w, r.h};
    return true;
}

bool SdlGlWindow::enterFullScreenWithMode(int32_t width, int32_t height)
{
    if (!m_window)
        return false;
    int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0)
        return false;
    // Only a mode of exactly the asked size counts: a near one would change
    // the picture's scale behind the caller's back.
    SDL_DisplayMode wanted{};
    // Pixel format and refresh rate stay 0, which leaves them to SDL.
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode found{};
    // SDL may offer a larger mode: a request for 1000 by 700 could find 1024 by 768, which is
    // refused here.
    if (!SDL_GetClosestDisplayMode(display, &wanted, &found) || found.w != width || found.h != height)
        return false;
    // The mode has to be set before entering full screen, since SDL_WINDOW_FULLSCREEN switches the
    // display to the window's stored mode.
    if (SDL_SetWindowDisplayMode(m_window, &found) != 0)
        return false;
    return SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0;
}

bool SdlGlWindow::enterFullScreenDesktop()
{
    return m_window && SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool SdlGlWindow::leaveFullScreen()
{
    return m_window && SDL_SetWindowFullscreen(m_window, 0) == 0;
}

bool SdlGlWindow::isFullScreen() const
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so both kinds of full screen give true.
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void setCursorVisible(bool visible)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void disableTextInput()
{
    // Before video has started this does nothing, so it has to be called after create() to have an
    // effect.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive())
        SDL_StopTextInput();
}

} // namespace qx::platform
