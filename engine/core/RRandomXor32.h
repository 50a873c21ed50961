#pragma once

#include "engine/core/RRandom32.h"

// Marsaglia's xorshift128.
class RRandomXor32 final : public RRandom32 {
public:
    constexpr RRandomXor32() = default;

    uint32_t maxValue() const override { return 0xFFFFFFFFu; }
    uint32_t floatResolution() const override { return 0xFFFFFu; }
    void seed(uint32_t value) override;
    // Four zero words would stay zero forever; they select Marsaglia's
    // published state instead.
    void seed4(uint32_t w, uint32_t x, uint32_t y, uint32_t z) override;
    void getState(uint32_t state[4]) const override;
    uint32_t next() override;

    float nextFloat() override;
    float nextFloatOpenLow() override;
    float nextFloatClosed() override;
    float nextFloatOpen() override;

private:
    uint32_t m_w = 0;
    uint32_t m_x = 123456789u;
    uint32_t m_y = 362436069u;
    uint32_t m_z = 521288629u;
};
