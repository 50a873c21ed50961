#include "tools/dax/DaxWriter.h"

#include <cstring>

namespace qx::tools {

namespace {

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}

void putFloat(std::vector<uint8_t>& out, float f)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    put32(out, bits);
}

} // namespace

uint16_t floatToHalf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
    const uint32_t magnitude = bits & 0x7FFFFFFFu;
    if (magnitude < 0x38800000u)
        return sign;
    return static_cast<uint16_t>(sign | (((magnitude - 0x38000000u) >> 13) & 0x7FFFu));
}

std::vector<uint8_t> writeSkeleton(const std::vector<DaxBoneSource>& bones)
{
    std::vector<uint8_t> out;
    put16(out, 4);
    put16(out, static_cast<uint16_t>(bones.size()));
    for (const DaxBoneSource& b : bones) {
        for (float f : b.head)
            putFloat(out, f);
        put16(out, static_cast<uint16_t>(b.number));
        put16(out, static_cast<uint16_t>(b.parent));
        for (float f : b.translation)
            putFloat(out, f);
        putFloat(out, b.length);
        for (float f : b.rotation)
            putFloat(out, f);
        put32(out, 0);
    }
    return out;
}

std::vector<uint8_t> writeMotion(uint16_t firstFrame, uint16_t lastFrame, const std::vector<DaxTrack>& tracks)
{
    std::vector<uint8_t> out;
    put16(out, firstFrame);
    put16(out, lastFrame);
    put32(out, 0);
    put16(out, static_cast<uint16_t>(tracks.size()));
    put16(out, 0);
    uint32_t keyOffset = static_cast<uint32_t>(12 + tracks.size() * 76);
    for (const DaxTrack& t : tracks) {
        put16(out, t.kind);
        put16(out, static_cast<uint16_t>(t.target));
        for (const std::vector<DaxKey>& keys : t.channels) {
            put32(out, keys.empty() ? 0 : keyOffset);
            put16(out, static_cast<uint16_t>(keys.size()));
            put16(out, 0);
            keyOffset += static_cast<uint32_t>(keys.size() * 8);
        }
    }
    for (const DaxTrack& t : tracks) {
        for (const std::vector<DaxKey>& keys : t.channels) {
            for (const DaxKey& k : keys) {
                put16(out, floatToHalf(k.value));
                put16(out, floatToHalf(k.tangentA));
                put16(out, floatToHalf(k.tangentB));
                put16(out, static_cast<uint16_t>((k.frame & 0x3FFF) | ((k.mode & 3) << 14)));
            }
        }
    }
    return out;
}

} // namespace qx::tools
