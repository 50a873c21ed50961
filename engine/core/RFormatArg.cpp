#include "engine/core/RFormatArg.h"

#include <cmath>
#include <limits>

namespace {

// Arguments narrower than int are promoted to int, as in a C call.
uint32_t promotedBits(uint32_t bits)
{
    return bits < 32 ? 32 : bits;
}

uint64_t widthMask(uint32_t bits)
{
    return bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
}

// Float to integer without undefined behaviour: out of range and NaN give
// the x86 "indefinite" value, as a hardware conversion would.
int64_t truncateReal(double v)
{
    if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

} // namespace

int64_t RFormatArg::asSigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        return m_int;
    case Kind::Unsigned: {
        if (m_bits != 32)
            return static_cast<int64_t>(m_uint);
        const uint64_t sign = uint64_t(1) << 31;
        return static_cast<int64_t>((m_uint ^ sign) - sign);
    }
    case Kind::Real:
        return truncateReal(m_real);
    case Kind::Pointer:
        return static_cast<int64_t>(reinterpret_cast<uintptr_t>(m_pointer));
    default:
        return 0;
    }
}

uint64_t RFormatArg::asUnsigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<uint64_t>(m_int) & widthMask(promotedBits(m_bits));
    case Kind::Unsigned:
        return m_uint;
    case Kind::Real:
        return static_cast<uint64_t>(truncateReal(m_real));
    case Kind::Pointer:
        return reinterpret_cast<uintptr_t>(m_pointer);
    default:
        return 0;
    }
}

double RFormatArg::asReal() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<double>(m_int);
    case Kind::Unsigned:
        return static_cast<double>(m_uint);
    case Kind::Real:
        return m_real;
    default:
        return 0.0;
    }
}
