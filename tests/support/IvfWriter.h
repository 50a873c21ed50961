#pragma once

#include "tests/support/VpxEncoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx::test {

// An IVF file: the 32-byte header (fourcc such as "VP80", the frame rate at
// offset 16 and the time scale at offset 20) and each frame behind its
// 12-byte header, stamped 0, step, 2 step, ...
std::vector<uint8_t> writeIvf(const std::string& fourcc, uint16_t width, uint16_t height, uint32_t rate,
                              uint32_t scale, const std::vector<VpxFrame>& frames, uint64_t step = 1);

}
