// One fixed input step with the keyboard, the mouse and four virtual
// joysticks: the manager's poll and the player's sample, against reading
// the same devices raw through SDL.
#include "engine/input/RDefaultInput.h"
#include "engine/input/RInputManager.h"
#include "bench/support/BenchRatioMain.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace {

// Times an input step through RInputManager and RDefaultInput beside a loop that reads the
// keyboard, mouse and joysticks directly from SDL. Both benchmarks call pads() first, which starts
// SDL and attaches the virtual joysticks once for the whole program. Each iteration pumps SDL's
// events before reading, so both sides pay for the pump.
struct Pads {
    Pads()
    {
        // The hint has to be set before SDL_Init() to take effect; it lets the video part, which
        // keyboard and mouse need, start without a display.
        if (!std::getenv("DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
        for (int i = 0; i < 4; ++i) {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = 6;
            desc.nbuttons = 16;
            desc.nhats = 1;
            desc.name = "Bench Pad";
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            // A pad that could not be attached is left out, so the list may hold fewer than four.
            if (index >= 0)
                joysticks.push_back(SDL_JoystickOpen(index));
        }
    }
    std::vector<SDL_Joystick*> joysticks;
};

Pads& pads()
{
    static Pads p;
    return p;
}

void BM_InputStep_engine(benchmark::State& state)
{
    // Called before setupDevices() so that SDL runs and the pads are attached by then.
    pads();
    RInputManager manager;
    RDefaultInput input;
    manager.setDirectMode(false);
    input.setUseKeyboard(true);
    input.setupDevices();
    for (auto _ : state) {
        SDL_PumpEvents();
        manager.sampleStep(true);
        benchmark::DoNotOptimize(input.held());
    }
}
BENCHMARK(BM_InputStep_engine)->Name("InputStep/engine");

void BM_InputStep_reference(benchmark::State& state)
{
    Pads& p = pads();
    for (auto _ : state) {
        SDL_PumpEvents();
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        // Every reading goes into the sum, which keeps the compiler from dropping the reads.
        uint32_t sum = 0;
        for (int k = 0; k < count; ++k)
            sum += keys[k];
        int x = 0;
        int y = 0;
        sum += SDL_GetMouseState(&x, &y);
        for (SDL_Joystick* j : p.joysticks) {
            // The 6 axes, 16 buttons and one hat must match the description in Pads.
            for (int a = 0; a < 6; ++a)
                sum += static_cast<uint32_t>(SDL_JoystickGetAxis(j, a));
            for (int b = 0; b < 16; ++b)
                sum += SDL_JoystickGetButton(j, b);
            sum += SDL_JoystickGetHat(j, 0);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_InputStep_reference)->Name("InputStep/reference");

}
