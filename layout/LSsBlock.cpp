/*
 * Reads an SS animation block in place, without copying its tables. check() must succeed first: it
 * follows the header to a zero-terminated list of animation records and stores their table offsets
 * and counts. The other lookups work from those stored values, going from animation to frame, from
 * frame to key index and from key index to key. The bytes belong to the caller and must outlive
 * this object and the part names taken from it.
 */
#include "layout/LSsBlock.h"

#include <cstring>

namespace {

constexpr size_t kPartSize = 16;
constexpr size_t kFrameSize = 12;
constexpr size_t kKeyStride = 40;
// The fixed start of a key: 4 bytes of flags, then seven 16-bit fields up to the y position.
constexpr size_t kKeyHead = 18;

bool fits(size_t offset, size_t count, size_t size)
{
    // Subtracting after the first test avoids the overflow that offset + count could have. Offset
    // 90 with count 20 in size 100 fails, as 20 exceeds 10.
    return offset <= size && count <= size - offset;
}

} // namespace

uint16_t LSsBlock::u16At(size_t offset) const
{
    uint16_t v = 0;
    RByteReader(m_bytes, m_size).peekLE(offset, v);
    return v;
}

uint32_t LSsBlock::u32At(size_t offset) const
{
    uint32_t v = 0;
    RByteReader(m_bytes, m_size).peekLE(offset, v);
    return v;
}

bool LSsBlock::check()
{
    m_animes.clear();
    RByteReader r(m_bytes, m_size);
    uint32_t list = 0;
    // Offset 8 holds the key table's offset and offset 12 that of the record list.
    if (!r.seek(8) || !r.u32(m_keyTable) || !r.u32(list) || m_keyTable > m_size || !r.seek(list))
        return false;
    for (;;) {
        uint32_t record = 0;
        if (!r.u32(record))
            return false;
        if (record == 0)
            return true;
        // The cap keeps animeCount() from going negative when it narrows the size to int16_t.
        if (m_animes.size() == 0x7FFF || !checkAnime(record))
            return false;
    }
}

bool LSsBlock::checkAnime(uint32_t record)
{
    RByteReader r(m_bytes, m_size);
    Anime anime;
    uint16_t rate = 0;
    // Part and frame table offsets sit at 16 and 20, and the counts and rate start at 28, after 4
    // skipped bytes.
    if (!r.seek(record + size_t{16}) || !r.u32(anime.parts) || !r.u32(anime.frames) || !r.skip(4) ||
        !r.u16(anime.partCount) || !r.u16(anime.frameCount) || !r.u16(rate))
        return false;
    anime.rate = static_cast<int16_t>(rate);
    if (!fits(anime.parts, kPartSize * anime.partCount, m_size) ||
        !fits(anime.frames, kFrameSize * anime.frameCount, m_size))
        return false;
    for (uint16_t p = 0; p < anime.partCount; ++p) {
        const uint32_t name = u32At(anime.parts + kPartSize * p);
        if (name >= m_size)
            return false;
        // part() builds a string_view from a bare pointer, so the terminating zero must be found
        // inside the block here.
        const void* end = std::memchr(m_bytes + name, 0, m_size - name);
        if (!end)
            return false;
    }
    for (uint16_t f = 0; f < anime.frameCount; ++f) {
        const size_t frame = anime.frames + kFrameSize * f;
        // The key count is read as signed, so a stored 0xFFFF is -1 and rejects the block.
        const int16_t keys = static_cast<int16_t>(u16At(frame + 8));
        if (keys < 0 || !fits(u32At(frame), 2 * static_cast<size_t>(keys), m_size))
            return false;
    }
    m_animes.push_back(anime);
    return true;
}

uint16_t LSsBlock::partCount(int32_t anime) const
{
    // An index out of range yields 0, which part() relies on to return an empty Part before
    // touching m_animes.
    return anime >= 0 && anime < animeCount() ? m_animes[anime].partCount : 0;
}

uint16_t LSsBlock::frameCount(int32_t anime) const
{
    return anime >= 0 && anime < animeCount() ? m_animes[anime].frameCount : 0;
}

int16_t LSsBlock::frameRate(int32_t anime) const
{
    return anime >= 0 && anime < animeCount() ? m_animes[anime].rate : 0;
}

LSsBlock::Part LSsBlock::part(int32_t anime, uint16_t index) const
{
    if (index >= partCount(anime))
        return {};
    const size_t at = m_animes[anime].parts + kPartSize * index;
    const char* name = reinterpret_cast<const char*>(m_bytes + u32At(at));
    return {std::string_view(name), u16At(at + 8), u16At(at + 10), u16At(at + 12)};
}

uint16_t LSsBlock::keyCount(int32_t anime, uint16_t frame) const
{
    if (frame >= frameCount(anime))
        return 0;
    return u16At(m_animes[anime].frames + kFrameSize * frame + 8);
}

// Does no range check of its own: the animation and frame must exist and slot must be below
// keyCount().
uint16_t LSsBlock::keyIndex(int32_t anime, uint16_t frame, uint16_t slot) const
{
    return u16At(u32At(m_animes[anime].frames + kFrameSize * frame) + size_t{2} * slot);
}

bool LSsBlock::isEmptyKey(uint16_t index) const
{
    const size_t at = m_keyTable + kKeyStride * index;
    // Width is at 10 and height at 12; both must be 0. A key whose head does not fit is not called
    // empty, leaving readKey() to judge it.
    return fits(at, kKeyHead, m_size) && u16At(at + 10) == 0 && u16At(at + 12) == 0;
}

// Optional fields are packed after the head in the order tested here, so the reads cannot be
// reordered. With flags 0x210 the x pivot is at 18 and alpha follows at 20.
bool LSsBlock::readKey(uint16_t index, Key& out) const
{
    RByteReader r(m_bytes, m_size);
    if (!r.seek(m_keyTable + kKeyStride * index))
        return false;
    bool ok = r.u32(out.flags) && r.u16(out.part) && r.u16(out.sourceX) && r.u16(out.sourceY) &&
              r.u16(out.width) && r.u16(out.height) && r.i16(out.x) && r.i16(out.y);
    uint16_t pivot = 0;
    // The centre is the default pivot, so a key that stores one axis still has a value for the
    // other.
    out.pivotX = out.width / 2.0f;
    out.pivotY = out.height / 2.0f;
    if (ok && (out.flags & 0x10u)) {
        ok = r.u16(pivot);
        out.pivotX = pivot;
    }
    if (ok && (out.flags & 0x20u)) {
        ok = r.u16(pivot);
        out.pivotY = pivot;
    }
    // The caller may reuse one Key for several reads, so values left by the previous key are reset
    // before the optional fields.
    out.rotation = 0.0f;
    out.scaleX = out.scaleY = 1.0f;
    out.alpha = 255;
    out.hasColour = false;
    if (ok && (out.flags & 0x40u))
        ok = r.f32(out.rotation);
    if (ok && (out.flags & 0x80u))
        ok = r.f32(out.scaleX);
    if (ok && (out.flags & 0x100u))
        ok = r.f32(out.scaleY);
    if (ok && (out.flags & 0x200u))
        ok = r.u16(out.alpha);
    // The mask includes 0x4000, so a key with a colour has its blend type read first.
    if (ok && (out.flags & 0x7C000u))
        ok = r.u16(out.blendType);
    if (ok && (out.flags & 0x4000u)) {
        ok = r.u32(out.colour);
        out.hasColour = true;
    }
    return ok;
}
