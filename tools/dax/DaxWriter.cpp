/*
 * Serialises skeletons and motions into the byte layout that the bone-model code reads. Both
 * writers append fields strictly in file order, so the order of the calls is the format. A motion
 * is written in two passes over the same tracks: the first writes the track table with key offsets
 * worked out in advance, the second the keys, packed through floatToHalf.
 */
#include "tools/dax/DaxWriter.h"

#include "engine/core/RByteWriter.h"

#include <cstring>

namespace qx::tools {

uint16_t floatToHalf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
    const uint32_t magnitude = bits & 0x7FFFFFFFu;
    // Below 2^-14, the smallest normal half, only the sign is kept.
    if (magnitude < 0x38800000u)
        return sign;
    // Moves the exponent bias from 127 to 15 and drops 13 mantissa bits: 1.0f is 0x3F800000, less
    // 0x38000000 is 0x07800000, shifted 0x3C00.
    return static_cast<uint16_t>(sign | (((magnitude - 0x38000000u) >> 13) & 0x7FFFu));
}

std::vector<uint8_t> writeSkeleton(const std::vector<DaxBoneSource>& bones)
{
    RByteWriter out;
    out.u16(4);
    out.u16(static_cast<uint16_t>(bones.size()));
    for (const DaxBoneSource& b : bones) {
        for (float f : b.head)
            out.f32(f);
        out.u16(static_cast<uint16_t>(b.number));
        out.u16(static_cast<uint16_t>(b.parent));
        for (float f : b.translation)
            out.f32(f);
        out.f32(b.length);
        for (float f : b.rotation)
            out.f32(f);
        out.u32(0);
    }
    return out.buffer();
}

std::vector<uint8_t> writeMotion(uint16_t firstFrame, uint16_t lastFrame, const std::vector<DaxTrack>& tracks)
{
    RByteWriter out;
    out.u16(firstFrame);
    out.u16(lastFrame);
    out.u32(0);
    out.u16(static_cast<uint16_t>(tracks.size()));
    out.u16(0);
    // Header plus 76 bytes a track: kind and target, then nine channels of 8 bytes. Two tracks put
    // the first key at 164.
    uint32_t keyOffset = static_cast<uint32_t>(12 + tracks.size() * 76);
    for (const DaxTrack& t : tracks) {
        out.u16(t.kind);
        out.u16(static_cast<uint16_t>(t.target));
        for (const std::vector<DaxKey>& keys : t.channels) {
            out.u32(keys.empty() ? 0 : keyOffset);
            out.u16(static_cast<uint16_t>(keys.size()));
            out.u16(0);
            keyOffset += static_cast<uint32_t>(keys.size() * 8);
        }
    }
    // Must visit tracks and channels in the same order as the table pass, or the offsets point at
    // other channels' keys.
    for (const DaxTrack& t : tracks) {
        for (const std::vector<DaxKey>& keys : t.channels) {
            for (const DaxKey& k : keys) {
                out.u16(floatToHalf(k.value));
                out.u16(floatToHalf(k.tangentA));
                out.u16(floatToHalf(k.tangentB));
                // Frame in the low 14 bits, mode in the top two: frame 10 with mode 3 gives
                // 0xC00A.
                out.u16(static_cast<uint16_t>((k.frame & 0x3FFF) | ((k.mode & 3) << 14)));
            }
        }
    }
    return out.buffer();
}

} // namespace qx::tools
