#include "engine/core/RRandomXor32.h"

void RRandomXor32::seed(uint32_t value) {
    m_w = value;
    m_x = 123456789u;
    m_y = 362436069u;
    m_z = 521288629u;
}

void RRandomXor32::seed4(uint32_t w, uint32_t x, uint32_t y, uint32_t z) {
    if ((w | x | y | z) == 0) {
        w = 88675123u;
        x = 123456789u;
        y = 362436069u;
        z = 521288629u;
    }
    m_w = w;
    m_x = x;
    m_y = y;
    m_z = z;
}

void RRandomXor32::getState(uint32_t state[4]) const {
    state[0] = m_w;
    state[1] = m_x;
    state[2] = m_y;
    state[3] = m_z;
}

uint32_t RRandomXor32::next() {
    const uint32_t t = m_x ^ (m_x << 11);
    m_x = m_y;
    m_y = m_z;
    m_z = m_w;
    m_w = m_w ^ (m_w >> 19) ^ t ^ (t >> 8);
    return m_w;
}

float RRandomXor32::nextFloat() { return static_cast<float>(next() >> 12) * (1.0f / 1048576.0f); }

float RRandomXor32::nextFloatOpenLow() { return 1.0f - nextFloat(); }

float RRandomXor32::nextFloatClosed() {
    return static_cast<float>(next() >> 12) * static_cast<float>(1.0 / 1048575.0);
}

float RRandomXor32::nextFloatOpen() {
    return static_cast<float>((next() >> 12) + 1u) * static_cast<float>(1.0 / 1048577.0);
}
