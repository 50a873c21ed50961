#pragma once

#include <array>
#include <cstdint>

// The quest ids of the quest list in list order; each id + 40 is the
// system save data's flag of that quest's time attack.
inline constexpr std::array<int32_t, 78> kTovQuestIds = {
    142, 143, 144, 192, 145, 198, 146, 147, 149, 150, 190, 151, 152, 153, 154, 155,
    232, 238, 156, 157, 239, 158, 159, 160, 161, 233, 162, 240, 163, 164, 165, 167,
    168, 169, 235, 242, 170, 236, 171, 172, 173, 174, 237, 241, 175, 197, 176, 177,
    178, 179, 180, 181, 182, 183, 234, 184, 185, 186, 187, 188, 191, 189, 267, 268,
    282, 274, 269, 279, 281, 275, 270, 283, 276, 271, 277, 272, 273, 278,
};
