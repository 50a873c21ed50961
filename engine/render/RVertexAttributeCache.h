#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/render/RVertexArray.h"

// The attribute locations that the last bindArrays enabled, by semantic, so
// that the draw can disable them afterwards; -1 for none. Main thread only.
class RVertexAttributeCache {
public:
    static RVertexAttributeCache& instance();

    void reset() { m_locations.fill(-1); }
    void set(int32_t semantic, int32_t location) { m_locations[static_cast<size_t>(semantic)] = location; }
    // glDisableVertexAttribArray for every location that is not negative.
    void disableAll() const;

private:
    RVertexAttributeCache() { reset(); }

    std::array<int32_t, RVertexArray::kSemanticCount> m_locations{};
};
