/*
 * Writes binary rson from the leaves up into one growing buffer. Each value method appends its
 * bytes and returns the position where they start; arrays and tables then store the distance back
 * to their children, so children must be written first. Position 0 lies in the reserved header and
 * can stand for a missing child. The minClass and width arguments ask for wider encodings than a
 * value needs, and fittedWidth notes a request it had to widen. finish fills in the header last.
 */
#include "tools/rson/RRsonBuilder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/data/RCrc16.h"
#include "engine/data/RRson.h"

namespace {


// Picks the narrowest header for a count: none for 0, then 11, 19 or 32 bits. 2047 is still class
// 1, 2048 is class 2.
int countClass(uint32_t count)
{
    if (count == 0)
        return 0;
    if (count < (1u << 11))
        return 1;
    if (count < (1u << 19))
        return 2;
    return 3;
}

int smallIntIndex(int32_t v)
{
    const int32_t* it = std::find(std::begin(RRson::kSmallInts), std::end(RRson::kSmallInts), v);
    return it == std::end(RRson::kSmallInts) ? -1 : static_cast<int>(it - std::begin(RRson::kSmallInts));
}

int intClass(int32_t v)
{
    if (smallIntIndex(v) >= 0)
        return 0;
    if (v >= -1024 && v <= 1023)
        return 1;
    if (v >= -262144 && v <= 262143)
        return 2;
    return 3;
}

// Comparing bits and not values keeps -0.0 apart from 0.0, and lets a NaN match only its own bit
// pattern.
int smallRealIndex(float v)
{
    for (int i = 0; i < 8; ++i) {
        if (std::memcmp(&RRson::kSmallReals[i], &v, sizeof v) == 0)
            return i;
    }
    return -1;
}

// The width of an offset field: the smallest allowed one that is at least
// the requested width (0: none asked) and holds max.
int widthFor(uint32_t max, int requested, bool allow24)
{
    // A request of 0 passes each test, so the offset alone decides. An offset of 70000 gives 3
    // where 24 bits are allowed and 4 where they are not.
    if (requested <= 2 && max <= 0xFFFF)
        return 2;
    if (allow24 && requested <= 3 && max <= 0xFFFFFF)
        return 3;
    return 4;
}

} // namespace

// With a request of 0 no note is made, as there is nothing to compare the chosen width with.
int RRsonBuilder::fittedWidth(const char* field, uint32_t max, int requested, bool allow24)
{
    const int width = widthFor(max, requested, allow24);
    if (requested && width != requested)
        m_notes.push_back(std::string(field) + " offset width " + std::to_string(requested) + " widened to " +
                          std::to_string(width) + ": offset " + std::to_string(max) + " does not fit");
    return width;
}

RRsonBuilder::RRsonBuilder(RTextEncoding encoding) : m_encoding(encoding)
{
    // Reserves the header, so the first value starts behind it and no value can have position 0.
    m_out.buffer().resize(RRson::kHeaderSize);
}

// The top three bits of a short count share the kind byte, and the rest follows high byte first:
// 300 with kind 0x80 gives 0x89 0x2C. minClass can only widen the header, so class 0 is reached
// just for a count of 0 and needs no count bytes.
void RRsonBuilder::countHeader(uint8_t kind, uint32_t count, int minClass)
{
    const int cls = std::max(countClass(count), minClass);
    switch (cls) {
    case 0:
        m_out.u8(kind);
        break;
    case 1:
        m_out.u8(static_cast<uint8_t>(kind | 0x08 | ((count >> 8) & 7)));
        m_out.u8(static_cast<uint8_t>(count));
        break;
    case 2:
        m_out.u8(static_cast<uint8_t>(kind | 0x10 | ((count >> 16) & 7)));
        m_out.u8(static_cast<uint8_t>(count >> 8));
        m_out.u8(static_cast<uint8_t>(count));
        break;
    default:
        m_out.u8(static_cast<uint8_t>(kind | 0x18));
        m_out.u32be(count);
        break;
    }
}

// Appends the bytes unexamined, yet returns their position like the other methods, so they can
// serve as a child or a root.
uint32_t RRsonBuilder::raw(std::span<const uint8_t> bytes)
{
    const uint32_t pos = position();
    m_out.bytes(bytes.data(), bytes.size());
    return pos;
}

uint32_t RRsonBuilder::null()
{
    const uint32_t pos = position();
    m_out.u8(0x00);
    return pos;
}

