/*
 * Lays out the header fields in order, pads up to the pixel offset and appends the pixels, either
 * as given or through packRZ, which throws when compression fails.
 */
#include "tools/image/RtexWriter.h"

#include <stdexcept>

#include "engine/core/RByteWriter.h"
#include "engine/data/RCompressUtil.h"

namespace qx::tools {

std::vector<uint8_t> RtexWriter::packRZ(const uint8_t* bytes, size_t size)
{
    const rs_ptr<RMemBlock> packed = RCompressUtil::compressRZ(size, bytes);
    if (!packed)
        throw std::runtime_error("RZ: compression failed");
    return std::vector<uint8_t>(packed->data(), packed->data() + packed->size());
}

std::vector<uint8_t> RtexWriter::write(const Options& o, const uint8_t* pixels, size_t size)
{
    RByteWriter out;
    out.bytes("RTEX", 4);
    out.u32(0);
    out.u16(o.width);
    out.u16(o.height);
    out.u16(o.textureWidth ? o.textureWidth : o.width);
    out.u16(o.textureHeight ? o.textureHeight : o.height);
    out.u32(o.dataOffset);
    out.u32(0);
    out.u32(o.format);
    out.i16(o.pitch);
    // The fields above take 30 bytes, so the default offset of 32 adds two zeros. The comparison
    // keeps the unsigned subtraction from wrapping when the offset is smaller.
    out.fill(0, o.dataOffset > out.size() ? o.dataOffset - out.size() : 0);
    if (o.packed) {
        const std::vector<uint8_t> rz = packRZ(pixels, size);
        out.bytes(rz.data(), rz.size());
    } else {
        out.bytes(pixels, size);
    }
    return out.buffer();
}

} // namespace qx::tools
