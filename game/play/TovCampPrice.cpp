/*
 * A bounds-checked table lookup: camp 11 costs 3000, while -1 and 32 fail the range test before
 * the array is touched.
 */
#include "game/play/TovCampPrice.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<int32_t, 32> kPrices{
    0,   500, 500, 500, 500, 500, 1500, 1500, 500, 500, 500, 3000, 3000, 3000, 500, 500,
    5000, 5000, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
};

}

namespace GamePlay {

int32_t campPrice(int32_t camp)
{
    return camp >= 0 && camp < static_cast<int32_t>(kPrices.size()) ? kPrices[static_cast<std::size_t>(camp)] : 0;
}

}
