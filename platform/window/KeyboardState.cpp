/*
 * Builds a snapshot of held keys, lock toggles and mouse buttons from SDL's current state. Each
 * call clears the table, marks held keys by virtual-key code, then derives the side-neutral
 * modifiers from the per-side entries, so the merge has to follow the scan.
 */
#include "platform/window/KeyboardState.h"

#include "platform/window/VirtualKey.h"

#include <SDL.h>

namespace qx::platform {

namespace {

constexpr uint8_t kHeld = 0x80;
constexpr uint8_t kToggled = 0x01;

void mergeGeneric(KeyStateTable& state, uint32_t generic, uint32_t left, uint32_t right)
{
    // Masking with kHeld passes on the held bit alone: left 0x80 and right 0x00 give 0x80.
    state[generic] = static_cast<uint8_t>(state[generic] | ((state[left] | state[right]) & kHeld));
}

}

void readKeyboardState(KeyStateTable& state)
{
    state.fill(0);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int scancode = 0; keys && scancode < count; ++scancode) {
        if (!keys[scancode])
            continue;
        const uint32_t vk = virtualKeyFromScancode(scancode);
        // Code 0 means the key has no virtual key, so it marks nothing.
        if (vk != 0 && vk < state.size())
            state[vk] |= kHeld;
    }
    mergeGeneric(state, 0x10, 0xA0, 0xA1);
    mergeGeneric(state, 0x11, 0xA2, 0xA3);
    mergeGeneric(state, 0x12, 0xA4, 0xA5);

    const SDL_Keymod mods = SDL_GetModState();
    // Toggles are ORed in, so Caps Lock both held and on reads 0x81.
    if (mods & KMOD_CAPS)
        state[0x14] |= kToggled;
    if (mods & KMOD_NUM)
        state[0x90] |= kToggled;
    if (mods & KMOD_SCROLL)
        state[0x91] |= kToggled;

    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        if (buttons & SDL_BUTTON_LMASK)
            state[0x01] |= kHeld;
        if (buttons & SDL_BUTTON_RMASK)
            state[0x02] |= kHeld;
        if (buttons & SDL_BUTTON_MMASK)
            state[0x04] |= kHeld;
        if (buttons & SDL_BUTTON_X1MASK)
            state[0x05] |= kHeld;
        if (buttons & SDL_BUTTON_X2MASK)
            state[0x06] |= kHeld;
    }
}

} // namespace qx::platform
