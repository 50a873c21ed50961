#pragma once

#include "engine/core/RObject.h"

#include <cstdint>
#include <span>

namespace qx::input {

// Maps a virtual button or axis id to the physical indices behind it.
class Filter : public RObject {
public:
    virtual std::span<const int32_t> axesFor(int32_t id) const = 0;
    virtual std::span<const int32_t> buttonsFor(int32_t id) const = 0;
};

} // namespace qx::input
