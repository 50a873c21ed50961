/*
 * Translates a device's button assignments into entries of its filter. An assignment's place in
 * the array selects the virtual id through kVirtualIds, and its index names the physical button.
 * apply() empties the filter, writes the assigned entries and then adds fixed buttons according to
 * the device type.
 */
#include "engine/input/RInputBinding.h"

#include "engine/input/AssignableKeyTable.h"

using namespace qx::input;

namespace {

constexpr int32_t kVirtualIds[RInputBinding::kEntries] = {
    54, 55, 56, 57, 20, 21, 22, 23, 24, 25, 62, 63, 27, 26, 28, 29, 5, 6, 58, 59, 60, 61,
};

constexpr int32_t kAcceptEntry = 16;
constexpr int32_t kCancelEntry = 17;

// Z, X, A, S, D, F, C, V, Space, Shift, R, P for entries 4 to 15, then A
// and S for accept and cancel.
constexpr int32_t kKeyboardDefaults[RInputBinding::kEntries] = {
    0, 0, 0, 0, 112, 110, 87, 105, 90, 92, 89, 108, 19, 1, 104, 102, 87, 105, 0, 0, 0, 0,
};

}

int32_t RInputBinding::virtualIdOf(int32_t entry)
{
    return entry >= 0 && entry < kEntries ? kVirtualIds[entry] : -1;
}

RInputBinding::Assignment RInputBinding::assignmentFor(int32_t index)
{
    const AssignableKey* key = findAssignableKey(index);
    if (!key)
        return {};
    return {key->index, key->idName, key->displayName};
}

// Types other than the keyboard start with empty assignments, which leaves a joystick to the fixed
// buttons of apply(). On the keyboard, index 87 stands in entries 6 and 16, so one key drives the
// virtual ids 22 and 5.
std::array<RInputBinding::Assignment, RInputBinding::kEntries> RInputBinding::defaultAssignments(int32_t type)
{
    std::array<Assignment, kEntries> a{};
    if (type == kDeviceKeyboard) {
        for (int32_t e = 0; e < kEntries; ++e)
            a[e] = assignmentFor(kKeyboardDefaults[e]);
    }
    return a;
}

void RInputBinding::apply()
{
    if (!filter)
        return;
    filter->clearButtons();
    for (int32_t e = 0; e < kEntries; ++e) {
        const int32_t index = assignments[e].index;
        if (index == 0)
            continue;
        if (e == 0)
            filter->setButton(kVirtualIds[e], index);
        else
            filter->addButton(kVirtualIds[e], index);
    }
    // Without a device or its impl the type is none, and the filter holds the assigned buttons
    // alone.
    const int32_t type = device && device->impl() ? device->impl()->type : kDeviceNone;
    if (type == kDeviceKeyboard) {
        for (int32_t d = 0; d < 4; ++d)
            filter->addButton(1 + d, 14 + d);
        filter->addButton(5, 18);
        filter->addButton(6, 20);
    } else if (type == kDeviceJoystick) {
        for (int32_t d = 0; d < 4; ++d) {
            filter->addButton(1 + d, kHatFirst + d);
            filter->addButton(1 + d, kAxisDirectionFirst + d);
        }
        // The first joystick button serves as accept only while entry 16 is unassigned, so an own
        // choice replaces it; cancel does the same with the second button.
        if (assignments[kAcceptEntry].index == 0)
            filter->addButton(5, kJoyButtonFirst);
        if (assignments[kCancelEntry].index == 0)
            filter->addButton(6, kJoyButtonFirst + 1);
        for (int32_t d = 0; d < 4; ++d) {
            filter->addButton(50 + d, kHatFirst + d);
            filter->addButton(54 + d, kAxisDirectionFirst + d);
        }
    }
}
