#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/input/DeviceImpl.h"
#include "engine/input/SimpleFilter.h"

#include <array>
#include <string>

// One device's assignment of physical buttons to the logical buttons,
// written into that device's filter.
class RInputBinding {
public:
    static constexpr int32_t kEntries = 22;
    static constexpr int32_t kNoPlayer = 8;

    struct Assignment {
        // 0: none.
        int32_t index = 0;
        const char16_t* idName = u"";
        const char16_t* displayName = u"";
    };

    // The virtual id that each entry binds.
    static int32_t virtualIdOf(int32_t entry);
    // An entry for a physical index; empty when the index may not be bound.
    static Assignment assignmentFor(int32_t index);
    // The defaults of a device type.
    static std::array<Assignment, kEntries> defaultAssignments(int32_t type);

    // Rewrites the filter's buttons from the assignments and the device
    // type's fixed buttons.
    void apply();

    std::u16string name;
    std::array<Assignment, kEntries> assignments{};
    rs_ptr<qx::input::SimpleFilter> filter;
    rs_ptr<qx::input::PhysicalDevice> device;
    int32_t playerIndex = kNoPlayer;
    // The number in a game pad's name; 0 for other devices.
    int32_t padNumber = 0;
};
