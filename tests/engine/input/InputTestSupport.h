#pragma once

#include "engine/input/RKeyStateSource.h"

#include <SDL.h>

#include <cstdint>
#include <initializer_list>

namespace qx::test {

// A keyboard that holds exactly the keys the test says, installed for the
// lifetime of the object.
class FakeKeyState : public RKeyStateSource {
public:
    FakeKeyState() { install(this); }
    // Clears the source instead of restoring an earlier one, so two of these objects should not
    // overlap.
    ~FakeKeyState() override { install(nullptr); }

    void read(qx::platform::KeyStateTable& state) override { state = keys; }

    void hold(std::initializer_list<uint32_t> vks)
    {
        // Each call replaces the whole set, so hold({}) releases everything.
        keys.fill(0);
        for (uint32_t vk : vks)
            keys[vk] = 0x80;
        // The generic codes follow their left and right keys, as the
        // platform's table does.
        keys[0x10] = keys[0xA0] | keys[0xA1];
        // These generic codes are computed after the loop and overwrite what it set: hold({0x11})
        // leaves Ctrl up, while hold({0xA2}) sets both codes.
        keys[0x11] = keys[0xA2] | keys[0xA3];
        keys[0x12] = keys[0xA4] | keys[0xA5];
    }

    qx::platform::KeyStateTable keys{};
};

// An SDL virtual joystick, attached for the lifetime of the object.
class VirtualPad {
public:
    struct Shape {
        int axes = 2;
        int buttons = 4;
        int hats = 1;
        uint16_t vendor = 0x1234;
        uint16_t product = 0x0001;
        const char* name = "Test Pad";
    };

    // If attaching or opening fails, the pointer stays null; check ok() before moving axes or
    // buttons.
    explicit VirtualPad(const Shape& shape)
    {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = static_cast<Uint16>(shape.axes);
        desc.nbuttons = static_cast<Uint16>(shape.buttons);
        desc.nhats = static_cast<Uint16>(shape.hats);
        desc.vendor_id = shape.vendor;
        desc.product_id = shape.product;
        desc.name = shape.name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0)
            m_joystick = SDL_JoystickOpen(index);
        if (m_joystick)
            m_instance = SDL_JoystickInstanceID(m_joystick);
    }

    ~VirtualPad() { unplug(); }

    bool ok() const { return m_joystick != nullptr; }

    void axis(int a, int16_t value) { SDL_JoystickSetVirtualAxis(m_joystick, a, value); }
    void button(int b, bool down) { SDL_JoystickSetVirtualButton(m_joystick, b, down ? 1 : 0); }
    void hat(Uint8 value) { SDL_JoystickSetVirtualHat(m_joystick, 0, value); }

    void unplug()
    {
        if (!m_joystick)
            return;
        // Device indexes shift as joysticks come and go, so the pad is found again by its instance
        // id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == m_instance) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        SDL_JoystickClose(m_joystick);
        // Makes a second call harmless, as when the destructor runs after an explicit unplug.
        m_joystick = nullptr;
    }

private:
    SDL_Joystick* m_joystick = nullptr;
    SDL_JoystickID m_instance = -1;
};

} // namespace qx::test
