/*
 * Lays out an IVF stream in memory in one forward pass; nothing is patched afterwards, because the
 * frame count is taken from the vector before the first frame is written.
 */
#include "tests/support/IvfWriter.h"

#include "engine/core/RByteWriter.h"

#include <utility>

namespace qx::test {

std::vector<uint8_t> writeIvf(const std::string& fourcc, uint16_t width, uint16_t height, uint32_t rate,
                              uint32_t scale, const std::vector<VpxFrame>& frames, uint64_t step)
{
    RByteWriter out;
    out.bytes("DKIF", 4);
    out.u16(0);
    out.u16(32);
    // A short fourcc is filled up with zero bytes and a long one cut at four, so the header stays
    // 32 bytes.
    for (size_t i = 0; i < 4; ++i)
        out.u8(i < fourcc.size() ? static_cast<uint8_t>(fourcc[i]) : 0);
    out.u16(width);
    out.u16(height);
    out.u32(rate);
    out.u32(scale);
    out.u32(static_cast<uint32_t>(frames.size()));
    out.u32(0);
    for (size_t n = 0; n < frames.size(); ++n) {
        out.u32(static_cast<uint32_t>(frames[n].bytes.size()));
        out.u64(n * step);
        out.bytes(frames[n].bytes.data(), frames[n].bytes.size());
    }
    return std::move(out.buffer());
}

}
