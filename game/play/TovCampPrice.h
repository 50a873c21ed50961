#pragma once

#include <cstdint>

namespace GamePlay {

// What saving at a camp costs, by camp index; 0 outside the 32 camps.
int32_t campPrice(int32_t camp);

}