uint32_t RRsonBuilder::boolean(bool value)
{
    const uint32_t pos = position();
    m_out.u8(value ? 0x21 : 0x20);
    return pos;
}

uint32_t RRsonBuilder::integer(int32_t value, int minClass)
{
    const uint32_t pos = position();
    int cls = std::max(intClass(value), minClass);
    // A number from the small table has class 0 whatever its size, so raising it to minClass could
    // choose a form too narrow for it. These two steps move it up until it fits.
    if (cls == 1 && (value < -1024 || value > 1023))
        cls = 2;
    if (cls == 2 && (value < -262144 || value > 262143))
        cls = 3;
    // The shifts work on the two's complement bits, and the narrow forms keep only the low 11 or
    // 19 of them. In class 1, -1000 becomes 0x4C 0x18.
    const uint32_t bits = static_cast<uint32_t>(value);
    switch (cls) {
    case 0:
        m_out.u8(static_cast<uint8_t>(0x40 | smallIntIndex(value)));
        break;
    case 1:
        m_out.u8(static_cast<uint8_t>(0x48 | ((bits >> 8) & 7)));
        m_out.u8(static_cast<uint8_t>(bits));
        break;
    case 2:
        m_out.u8(static_cast<uint8_t>(0x50 | ((bits >> 16) & 7)));
        m_out.u8(static_cast<uint8_t>(bits >> 8));
        m_out.u8(static_cast<uint8_t>(bits));
        break;
    default:
        m_out.u8(0x58);
        m_out.u32be(bits);
        break;
    }
    return pos;
}

uint32_t RRsonBuilder::real(float value, int minClass)
{
    const uint32_t pos = position();
    const int index = smallRealIndex(value);
    // There is only one wide form, so any minClass above 0 leads to the full four bytes, even for
    // a value in the table.
    if (index >= 0 && minClass == 0) {
        m_out.u8(static_cast<uint8_t>(0x60 | index));
    } else {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        m_out.u8(0x78);
        m_out.u32be(bits);
    }
    return pos;
}

std::string RRsonBuilder::encodeText(std::u16string_view text) const { return RRson::encodeKey(m_encoding, text); }

uint32_t RRsonBuilder::string(std::u16string_view text, int minClass)
{
    const uint32_t pos = position();
    const std::string bytes = encodeText(text);
    // The count is in encoded bytes, not characters, and leaves out the terminator.
    countHeader(0x80, static_cast<uint32_t>(bytes.size()), minClass);
    // An empty string in class 0 is the kind byte alone; once a wider header is forced, the
    // terminator follows even with no text.
    if (!bytes.empty() || minClass > 0) {
        m_out.bytes(bytes.data(), bytes.size());
        m_out.fill(0, RRson::terminatorSize(m_encoding));
    }
    return pos;
}

uint32_t RRsonBuilder::binary(std::span<const uint8_t> bytes, int minClass)
{
    const uint32_t pos = position();
    countHeader(0xA0, static_cast<uint32_t>(bytes.size()), minClass);
    m_out.bytes(bytes.data(), bytes.size());
    return pos;
}

// The items are converted to the chosen form without a range check, so 300 stored as UInt8 becomes
// 44. A form not named in the switch is written as 32-bit integers.
uint32_t RRsonBuilder::intArray(std::span<const int32_t> items, Typed form, int minClass)
{
    const uint32_t pos = position();
    countHeader(0xC0, static_cast<uint32_t>(items.size()), minClass);
    // An empty array in class 0 ends with its kind byte. With a forced count header the form byte
    // still follows.
    if (items.empty() && minClass == 0)
        return pos;
    m_out.u8(static_cast<uint8_t>(static_cast<uint8_t>(form) << 4));
    for (int32_t v : items) {
        switch (form) {
        case Typed::UInt8:
            m_out.u8(static_cast<uint8_t>(v));
            break;
        case Typed::UInt16:
            m_out.u16(static_cast<uint16_t>(v));
            break;
        case Typed::Float32:
            m_out.f32(static_cast<float>(v));
            break;
        default:
            m_out.i32(v);
            break;
        }
    }
    return pos;
}

uint32_t RRsonBuilder::floatArray(std::span<const float> items, int minClass)
{
    const uint32_t pos = position();
    countHeader(0xC0, static_cast<uint32_t>(items.size()), minClass);
    if (items.empty() && minClass == 0)
        return pos;
    m_out.u8(static_cast<uint8_t>(Typed::Float32) << 4);
    for (float v : items)
        m_out.f32(v);
    return pos;
}

