#include "tests/support/IvfWriter.h"

namespace qx::test {

namespace {

void putLe(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}

std::vector<uint8_t> writeIvf(const std::string& fourcc, uint16_t width, uint16_t height, uint32_t rate,
                              uint32_t scale, const std::vector<VpxFrame>& frames)
{
    std::vector<uint8_t> out{'D', 'K', 'I', 'F'};
    putLe(out, 0, 2);
    putLe(out, 32, 2);
    for (size_t i = 0; i < 4; ++i)
        out.push_back(i < fourcc.size() ? static_cast<uint8_t>(fourcc[i]) : 0);
    putLe(out, width, 2);
    putLe(out, height, 2);
    putLe(out, rate, 4);
    putLe(out, scale, 4);
    putLe(out, frames.size(), 4);
    putLe(out, 0, 4);
    for (size_t n = 0; n < frames.size(); ++n) {
        putLe(out, frames[n].bytes.size(), 4);
        putLe(out, n, 8);
        out.insert(out.end(), frames[n].bytes.begin(), frames[n].bytes.end());
    }
    return out;
}

}
