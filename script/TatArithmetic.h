#pragma once
#include <cstdint>

#include "script/TatValue.h"

// Arithmetic on tagged values (opcodes 23 to 27). A fixed-point operand
// makes the operation fixed point; otherwise it works on integers, and
// non-numbers count as 0. Everything wraps in 32 bits; nothing traps.
class TatArithmetic {
public:
    enum Op { kAdd, kSubtract, kMultiply, kDivide, kRemainder };

    static TatValue apply(Op op, TatValue a, TatValue b);

    // Truncating division and remainder; a divisor of 0 gives 0, and
    // INT_MIN / -1 gives INT_MIN with remainder 0.
    static int32_t divide(int32_t a, int32_t b);
    static int32_t remainder(int32_t a, int32_t b);
};
