/*
 * Turns a colour digit into a table index and an index into a packed colour; an index out of range
 * gets the default colour, while a bad digit gives -1.
 */
#include "script/AdvMessageColors.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<uint32_t, advcolours::kCount> kColours = {
    0xFF181818, 0xFFFF00FF, 0xFF0000FF, 0xFFFF51AF, 0xFF000000, 0xFF24C01C, 0xFF5DCBEB, 0xFFFF4A52,
    0xFF1075FF, 0xFF606060, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
};

}

uint32_t advcolours::colour(int32_t index)
{
    return index >= 0 && index < kCount ? kColours[static_cast<size_t>(index)] : kColours[kDefault];
}

int32_t advcolours::indexOfDigit(char16_t digit)
{
    if (digit >= u'0' && digit <= u'9')
        return digit - u'0';
    // Upper case only: 'C' gives 12, while 'c' falls through to -1.
    if (digit >= u'A' && digit <= u'F')
        return digit - u'A' + 10;
    return -1;
}
