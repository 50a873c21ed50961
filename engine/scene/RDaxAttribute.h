#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The attribute descriptors of a bone-model sub-mesh: u16 code, u16
// encoding (bits 0-1 value type, bits 2 and up the file's component count
// minus 1). Alignment counts from the start of the vertex.
namespace RDaxAttribute {

inline constexpr uint16_t kPosition = 16;
inline constexpr uint16_t kNormal = 17;
inline constexpr uint16_t kTexCoord0 = 19;
inline constexpr uint16_t kColour = 22;
inline constexpr uint16_t kWeights = 23;
inline constexpr uint16_t kWeights2 = 24;
inline constexpr uint16_t kIndices = 25;
inline constexpr uint16_t kIndices2 = 26;

// Components a code fills; 0 for a code without a target.
inline uint32_t targetComponents(uint16_t code)
{
    switch (code) {
    case 16:
    case 17:
        return 3;
    case 19:
    case 20:
    case 21:
        return 2;
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        return 4;
    default:
        return 0;
    }
}

inline size_t componentBytes(uint16_t encoding)
{
    static constexpr size_t kBytes[4] = {1, 1, 2, 4};
    return kBytes[encoding & 3u];
}

inline uint32_t fileComponents(uint16_t encoding)
{
    return uint32_t(encoding >> 2) + 1;
}

// Components read from the file: a target's count at most (the rest of the
// file's components are not consumed), all of them for a code without one.
inline uint32_t consumedComponents(uint16_t code, uint16_t encoding)
{
    const uint32_t target = targetComponents(code);
    return target ? std::min(fileComponents(encoding), target) : fileComponents(encoding);
}

inline size_t align(size_t cursor, uint16_t encoding)
{
    const size_t bytes = componentBytes(encoding);
    return (cursor + bytes - 1) / bytes * bytes;
}

} // namespace RDaxAttribute
