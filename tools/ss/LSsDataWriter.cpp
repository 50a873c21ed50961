/*
 * Serialises a block of animations and keys into one byte buffer. Each table is first reserved as
 * zeros, and its offsets and counts are patched in once the data they describe has a position, so
 * a place must exist before it is patched. Offsets count from the start of the buffer. The keys
 * come last, built by a helper whose optional fields follow the same conditions as the flag word,
 * so the two must change together.
 */
#include "tools/ss/LSsDataWriter.h"

#include <stdexcept>

#include "engine/core/RByteWriter.h"

namespace qx::tools {

namespace {

constexpr size_t kKeyStride = 40;
constexpr size_t kRecordSize = 34;

// The fixed fields take 18 bytes and the optional values follow without gaps, in this order. With
// every value present the key takes 42 bytes, 2 more than the stride; without a colour it takes at
// most 38.
std::vector<uint8_t> keyBytes(const LSsDataWriter::Key& key)
{
    RByteWriter w;
    w.u32(LSsDataWriter::flags(key));
    w.u16(key.part);
    w.u16(key.sourceX);
    w.u16(key.sourceY);
    w.u16(key.width);
    w.u16(key.height);
    w.i16(key.x);
    w.i16(key.y);
    if (key.pivotX)
        w.u16(*key.pivotX);
    if (key.pivotY)
        w.u16(*key.pivotY);
    if (key.rotation)
        w.f32(*key.rotation);
    if (key.scaleX)
        w.f32(*key.scaleX);
    if (key.scaleY)
        w.f32(*key.scaleY);
    if (key.alpha)
        w.u16(*key.alpha);
    if (key.blendType || key.colour)
        w.u16(key.blendType.value_or(0));
    if (key.colour)
        w.u32(*key.colour);
    return w.buffer();
}

} // namespace

// A colour hides the blend type's own bit: with flip 1 and every value present the word is 0x43F1,
// and without the colour it is 0x83F1.
uint32_t LSsDataWriter::flags(const Key& key)
{
    uint32_t flags = key.flipBits & 0x3u;
    flags |= key.pivotX ? 0x10u : 0u;
    flags |= key.pivotY ? 0x20u : 0u;
    flags |= key.rotation ? 0x40u : 0u;
    flags |= key.scaleX ? 0x80u : 0u;
    flags |= key.scaleY ? 0x100u : 0u;
    flags |= key.alpha ? 0x200u : 0u;
    if (key.colour)
        flags |= 0x4000u;
    else if (key.blendType)
        flags |= 0x8000u;
    return flags;
}

std::vector<uint8_t> LSsDataWriter::write(const Block& block)
{
    RByteWriter w;
    w.fill(0, 16);
    const size_t listOffset = w.size();
    // One entry more than there are animations; the last stays zero.
    w.fill(0, 4 * (block.animes.size() + 1));
    std::vector<size_t> records;
    for (size_t a = 0; a < block.animes.size(); ++a) {
        // A record of 34 bytes ends off a 4-byte boundary: with two animations the records start
        // at 28 and 64.
        w.align(4);
        records.push_back(w.size());
        w.patchLE(listOffset + 4 * a, static_cast<uint32_t>(w.size()));
        w.fill(0, kRecordSize);
    }
    for (size_t a = 0; a < block.animes.size(); ++a) {
        const Anime& anime = block.animes[a];
        const size_t record = records[a];
        w.patchLE(record + 28, static_cast<uint16_t>(anime.parts.size()));
        w.patchLE(record + 30, static_cast<uint16_t>(anime.frames.size()));
        w.patchLE(record + 32, static_cast<uint16_t>(anime.rate));
        w.align(4);
        const size_t parts = w.size();
        w.patchLE(record + 16, static_cast<uint32_t>(parts));
        w.fill(0, 16 * anime.parts.size());
        for (size_t p = 0; p < anime.parts.size(); ++p) {
            const Part& part = anime.parts[p];
            w.patchLE(parts + 16 * p, static_cast<uint32_t>(w.size()));
            // The names follow the part table directly, each ended by a zero byte, which is why
            // the position is aligned again before the frames.
            w.bytes(part.name.data(), part.name.size());
            w.u8(0);
            w.patchLE(parts + 16 * p + 8, part.cell);
            w.patchLE(parts + 16 * p + 10, part.type);
            w.patchLE(parts + 16 * p + 12, part.blend);
        }
        w.align(4);
        const size_t frames = w.size();
        w.patchLE(record + 20, static_cast<uint32_t>(frames));
        w.fill(0, 12 * anime.frames.size());
        for (size_t f = 0; f < anime.frames.size(); ++f) {
            w.patchLE(frames + 12 * f, static_cast<uint32_t>(w.size()));
            w.patchLE(frames + 12 * f + 8, static_cast<uint16_t>(anime.frames[f].size()));
            for (uint16_t key : anime.frames[f])
                w.u16(key);
        }
    }
    w.align(4);
    const size_t keyTable = w.size();
    w.patchLE(8, static_cast<uint32_t>(keyTable));
    w.patchLE(12, static_cast<uint32_t>(listOffset));
    for (size_t k = 0; k < block.keys.size(); ++k) {
        const std::vector<uint8_t> bytes = keyBytes(block.keys[k]);
        // Only the last key may run past its 40 bytes.
        if (bytes.size() > kKeyStride && k + 1 < block.keys.size())
            throw std::length_error("an SS key of more than 40 bytes must be the last");
        w.bytes(bytes.data(), bytes.size());
        // The padding puts key k at keyTable + 40 * k, which the frames' indexes rely on.
        if (bytes.size() < kKeyStride)
            w.fill(0, kKeyStride - bytes.size());
    }
    return w.buffer();
}

} // namespace qx::tools
