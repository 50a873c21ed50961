#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qx::tools {

// One 48-byte bone source record of a skeleton (".skl") block.
struct DaxBoneSource {
    std::array<float, 3> head{};
    int16_t number = 0;
    int16_t parent = -1;
    std::array<float, 3> translation{};
    float length = 0.0f;
    std::array<float, 3> rotation{};
};

// One key; mode 0 Hermite, 1 linear, 2 step, 3 zero (from the previous key).
struct DaxKey {
    float value = 0.0f;
    uint16_t frame = 0;
    uint8_t mode = 1;
    float tangentA = 0.0f;
    float tangentB = 0.0f;
};

// Nine channels: translation x, y, z, rotation triple, scale x, y, z.
struct DaxTrack {
    uint16_t kind = 0;
    int16_t target = 0;
    std::array<std::vector<DaxKey>, 9> channels;
};

// A skeleton block: offset 4 to the records, the count, the records.
std::vector<uint8_t> writeSkeleton(const std::vector<DaxBoneSource>& bones);
// A motion: frames, tracks from byte 12, then every channel's keys.
std::vector<uint8_t> writeMotion(uint16_t firstFrame, uint16_t lastFrame, const std::vector<DaxTrack>& tracks);
// IEEE half precision of a normal value or zero, truncated.
uint16_t floatToHalf(float value);

} // namespace qx::tools
