#pragma once

#include <cstdint>
#include <span>

namespace qx::input {

// A physical button that the button settings may bind, with its id name
// and the name shown for it.
struct AssignableKey {
    int32_t index;
    const char16_t* idName;
    const char16_t* displayName;
};

std::span<const AssignableKey> assignableKeys();
// The entry of a physical index; null when it may not be bound.
const AssignableKey* findAssignableKey(int32_t index);

} // namespace qx::input
