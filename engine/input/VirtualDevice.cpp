/*
 * Combines several physical devices into one set of virtual buttons and axes by asking the pairs
 * in the order they were added. Null devices and filters are kept out on entry, so the queries
 * check only for a missing impl.
 */
#include "engine/input/VirtualDevice.h"

namespace qx::input {

void VirtualDevice::addPair(rs_ptr<PhysicalDevice> device, rs_ptr<Filter> filter)
{
    if (device && filter)
        m_pairs.push_back({std::move(device), std::move(filter)});
}

void VirtualDevice::setPair(rs_ptr<PhysicalDevice> device, rs_ptr<Filter> filter)
{
    // Only the first pair with this device changes. A null filter leaves a known device's filter
    // as it is, and adds nothing for a new device.
    for (Pair& p : m_pairs) {
        if (p.device == device) {
            if (filter)
                p.filter = std::move(filter);
            return;
        }
    }
    addPair(std::move(device), std::move(filter));
}

bool VirtualDevice::isButtonDown(int32_t id) const
{
    for (const Pair& p : m_pairs) {
        const DeviceImpl* impl = p.device->impl();
        for (int32_t index : p.filter->buttonsFor(id)) {
            if (impl && impl->isValidDown(index))
                return true;
        }
    }
    return false;
}

float VirtualDevice::getAxis(int32_t id) const
{
    for (const Pair& p : m_pairs) {
        const DeviceImpl* impl = p.device->impl();
        for (int32_t index : p.filter->axesFor(id)) {
            float value = 0.0f;
            if (impl && impl->activeAxis(index, value))
                return value;
        }
    }
    return 0.0f;
}

} // namespace qx::input
