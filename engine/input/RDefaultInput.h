#pragma once

#include "engine/input/JoystickMath.h"
#include "engine/input/RInput.h"
#include "platform/window/Joysticks.h"

#include <array>

// The one concrete player input: the cabinet's panel switches, one
// joystick, the keyboard and the mouse over the game's screen. Read
// directly in direct mode, else through its virtual device.
class RDefaultInput : public RInput {
public:
    // The thirteen configurable keys, in file order.
    enum Key : int32_t { kKeyA, kKeyB, kKeyX, kKeyY, kKeyL, kKeyR, kKeyL2, kKeyR2, kKeyL3, kKeyR3, kKeyStart,
                         kKeySelect, kKeyDebug, kKeyCount };

    // Resets the manager, enumerates the devices, claims the first free
    // plugged joystick, sets up and registers itself as player 0.
    RDefaultInput();

    bool isDefaultInput() const override { return true; }
    RDefaultInput* asDefaultInput() override { return this; }
    void setupDevices() override;
    void poll(RInputSnapshot& snapshot, const RInputSnapshot& previous) override;
    rs_ptr<qx::input::VirtualDevice> getVirtualDevice() const override { return m_virtualDevice; }

    // Reads the own joystick (into position when given) and settles
    // joystickPlugged; a joystick that just became readable is calibrated.
    bool readOwnJoystick(qx::platform::JoyPosition* position);

    int32_t joystickId() const { return m_joystickId; }
    void setJoystickId(int32_t id) { m_joystickId = id; }
    bool joystickPlugged() const { return m_joystickPlugged; }
    uint32_t keyMask(int32_t key) const { return m_keyMask[key]; }
    void setKeyMask(int32_t key, uint32_t mask) { m_keyMask[key] = mask; }
    bool useKeyboard() const { return m_useKeyboard; }
    void setUseKeyboard(bool on) { m_useKeyboard = on; }
    bool usePanelSwitches() const { return m_usePanelSwitches; }
    void setUsePanelSwitches(bool on) { m_usePanelSwitches = on; }
    void setVirtualDevice(rs_ptr<qx::input::VirtualDevice> device) { m_virtualDevice = std::move(device); }

private:
    void pollDirect(RInputSnapshot& s, const RInputSnapshot& previous);
    void pollVirtual(RInputSnapshot& s);
    void readDirectJoystick(RInputSnapshot& s, const qx::platform::JoyPosition& position);
    void readPointer(RInputSnapshot& s, const RInputSnapshot& previous);

    rs_ptr<qx::input::VirtualDevice> m_virtualDevice;
    bool m_useKeyboard = false;
    int32_t m_joystickId = -1;
    bool m_joystickPlugged = false;
    qx::platform::JoyCaps m_joystickCaps;
    bool m_usePanelSwitches = false;
    std::array<uint32_t, kKeyCount> m_keyMask{};
};
