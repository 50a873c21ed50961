#pragma once

#include <cstdint>

// The sixteen colours of the message codes 0-9 and A-F, red in the low byte
// as the text writer takes them.
namespace advcolours {

inline constexpr int32_t kDefault = 0;
inline constexpr int32_t kRead = 1;
inline constexpr int32_t kCount = 16;

uint32_t colour(int32_t index);
// The table index of a colour digit 0-9 or A-F, else -1.
int32_t indexOfDigit(char16_t digit);

}
