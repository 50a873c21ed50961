#include "tools/image/RtexWriter.h"

#include <stdexcept>

#include <zlib.h>

#include "engine/core/RByteWriter.h"

namespace qx::tools {

std::vector<uint8_t> RtexWriter::packRZ(const uint8_t* bytes, size_t size)
{
    uLongf bound = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> packed(bound);
    if (compress2(packed.data(), &bound, bytes, static_cast<uLong>(size), 6) != Z_OK)
        throw std::runtime_error("RZ: compression failed");
    packed.resize(bound);
    RByteWriter out;
    out.u8('R');
    out.u8('Z');
    out.u32be(static_cast<uint32_t>(size));
    out.bytes(packed.data(), packed.size());
    return out.buffer();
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
