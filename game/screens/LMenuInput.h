#pragma once

#include <cstdint>

// The buttons and sound effects of the menus over play.
namespace menuinput {

inline constexpr uint32_t kUp = 0x2000;
inline constexpr uint32_t kDown = 0x4000;
inline constexpr uint32_t kDecide = 0x1;
inline constexpr uint32_t kCancel = 0x80000000u;
inline constexpr int32_t kSeEnter = 1;
inline constexpr int32_t kSeCancel = 2;
inline constexpr int32_t kSeChime = 4;
inline constexpr int32_t kSeSelectNew = 135;

}
