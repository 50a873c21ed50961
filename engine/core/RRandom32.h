#pragma once

#include <cstdint>

// A source of 32-bit random numbers with the float forms the engine draws
// from. Floats carry the top 20 bits of one draw.
class RRandom32 {
public:
    virtual ~RRandom32() = default;

    virtual uint32_t maxValue() const = 0;
    virtual uint32_t floatResolution() const = 0;
    virtual void seed(uint32_t value) = 0;
    // Generators with a wider state override this; the rest take the first word.
    virtual void seed4(uint32_t w, uint32_t x, uint32_t y, uint32_t z);
    // The state words, in the order seed4 takes them.
    virtual void getState(uint32_t state[4]) const = 0;
    virtual uint32_t next() = 0;

    virtual float nextFloat() = 0;           // [0, 1)
    virtual float nextFloatOpenLow() = 0;    // (0, 1]
    virtual float nextFloatClosed() = 0;     // [0, 1]
    virtual float nextFloatOpen() = 0;       // (0, 1)
};
