/*
 * Creates the keyboard, mouse and joystick devices, detects them and registers them with the input
 * manager. Joystick devices are matched to platform ids through joystickId, so a rescan adds
 * devices for unmatched ids and leaves the registered ones in place.
 */
#include "engine/input/InputDevices.h"

#include "engine/input/JoystickTable.h"
#include "engine/input/RInputManager.h"

#include <algorithm>

namespace qx::input {

rs_ptr<PhysicalDevice> createDevice(int32_t type, int32_t joystickId)
{
    rs_ptr<DeviceImpl> impl(new DeviceImpl());
    impl->reset(type);
    // Set after reset and before detect, so that detection already has the id.
    impl->joystickId = joystickId;
    impl->detect();
    return rs_ptr<PhysicalDevice>(new PhysicalDevice(impl));
}

void enumerateDevices()
{
    RInputManager* manager = RInputManager::instance();
    if (!manager)
        return;
    manager->addDevice(createDevice(kDeviceKeyboard));
    manager->addDevice(createDevice(kDeviceMouse));
    const uint32_t count = lockedJoystickCount();
    for (uint32_t id = 0; id < count; ++id)
        manager->addDevice(createDevice(kDeviceJoystick, static_cast<int32_t>(id)));
}

void rescanJoysticks()
{
    scanJoysticks();
    RInputManager* manager = RInputManager::instance();
    if (!manager)
        return;
    const auto joysticks = manager->devices(kDeviceJoystick);
    for (const rs_ptr<PhysicalDevice>& device : joysticks)
        device->impl()->detect();
    const uint32_t count = lockedJoystickCount();
    for (uint32_t id = 0; id < count; ++id) {
        // With devices for ids 0 and 1 and a count of 3, only id 2 gets a new device.
        const bool known = std::any_of(joysticks.begin(), joysticks.end(), [id](const rs_ptr<PhysicalDevice>& d) {
            return d->impl()->joystickId == static_cast<int32_t>(id);
        });
        if (!known)
            manager->addDevice(createDevice(kDeviceJoystick, static_cast<int32_t>(id)));
    }
}

} // namespace qx::input
