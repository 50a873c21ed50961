#pragma once

#include <array>
#include <cstdint>

// A camp's restore point: the restart record and the camp record share it.
struct LGameRecord {
    int32_t camp = 0; // non-zero: a restore fills every gauge
    int32_t field = 0;
    int32_t area = 0;
    int32_t facing = 0;
    int32_t item = 0;
    std::array<float, 5> gauges{};
    std::array<int32_t, 2> values{};
    float x = 0.0f;
    float y = 0.0f;
    uint8_t valid = 0; // restart record: a point exists; camp record: armed
};
