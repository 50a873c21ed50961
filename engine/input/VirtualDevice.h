#pragma once

#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "engine/input/DeviceImpl.h"
#include "engine/input/Filter.h"

#include <vector>

namespace qx::input {

// A player's view of its devices: each (device, filter) pair answers the
// virtual ids through its filter, the first pair that answers wins.
class VirtualDevice : public RObject {
public:
    void addPair(rs_ptr<PhysicalDevice> device, rs_ptr<Filter> filter);
    // Gives the device this filter: replaces its pair, or appends one.
    void setPair(rs_ptr<PhysicalDevice> device, rs_ptr<Filter> filter);
    bool isButtonDown(int32_t id) const;
    float getAxis(int32_t id) const;
    size_t pairCount() const { return m_pairs.size(); }

private:
    struct Pair {
        rs_ptr<PhysicalDevice> device;
        rs_ptr<Filter> filter;
    };
    std::vector<Pair> m_pairs;
};

} // namespace qx::input
