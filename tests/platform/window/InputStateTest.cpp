/*
 * Checks that SDL input is turned into the shapes of the Windows keyboard and joystick calls. The
 * lock keys are driven through SDL's modifier state, and a virtual pad replaces real hardware. The
 * joystick test finds the pad's slot, reads its capabilities, then sets inputs and refreshes
 * before each position it expects to change.
 */
#include "platform/window/Joysticks.h"
#include "platform/window/KeyboardState.h"

#include <SDL.h>

#include <gtest/gtest.h>

using namespace qx::platform;

TEST(KeyboardStateTest, LockTogglesFollowTheModifierState)
{
    struct Case {
        SDL_Keymod mods;
        uint8_t caps, num, scroll;
    };
    const Case cases[] = {
        {KMOD_NONE, 0, 0, 0},
        {KMOD_CAPS, 1, 0, 0},
        {static_cast<SDL_Keymod>(KMOD_NUM | KMOD_SCROLL), 0, 1, 1},
    };
    KeyStateTable state;
    for (const Case& c : cases) {
        SDL_SetModState(c.mods);
        readKeyboardState(state);
        // The indices are the Windows virtual keys for Caps Lock, Num Lock and Scroll Lock; the
        // low bit of an entry is its toggle.
        EXPECT_EQ(state[0x14] & 0x01, c.caps) << int(c.mods);
        EXPECT_EQ(state[0x90] & 0x01, c.num) << int(c.mods);
        EXPECT_EQ(state[0x91] & 0x01, c.scroll) << int(c.mods);
    }
    // The modifier state is global to SDL and would leak into later tests.
    SDL_SetModState(KMOD_NONE);
}

TEST(JoysticksTest, WinmmStyleValuesFromAVirtualPad)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Seven axes and 40 buttons are more than the interface can report, so the capabilities below
    // must be cut to 6 and 32.
    desc.naxes = 7;
    desc.nbuttons = 40;
    desc.nhats = 1;
    desc.vendor_id = 0x0102;
    desc.product_id = 0x0304;
    desc.name = "Platform Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);

    // The count is the fixed number of slots, not of pads plugged in, so the pad has to be
    // searched for by name.
    ASSERT_EQ(joystickCount(), kJoystickSlots);
    int32_t id = -1;
    JoyCaps caps;
    for (uint32_t i = 0; i < kJoystickSlots && id < 0; ++i) {
        if (joystickCaps(i, caps) && caps.productName == u"Platform Pad")
            id = static_cast<int32_t>(i);
    }
    ASSERT_GE(id, 0);
    EXPECT_EQ(caps.manufacturerId, 0x0102);
    EXPECT_EQ(caps.productId, 0x0304);
    EXPECT_EQ(caps.axisCount, 6u);
    EXPECT_EQ(caps.buttonCount, 32u);
    EXPECT_EQ(caps.flags, kJoyCapsHasZ | kJoyCapsHasR | kJoyCapsHasU | kJoyCapsHasV | kJoyCapsHasPov |
                              kJoyCapsPov4Dir);
    EXPECT_EQ(caps.axisMax[0], 65535u);

    // Signed axis values are shifted up by 32768: -32768 becomes 0, an untouched 0 becomes 32768
    // and 32767 becomes 65535.
    SDL_JoystickSetVirtualAxis(pad, 0, -32768);
    SDL_JoystickSetVirtualAxis(pad, 1, 32767);
    SDL_JoystickSetVirtualButton(pad, 0, 1);
    SDL_JoystickSetVirtualButton(pad, 31, 1);
    // Button 35 has no bit in the 32-bit mask and must vanish; buttons 0 and 31 give 0x80000001.
    SDL_JoystickSetVirtualButton(pad, 35, 1);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_LEFTDOWN);
    refreshJoysticks();
    JoyPosition p;
    ASSERT_TRUE(joystickPosition(static_cast<uint32_t>(id), p));
    EXPECT_EQ(p.axis[0], 0u);
    EXPECT_EQ(p.axis[1], 65535u);
    EXPECT_EQ(p.axis[2], 32768u);
    EXPECT_EQ(p.buttons, 0x80000001u);
    // Hundredths of a degree clockwise from up: down-left is 225 degrees.
    EXPECT_EQ(p.pov, 22500u);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
    refreshJoysticks();
    ASSERT_TRUE(joystickPosition(static_cast<uint32_t>(id), p));
    EXPECT_EQ(p.pov, kPovCentred);

    // One past the last slot is refused.
    EXPECT_FALSE(joystickPosition(kJoystickSlots, p));
    SDL_JoystickDetachVirtual(index);
    SDL_JoystickClose(pad);
    refreshJoysticks();
    EXPECT_FALSE(joystickPosition(static_cast<uint32_t>(id), p)) << "unplugged";
    // The plug and unplug notices are no concern of the tests after this one.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
