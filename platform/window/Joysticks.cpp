/*
 * Maps SDL joysticks onto a fixed table of numbered slots and reports their abilities and state.
 * refreshJoysticks and joystickCount update the table from SDL; joystickCaps and joystickPosition
 * use devices already in it, so a new device shows only after a refresh. The public functions take
 * g_lock, and the helpers rely on it being held.
 */
#include "platform/window/Joysticks.h"

#include "platform/sys/SysUtf.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace qx::platform {

namespace {

// Free while joystick is null. The instance id stays with an attached device, while SDL's device
// index can shift as others come and go.
struct Slot {
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance = -1;
};

std::mutex g_lock;
std::array<Slot, kJoystickSlots> g_slots;
bool g_initTried = false;
bool g_available = false;

bool available()
{
    // SDL's joystick subsystem starts at first need; a failure is remembered and not tried again.
    if (!g_initTried) {
        g_initTried = true;
        g_available = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    }
    return g_available;
}

// Frees the slots of unplugged devices and gives each new device the first
// free slot, so that a device keeps its id for as long as it is attached.
void refreshSlots()
{
    // Brings SDL's attachment state up to date before the slots are checked against it.
    SDL_JoystickUpdate();
    for (Slot& slot : g_slots) {
        if (slot.joystick && !SDL_JoystickGetAttached(slot.joystick)) {
            SDL_JoystickClose(slot.joystick);
            slot = Slot();
        }
    }
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        if (instance < 0)
            continue;
        // Without this check, each refresh would give an open device another slot.
        const bool known = std::any_of(g_slots.begin(), g_slots.end(),
                                       [instance](const Slot& s) { return s.joystick && s.instance == instance; });
        if (known)
            continue;
        auto free = std::find_if(g_slots.begin(), g_slots.end(), [](const Slot& s) { return !s.joystick; });
        // With the table full, further devices wait for a refresh that finds a free slot.
        if (free == g_slots.end())
            return;
        if (SDL_Joystick* joystick = SDL_JoystickOpen(index)) {
            free->joystick = joystick;
            free->instance = instance;
        }
    }
}

SDL_Joystick* slotJoystick(uint32_t id)
{
    // The range check must come before id indexes the table.
    if (id >= kJoystickSlots || !available())
        return nullptr;
    SDL_Joystick* joystick = g_slots[id].joystick;
    // A device pulled out since the last refresh still fills its slot but counts as absent;
    // refreshSlots closes it.
    return joystick && SDL_JoystickGetAttached(joystick) ? joystick : nullptr;
}

// Hundredths of a degree clockwise from up, so right is 9000. A centred hat falls to the default.
uint32_t povFromHat(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kPovCentred;
    }
}

}

void refreshJoysticks()
{
    std::scoped_lock guard(g_lock);
    if (available())
        refreshSlots();
}

uint32_t joystickCount()
{
    std::scoped_lock guard(g_lock);
    if (!available())
        return 0;
    refreshSlots();
    // The number of slots, not of attached devices: callers try each id to learn which ones
    // answer.
    return kJoystickSlots;
}

bool joystickCaps(uint32_t id, JoyCaps& caps)
{
    std::scoped_lock guard(g_lock);
    SDL_Joystick* joystick = slotJoystick(id);
    if (!joystick)
        return false;
    caps = JoyCaps();
    caps.manufacturerId = SDL_JoystickGetVendor(joystick);
    caps.productId = SDL_JoystickGetProduct(joystick);
    const char* name = SDL_JoystickName(joystick);
    caps.productName = qx::sys::utf8ToUtf16(name ? name : "");
    // SDL reports a failed count as a negative number, which must not become a huge unsigned one.
    const uint32_t axes = static_cast<uint32_t>(std::max(0, SDL_JoystickNumAxes(joystick)));
    caps.axisCount = std::min(axes, kJoystickAxes);
    caps.buttonCount = std::min<uint32_t>(static_cast<uint32_t>(std::max(0, SDL_JoystickNumButtons(joystick))), 32);
    for (uint32_t a = 0; a < kJoystickAxes; ++a)
        caps.axisMax[a] = 65535;
    static constexpr uint32_t kAxisFlags[] = {kJoyCapsHasZ, kJoyCapsHasR, kJoyCapsHasU, kJoyCapsHasV};
    // The first two axes have no flag here, so axis 2 takes entry 0. A device with four axes gets
    // the Z and R flags. The table ends at axis 5.
    for (uint32_t a = 2; a < caps.axisCount; ++a)
        caps.flags |= kAxisFlags[a - 2];
    if (SDL_JoystickNumHats(joystick) > 0)
        caps.flags |= kJoyCapsHasPov | kJoyCapsPov4Dir;
    return true;
}

bool joystickPosition(uint32_t id, JoyPosition& position)
{
    std::scoped_lock guard(g_lock);
    SDL_Joystick* joystick = slotJoystick(id);
    if (!joystick)
        return false;
    position = JoyPosition();
    const int axes = std::min(SDL_JoystickNumAxes(joystick), static_cast<int>(kJoystickAxes));
    // Shifts SDL's -32768 to 32767 into 0 to 65535, the range joystickCaps reports; a centred 0
    // becomes 32768.
    for (int a = 0; a < axes; ++a)
        position.axis[a] = static_cast<uint32_t>(SDL_JoystickGetAxis(joystick, a) + 32768);
    // Button b becomes bit b of a 32-bit mask, so further buttons are left out.
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), 32);
    for (int b = 0; b < buttons; ++b) {
        if (SDL_JoystickGetButton(joystick, b))
            position.buttons |= 1u << b;
    }
    // Only the first hat is read; without one, pov keeps its default.
    if (SDL_JoystickNumHats(joystick) > 0)
        position.pov = povFromHat(SDL_JoystickGetHat(joystick, 0));
    return true;
}

} // namespace qx::platform
