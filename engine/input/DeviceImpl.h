#pragma once

#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "engine/input/DeviceIndices.h"
#include "engine/input/JoystickMath.h"
#include "engine/input/Win32MainWindowInputListener.h"
#include "platform/window/Joysticks.h"

#include <array>
#include <cstdint>
#include <string>

namespace qx::input {

enum DeviceType : int32_t {
    kDeviceNone = 0,
    kDeviceKeyboard = 1,
    kDeviceMouse = 2,
    kDeviceJoystick = 3,
};
constexpr int32_t kDeviceTypes = 7;

// The state of one physical device, polled once per fixed step into the
// shared button and axis index spaces.
class DeviceImpl : public RObject {
public:
    ~DeviceImpl() override;

    void reset(int32_t type);
    void detect();
    void updateJoystick(bool plugged);
    void poll();

    bool isValidDown(int32_t index) const;
    // The value of an axis that is valid and active.
    bool activeAxis(int32_t index, float& value) const;

    int32_t type = kDeviceNone;
    std::u16string name;
    bool connected = false;
    int32_t keyboardKind = 0;
    rs_ptr<Win32MainWindowInputListener> mouseListener;
    int32_t joystickId = -1;
    bool joystickPlugged = false;
    bool capsValid = false;
    qx::platform::JoyCaps caps;
    int32_t buttonCount = 0;
    std::array<bool, kButtonSlots> buttonValid{};
    std::array<bool, kButtonSlots> buttonDown{};
    std::array<bool, kButtonSlots> buttonPressed{};
    std::array<bool, kButtonSlots> buttonReleased{};
    int32_t axisCount = 0;
    std::array<bool, kAxisSlots> axisValid{};
    std::array<bool, kAxisSlots> axisActive{};
    std::array<float, kAxisSlots> axisValue{};
    RestPositions axisCentre{};

private:
    void detectKeyboard();
    void detectMouse();
    void detectJoystick();
    void releaseListener();
    void calibrate();
    void pollKeyboard();
    void pollMouse();
    void pollJoystick();
    void markAxis(int32_t index);
    void setAxis(int32_t index, float value);
};

// The handle through which the manager, filters and bindings hold a device.
class PhysicalDevice : public RObject {
public:
    explicit PhysicalDevice(rs_ptr<DeviceImpl> impl) : m_impl(std::move(impl)) {}
    DeviceImpl* impl() const { return m_impl.get(); }

private:
    rs_ptr<DeviceImpl> m_impl;
};

} // namespace qx::input
