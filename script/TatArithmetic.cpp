/*
 * Computes the five script operations on tagged values. The tags of both operands choose between
 * fixed-point and integer work, and the results are cut to 32 bits through unsigned or 64-bit
 * steps, because signed overflow is undefined in C++. divide and remainder take out the divisors
 * that C++ leaves undefined.
 */
#include "script/TatArithmetic.h"

#include <limits>

using namespace tatvalue;

namespace {

int32_t wrap(uint32_t u)
{
    return static_cast<int32_t>(u);
}

int32_t integerOf(TatValue v)
{
    return tag(v) == kTagInt ? payload(v) : 0;
}

int32_t unitsOf(TatValue v)
{
    if (tag(v) == kTagFixed)
        return payload(v);
    if (tag(v) == kTagInt)
        return wrap(static_cast<uint32_t>(payload(v)) * uint32_t(kFixedOneUnits));
    return 0;
}

} // namespace

int32_t TatArithmetic::divide(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    // INT_MIN / -1 overflows, so the negation is done unsigned, where INT_MIN comes out as itself.
    if (b == -1)
        return wrap(0u - static_cast<uint32_t>(a));
    return a / b;
}

int32_t TatArithmetic::remainder(int32_t a, int32_t b)
{
    if (b == 0 || b == -1)
        return 0;
    return a % b;
}

TatValue TatArithmetic::apply(Op op, TatValue a, TatValue b)
{
    if (tag(a) == kTagFixed || tag(b) == kTagFixed) {
        const int32_t x = unitsOf(a);
        const int32_t y = unitsOf(b);
        switch (op) {
        case kAdd:
            return makeFixed(wrap(uint32_t(x) + uint32_t(y)));
        case kSubtract:
            return makeFixed(wrap(uint32_t(x) - uint32_t(y)));
        // With 4096 units to one, 1.5 * 2 is 6144 * 8192 = 50331648, and the shift gives 12288,
        // which is 3.
        case kMultiply:
            // Bits 12..43 of the 64-bit product.
            return makeFixed(wrap(static_cast<uint32_t>(static_cast<uint64_t>(int64_t(x) * y) >> 12)));
        case kDivide:
            return y == 0 ? kFixedZero
                          : makeFixed(wrap(static_cast<uint32_t>(int64_t(x) * kFixedOneUnits / y)));
        case kRemainder:
            // Both operands are in the same units, so no scaling is needed: 22528 % 8192 = 6144,
            // or 5.5 % 2 = 1.5.
            return makeFixed(remainder(x, y));
        }
    }
    const int32_t x = integerOf(a);
    const int32_t y = integerOf(b);
    switch (op) {
    case kAdd:
        return makeInt(wrap(uint32_t(x) + uint32_t(y)));
    case kSubtract:
        return makeInt(wrap(uint32_t(x) - uint32_t(y)));
    case kMultiply:
        return makeInt(wrap(uint32_t(x) * uint32_t(y)));
    case kDivide:
        return makeInt(divide(x, y));
    case kRemainder:
        return makeInt(remainder(x, y));
    }
    // Reached only with an op outside the enum.
    return kNull;
}
