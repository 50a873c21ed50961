// The start-up benchmark's reference: a bare SDL program that opens the
// window and GL context that qxgame opens (full screen at 1920 x 1080 when
// the display has that mode), clears and swaps once.
#include <GL/gl.h>
#include <SDL2/SDL.h>

int main()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("qx", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window)
        return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return 1;
    SDL_DisplayMode wanted{};
    wanted.w = 1920;
    wanted.h = 1080;
    SDL_DisplayMode found{};
    if (SDL_GetClosestDisplayMode(0, &wanted, &found) && found.w == wanted.w && found.h == wanted.h &&
        SDL_SetWindowDisplayMode(window, &found) == 0)
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