// Children are positions returned by earlier calls and must lie before this array, or the
// subtraction wraps around. For an array at 100, a child at 16 is stored as 84, and a child of 0
// stays 0.
uint32_t RRsonBuilder::offsetArray(std::span<const uint32_t> children, int width, int minClass)
{
    const uint32_t pos = position();
    uint32_t max = 0;
    for (uint32_t c : children)
        max = std::max(max, c ? pos - c : 0);
    // One width serves the whole array, so the farthest child decides it. It must be known before
    // the form byte goes out.
    width = fittedWidth("array", max, width, true);
    countHeader(0xC0, static_cast<uint32_t>(children.size()), minClass);
    if (children.empty() && minClass == 0)
        return pos;
    m_out.u8(width == 2 ? 0x01 : width == 3 ? 0x02 : 0x00);
    for (uint32_t c : children) {
        const uint32_t offset = c ? pos - c : 0;
        if (width == 2) {
            m_out.u16(static_cast<uint16_t>(offset));
        } else if (width == 3) {
            // Three-byte offsets go out high byte first, so 0x012345 becomes 01 23 45; the other
            // widths go through u16 and u32.
            m_out.u8(static_cast<uint8_t>(offset >> 16));
            m_out.u16be(static_cast<uint16_t>(offset));
        } else {
            m_out.u32(offset);
        }
    }
    return pos;
}

uint32_t RRsonBuilder::table(const std::vector<Member>& members, int valueWidth, int keyWidth, int minClass)
{
    struct Entry {
        uint16_t hash;
        uint32_t key;
        uint32_t value;
    };
    std::vector<Entry> entries;
    entries.reserve(members.size());
    // The key strings go out before the table's own position is taken, so they lie behind it like
    // the values. The hash covers the encoded bytes, so it depends on the encoding.
    for (const Member& m : members) {
        const std::string bytes = encodeText(m.key);
        const uint16_t hash = RCrc16::compute(bytes.data(), bytes.size());
        entries.push_back(Entry{hash, string(m.key), m.value});
    }
    // Entries are ordered by hash. The stable sort keeps members with equal hashes, repeated keys
    // among them, in the order given.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.hash < b.hash; });

    const uint32_t pos = position();
    uint32_t maxValue = 0;
    uint32_t maxKey = 0;
    for (const Entry& e : entries) {
        maxValue = std::max(maxValue, e.value ? pos - e.value : 0);
        // A key has always just been written, so it needs no case for 0, unlike a value.
        maxKey = std::max(maxKey, pos - e.key);
    }
    valueWidth = fittedWidth("table value", maxValue, valueWidth, false);
    keyWidth = fittedWidth("table key", maxKey, keyWidth, false);
    countHeader(0xE0, static_cast<uint32_t>(entries.size()), minClass);
    if (entries.empty() && minClass == 0)
        return pos;
    // Bit 0 marks four-byte value offsets and bit 1 four-byte key offsets; a clear bit means two
    // bytes.
    m_out.u8(static_cast<uint8_t>((valueWidth == 4 ? 1 : 0) | (keyWidth == 4 ? 2 : 0)));
    auto put = [&](uint32_t offset, int width) {
        if (width == 4)
            m_out.u32(offset);
        else
            m_out.u16(static_cast<uint16_t>(offset));
    };
    // The table body is three columns and not a row per member: all values, then all keys, then
    // all hashes. Each loop must use the same sorted order, since the index alone ties them
    // together.
    for (const Entry& e : entries)
        put(e.value ? pos - e.value : 0, valueWidth);
    for (const Entry& e : entries)
        put(pos - e.key, keyWidth);
    for (const Entry& e : entries)
        m_out.u16(e.hash);
    return pos;
}

// Patches a copy, so the builder can go on and be finished again with another root or magic. A
// magic is cut or padded with spaces to four bytes.
std::vector<uint8_t> RRsonBuilder::finish(uint32_t root, std::string_view magic)
{
    RByteWriter out = m_out;
    for (size_t i = 0; i < 4; ++i)
        out.patchLE<uint8_t>(i, static_cast<uint8_t>(i < magic.size() ? magic[i] : ' '));
    // The size includes the header, and root is stored as an absolute position, not as a distance
    // back like the offsets in arrays and tables.
    out.patchLE<uint32_t>(4, static_cast<uint32_t>(out.size()));
    out.patchLE<uint32_t>(8, root);
    out.patchLE<uint8_t>(12, static_cast<uint8_t>(m_encoding));
    return out.buffer();
}
