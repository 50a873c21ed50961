// Loaded into a program with LD_PRELOAD: every buffer swap of its GL window
// writes "swap N" to standard output. The lines go through stdio's buffer
// unflushed, so a program that ends without flushing its streams loses
// them. With QX_SWAP_PROBE_EXIT=N the Nth swap flushes its line and ends the
// program with status 0 at once (the start-up benchmark's stopwatch).
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" void SDLCALL SDL_GL_SwapWindow(SDL_Window* window)
{
    using Swap = void(SDLCALL*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static const char* exitSetting = std::getenv("QX_SWAP_PROBE_EXIT");
    static const long exitAfter = exitSetting ? std::strtol(exitSetting, nullptr, 10) : 0;
    static long swaps = 0;

    if (real)
        real(window);
    ++swaps;
    std::printf("swap %ld\n", swaps);
    if (exitAfter > 0 && swaps >= exitAfter) {
        std::fflush(stdout);
        std::_Exit(0);
    }
}
