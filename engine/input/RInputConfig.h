#pragma once

#include "engine/data/RJsonValue.h"
#include "engine/input/RInputBinding.h"

#include <string>
#include <vector>

// "joystick.ini": each player's joystick and the joystick buttons behind
// the default input's thirteen keys; and the binding list, one binding per
// input device.
class RInputConfig {
public:
    // Reads the file below the data root and applies it; a missing,
    // unreadable or malformed file answers false and changes nothing.
    static bool loadFile(const std::u16string& name);
    // False unless the root is an object.
    static bool parse(const RJsonValue& root);
    // The mask of one key string ("BUTTON_21": bit 21); 0 when it is not 9
    // characters ending in a number from 0 to 31.
    static uint32_t keyMaskOf(const RJsonValue& value);

    // Rescans the devices and rebuilds the binding list, keeping the
    // assignments of the bindings at the same places.
    static void buildBindings();
    static std::vector<RInputBinding>& bindings();
};
