/*
 * Reads binary documents marked "RSON" or "RBIN" and turns their elements into RJsonValue objects,
 * decoding containers lazily. The header gives the position of the root element, which goes to
 * decodeElement; scalars and strings come out decoded, while binaries and counted arrays and
 * tables become packed values that point at their kind byte inside the block. Their contents are
 * reached later by working out a layout from that byte and then asking for an item, a member
 * value, a key or a key's index. Containers refer to children by offsets counted backwards from
 * their own position. Malformed input gives a null value, 0, -1, false or an empty string.
 */
#include "engine/data/RRson.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/RTextConverter.h"
#include "engine/data/RCrc16.h"

namespace {

// The first byte of an element holds its kind in the top three bits, a size class in the next two
// and three low bits whose use depends on both. For example 0x4B is an int (0x40) of class 1 with
// low bits 3.
constexpr uint8_t kKindMask = 0xE0;
constexpr uint8_t kKindNull = 0x00;
constexpr uint8_t kKindBool = 0x20;
constexpr uint8_t kKindInt = 0x40;
constexpr uint8_t kKindReal = 0x60;
constexpr uint8_t kKindString = 0x80;
constexpr uint8_t kKindBinary = 0xA0;
constexpr uint8_t kKindArray = 0xC0;
constexpr uint8_t kKindTable = 0xE0;

uint32_t sizeClass(uint8_t kind) { return (kind >> 3) & 3; }

bool fits(const RByteReader& doc, uint64_t pos, uint64_t length)
{
    // The position is tested first so that the subtraction cannot wrap below zero. The 64-bit
    // parameters let callers pass count times width without overflow.
    return pos <= doc.size() && length <= doc.size() - pos;
}

// The element at (container - offset): children lie after the header and
// before their container. 0 for a null offset or one that leaves the document.
uint32_t childPosition(uint32_t container, uint32_t offset)
{
    // The range test on offset must come before the subtraction, which would otherwise wrap. As a
    // zero offset is refused, a child lies strictly before its container, so following children
    // can never loop back.
    if (offset == 0 || offset > container || container - offset < RRson::kHeaderSize)
        return 0;
    // With the container at 100 and an offset of 40, the child is at 60.
    return container - offset;
}

void copyUtf16le(char16_t* out, const uint8_t* bytes, uint32_t units)
{
    // On a little-endian machine the bytes are the units.
    if constexpr (std::endian::native == std::endian::little) {
        // An empty text may come with a null pointer, which memcpy does not accept even for zero
        // bytes.
        if (units > 0)
            std::memcpy(out, bytes, size_t(units) * 2);
    } else {
        for (uint32_t i = 0; i < units; ++i)
            out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
}

// Widens count bytes into units; false when they are not all ASCII (units
// then hold garbage).
bool widenIfAscii(const uint8_t* bytes, uint32_t count, char16_t* units)
{
    // The bytes are gathered with OR and tested once at the end, which keeps branches out of the
    // loop. One byte such as 0xC3 leaves the top bit set and fails the whole text.
    uint8_t high = 0;
    for (uint32_t i = 0; i < count; ++i) {
        units[i] = bytes[i];
        high |= bytes[i];
    }
    return high < 0x80;
}

// The text of a string element as UTF-16 into out; a failed conversion
// gives "".
void decodeText(RTextEncoding encoding, const uint8_t* bytes, uint32_t count, std::u16string& out)
{
    if (encoding == RTextEncoding::UTF16LE) {
        // An odd last byte is dropped: 5 bytes give 2 units.
        out.resize(count / 2);
        copyUtf16le(out.data(), bytes, count / 2);
        return;
    }
    if (encoding == RTextEncoding::UTF8) {
        // ASCII, as most keys are: each byte is its unit, widened in one
        // pass into out's storage.
        out.resize(count);
        if (widenIfAscii(bytes, count, out.data()))
            return;
    }
    // After a failed ASCII pass out still holds the widened garbage, so it has to be replaced by
    // the conversion or cleared.
    if (!RTextConverter::toWString(out, bytes, count, encoding))
        out.clear();
}

// An offset of 2 or 4 bytes little-endian, or of 3 bytes big-endian.
uint32_t readOffset(const uint8_t* p, uint32_t width)
{
    // The byte order differs by width: the bytes 01 02 read as 0x0201, but 01 02 03 as 0x010203.
    switch (width) {
    case 2:
        return RByteReader::decodeLE<uint16_t>(p);
    case 3:
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    default:
        return RByteReader::decodeLE<uint32_t>(p);
    }
}

// The kind byte, count and body position of the element at pos; false when
// its count header does not fit. Size class 0 gives count 0.
[[gnu::always_inline]] inline bool header(const RByteReader& doc, uint32_t pos, uint8_t& kind, uint32_t& count,
                                          uint32_t& body)
{
    const size_t size = doc.size();
    if (pos >= size)
        return false;
    const uint8_t* d = doc.data() + pos;
    kind = d[0];
    // Counts are big-endian, and in classes 1 and 2 the low bits of the kind byte are their top
    // bits. The bytes 0x89 0x05 are a string of class 1 with count (1 << 8) | 5 = 261. Class 1
    // reaches 2047 and class 2 524287; class 3 takes its count from four full bytes and ignores
    // the low bits.
    switch (sizeClass(kind)) {
    case 0:
        count = 0;
        body = pos + 1;
        return true;
    case 1:
        if (size - pos < 2)
            return false;
        count = (uint32_t(kind & 7) << 8) | d[1];
        body = pos + 2;
        return true;
    case 2:
        if (size - pos < 3)
            return false;
        count = (uint32_t(kind & 7) << 16) | (uint32_t(d[1]) << 8) | d[2];
        body = pos + 3;
        return true;
    default:
        if (size - pos < 5)
            return false;
        count = (uint32_t(d[1]) << 24) | (uint32_t(d[2]) << 16) | (uint32_t(d[3]) << 8) | d[4];
        body = pos + 5;
        return true;
    }
}

// The body and length of a string element; false when it is no string or
// its text and terminator do not fit.
bool stringBody(const RByteReader& doc, uint32_t pos, RTextEncoding encoding, const uint8_t*& bytes,
                uint32_t& count)
{
    uint8_t kind = 0;
    uint32_t body = 0;
    if (!header(doc, pos, kind, count, body) || (kind & kKindMask) != kKindString)
        return false;
    // An empty string of class 0 has no terminator.
    if (sizeClass(kind) != 0 && !fits(doc, body, uint64_t(count) + RRson::terminatorSize(encoding)))
        return false;
    // For a class 0 string that is the document's last byte, this points one past the end, so
    // callers must not read through it when count is 0.
    bytes = doc.data() + body;
    return true;
}

} // namespace

RJsonValue RRson::parseDocument(const rs_ptr<RMemBlock>& block)
{
    if (!block)
        return {};
    const RByteReader doc(block->data(), static_cast<size_t>(block->size()));
    // A second reader takes the header fields in sequence, while doc is kept for access by
    // absolute position.
    RByteReader r = doc;
    const uint8_t* magic = nullptr;
    uint32_t total = 0;
    uint32_t root = 0;
    if (!r.view(magic, 4) || !r.u32(total) || !r.u32(root))
        return {};
    if (std::memcmp(magic, "RSON", 4) != 0 && std::memcmp(magic, "RBIN", 4) != 0)
        return {};
    // The declared total may be shorter than the block, but not longer. The root must lie after
    // the header and inside the total.
    if (total < kHeaderSize || total > doc.size() || root < kHeaderSize || root >= total)
        return {};
    // Cutting the reader to the declared total makes the bounds checks below use it rather than
    // the block's size. The root counts as level 1.
    return decodeElement(doc.sub(0, total), root, block, 1);
}

// The kind is read but not reported or checked, so the caller must already know what sort of
// element is at pos.
bool RRson::readCount(const RByteReader& doc, uint32_t pos, uint32_t& count, uint32_t& body)
{
    uint8_t kind = 0;
    return header(doc, pos, kind, count, body);
}

// An array body is one flags byte followed by count items of equal width. The high half of the
// flags selects a typed array, whose items are the values themselves; otherwise the items are
// offsets to elements. An empty array also gives false, with out reset to its defaults.
bool RRson::arrayLayout(const RByteReader& doc, uint32_t pos, RRsonArrayLayout& out)
{
    out = RRsonArrayLayout();
    uint32_t count = 0;
    uint32_t body = 0;
    if (!readCount(doc, pos, count, body) || count == 0 || body >= doc.size())
        return false;
    const uint8_t flags = doc.data()[body];
    switch (flags >> 4) {
    case 1:
    case 2:
        out.typed = flags >> 4;
        out.width = 4;
        break;
    case 3:
        out.typed = 3;
        out.width = 2;
        break;
    case 4:
        out.typed = 4;
        out.width = 1;
        break;
    default:
        // Bit 0 takes precedence over bit 1, so flags of 3 mean 2-byte offsets.
        out.width = (flags & 1) ? 2 : (flags & 2) ? 3 : 4;
        break;
    }
    // This one check covers the whole item range, so arrayItem needs to test nothing but the
    // index. With body 20, count 3 and width 4, the items take bytes 21 to 32.
    if (!fits(doc, uint64_t(body) + 1, uint64_t(count) * out.width))
        return false;
    out.count = count;
    out.items = body + 1;
    return true;
}

// A table body is one flags byte, then three columns of count entries: value offsets, key offsets
// and 16-bit key hashes. Entry i of each column belongs to the same member. As with arrays, an
// empty table gives false.
bool RRson::tableLayout(const RByteReader& doc, uint32_t pos, RRsonTableLayout& out)
{
    out = RRsonTableLayout();
    uint32_t count = 0;
    uint32_t body = 0;
    if (!readCount(doc, pos, count, body) || count == 0 || body >= doc.size())
        return false;
    const uint8_t flags = doc.data()[body];
    // Here a set flag means the wider offset, the reverse of bit 0 in an array's flags.
    const uint8_t valueWidth = (flags & 1) ? 4 : 2;
    const uint8_t keyWidth = (flags & 2) ? 4 : 2;
    // With body 20, count 3 and 2-byte offsets, values start at 21, keys at 27 and hashes at 33,
    // and the table ends before 39. The hashes come last, so checking that they fit proves the
    // other two columns as well.
    const uint64_t values = uint64_t(body) + 1;
    const uint64_t keys = values + uint64_t(count) * valueWidth;
    const uint64_t hashes = keys + uint64_t(count) * keyWidth;
    if (!fits(doc, hashes, uint64_t(count) * 2))
        return false;
    out.count = count;
    out.values = static_cast<uint32_t>(values);
    out.keys = static_cast<uint32_t>(keys);
    out.hashes = static_cast<uint32_t>(hashes);
    out.valueWidth = valueWidth;
    out.keyWidth = keyWidth;
    return true;
}

// Decodes scalars and strings at once and wraps the other kinds without reading their contents.
// The level is that of the element itself, and it matters for arrays and tables, which are refused
// beyond kMaxDepth.
RJsonValue RRson::decodeElement(const RByteReader& doc, uint32_t pos, const rs_ptr<RMemBlock>& block,
                                 uint32_t level)
{
    if (pos >= doc.size())
        return {};
    const uint8_t first = doc.data()[pos];
    if ((first & kKindMask) == kKindNull)
        return {};
    // Any low or class bits count as true: 0x20 is false and 0x21 is true.
    if ((first & kKindMask) == kKindBool)
        return RJsonValue(first != kKindBool);
    // Reals of classes 1 and 2 carry no value bytes.
    if ((first & kKindMask) == kKindReal && (sizeClass(first) == 1 || sizeClass(first) == 2))
        return RJsonValue(0.0f);
    // Every other kind's payload is laid out as a count header: the value
    // bits of ints and class 3 reals, the count of the rest.
    uint8_t kind = 0;
    uint32_t count = 0;
    uint32_t body = 0;
    if (!header(doc, pos, kind, count, body))
        return {};
    const uint32_t cls = sizeClass(kind);
    switch (kind & kKindMask) {
    case kKindInt:
        // Class 0 has no payload; the low three bits pick one of eight table entries.
        if (cls == 0)
            return RJsonValue(kSmallInts[kind & 7]);
        // Classes 1 and 2 carry their sign in bit 2 of the kind byte.
        if (kind & 4)
            count -= cls == 1 ? 0x800u : cls == 2 ? 0x80000u : 0u;
        // The subtraction wraps in unsigned arithmetic and the cast gives the negative value. The
        // bytes 0x4F 0xFE hold 0x7FE = 2046 with bit 2 set, and 2046 - 0x800 is -2. In class 3 the
        // four bytes are already the complete value.
        return RJsonValue(static_cast<int32_t>(count));
    case kKindReal: {
        if (cls == 0)
            return RJsonValue(kSmallReals[kind & 7]);
        float v;
        // The header read the four bytes big-endian, so count holds the float's bit pattern:
        // 0x3F800000 becomes 1.0. Reals in typed arrays are little-endian instead.
        std::memcpy(&v, &count, sizeof v);
        return RJsonValue(v);
    }
    case kKindString: {
        const RTextEncoding encoding = stringEncoding(block);
        const uint8_t* bytes = nullptr;
        if (!stringBody(doc, pos, encoding, bytes, count))
            return {};
        RJsonValue v;
        if (encoding == RTextEncoding::UTF16LE) {
            // Straight into the string storage.
            copyUtf16le(v.makeString(static_cast<int32_t>(count / 2)), bytes, count / 2);
            return v;
        }
        // The text is widened directly into the value's own storage, which avoids a temporary
        // string for ASCII.
        if (encoding == RTextEncoding::UTF8 && widenIfAscii(bytes, count, v.makeString(static_cast<int32_t>(count))))
            return v;
        // The storage may hold garbage from the failed ASCII attempt, so it is dropped before the
        // general conversion.
        v.clear();
        const std::u16string text = readString(encoding, bytes, count);
        v.setString(text.data(), static_cast<int32_t>(text.size()));
        return v;
    }
    case kKindBinary:
        if (!fits(doc, body, count))
            return {};
        // The pointer leads to the kind byte, not the payload, so the size has to be read again
        // from the header there.
        return RJsonValue::makePacked(RJsonValue::Binary, 0, doc.data() + pos, block, 0);
    case kKindArray:
    case kKindTable: {
        const bool isArray = (kind & kKindMask) == kKindArray;
        if (level > RJsonValue::kMaxDepth)
            return {};
        // Class 0 has no count or body to point at, so it becomes an ordinary empty container
        // rather than a packed one.
        if (cls == 0) {
            RJsonValue v;
            if (isArray)
                v.setArray();
            else
                v.setTable();
            return v;
        }
        // A counted container with no elements stays packed; nothing of its
        // body is ever read.
        RRsonArrayLayout arrayShape;
        RRsonTableLayout tableShape;
        // Checking the layout now turns a malformed container into null here rather than on first
        // access. The count test guards the layout calls, which report false for empty containers
        // too.
        if (count > RJsonValue::kMaxPackedCount ||
            (count > 0 && (isArray ? !arrayLayout(doc, pos, arrayShape) : !tableLayout(doc, pos, tableShape))))
            return {};
        return RJsonValue::makePacked(isArray ? RJsonValue::Array : RJsonValue::Table, count, doc.data() + pos,
                                      block, level);
    }
    }
    return {};
}

// Works out the layout on each call. A loop over an array does better to call arrayLayout once and
// then arrayItem.
RJsonValue RRson::arrayElement(const RByteReader& doc, uint32_t pos, uint32_t index, const rs_ptr<RMemBlock>& block,
                               uint32_t level)
{
    RRsonArrayLayout layout;
    if (!arrayLayout(doc, pos, layout))
        return {};
    return arrayItem(doc, pos, layout, index, block, level);
}

// The layout must be the one arrayLayout gave for this same pos, since reads rely on its bounds
// check. The level is passed on unchanged as the child's, so it must be the level of the item and
// not of the array.
RJsonValue RRson::arrayItem(const RByteReader& doc, uint32_t pos, const RRsonArrayLayout& layout, uint32_t index,
                            const rs_ptr<RMemBlock>& block, uint32_t level)
{
    if (index >= layout.count)
        return {};
    const uint8_t* item = doc.data() + layout.items + uint64_t(index) * layout.width;
    switch (layout.typed) {
    case 1: {
        const uint32_t bits = RByteReader::decodeLE<uint32_t>(item);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return RJsonValue(v);
    }
    case 2:
        return RJsonValue(static_cast<int32_t>(RByteReader::decodeLE<uint32_t>(item)));
    // Types 3 and 4 are unsigned: 0xFFFF gives 65535, not -1.
    case 3:
        return RJsonValue(static_cast<int32_t>(RByteReader::decodeLE<uint16_t>(item)));
    case 4:
        return RJsonValue(static_cast<int32_t>(*item));
    default:
        break;
    }
    const uint32_t child = childPosition(pos, readOffset(item, layout.width));
    if (child == 0)
        return {};
    return decodeElement(doc, child, block, level);
}

// The result is the value's absolute position in the document, ready for decodeElement, or 0 when
// there is none.
uint32_t RRson::memberOffset(const RByteReader& doc, uint32_t pos, uint32_t index)
{
    RRsonTableLayout layout;
    if (!tableLayout(doc, pos, layout))
        return 0;
    return memberValue(doc, pos, layout, index);
}

uint32_t RRson::memberValue(const RByteReader& doc, uint32_t pos, const RRsonTableLayout& layout, uint32_t index)
{
    if (index >= layout.count)
        return 0;
    // The product cannot overflow, because tableLayout has shown that the whole column lies inside
    // the document.
    return childPosition(pos, readOffset(doc.data() + layout.values + index * layout.valueWidth, layout.valueWidth));
}

void RRson::memberKey(RTextEncoding encoding, const RByteReader& doc, uint32_t pos, const RRsonTableLayout& layout,
                      uint32_t index, std::u16string& key)
{
    // The key's storage keeps its length from the last key: decodeText
    // resizes it, so that only units past the old length are filled first.
    if (index >= layout.count) {
        key.clear();
        return;
    }
    const uint32_t keyPos =
        childPosition(pos, readOffset(doc.data() + layout.keys + index * layout.keyWidth, layout.keyWidth));
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    // An unreadable key comes out as "", which the caller cannot tell from a key that is really
    // empty.
    if (keyPos != 0 && stringBody(doc, keyPos, encoding, bytes, count))
        decodeText(encoding, bytes, count, key);
    else
        key.clear();
}

// Finds a member's index by the hash of its encoded key, or -1. The hash column must be in
// ascending order for the binary search to work; the index then serves for memberValue and
// memberKey.
int32_t RRson::findKey(RTextEncoding encoding, const RByteReader& doc, uint32_t pos, std::u16string_view key)
{
    RRsonTableLayout layout;
    if (!tableLayout(doc, pos, layout))
        return -1;
    const std::string encoded = encodeKey(encoding, key);
    // The hash covers the key's bytes in the document's encoding, so the same key hashes
    // differently in UTF-8 and UTF-16.
    const uint16_t hash = RCrc16::compute(encoded.data(), encoded.size());
    const uint8_t* hashes = doc.data() + layout.hashes;
    auto hashAt = [&](uint32_t i) { return RByteReader::decodeLE<uint16_t>(hashes + 2 * i); };

    // Finds the first entry whose hash is not below the wanted one. For hashes 3, 7, 7, 9 and a
    // wanted 7, mid goes 2, 1, 0 and lo ends at 1.
    uint32_t lo = 0;
    uint32_t hi = layout.count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (hashAt(mid) < hash)
            lo = mid + 1;
        else
            hi = mid;
    }
    const uint32_t term = terminatorSize(encoding);
    // Different keys can share a 16-bit hash, so the run of equal hashes is walked and the bytes
    // decide.
    for (uint32_t i = lo; i < layout.count && hashAt(i) == hash; ++i) {
        const uint32_t keyPos =
            childPosition(pos, readOffset(doc.data() + layout.keys + i * layout.keyWidth, layout.keyWidth));
        const uint8_t* bytes = nullptr;
        uint32_t count = 0;
        if (keyPos == 0 || !stringBody(doc, keyPos, encoding, bytes, count) || count != encoded.size())
            continue;
        // An empty key matches without a look at its bytes, since one of class 0 has no terminator
        // to read.
        if (count == 0)
            return static_cast<int32_t>(i);
        if (std::memcmp(bytes, encoded.data(), count) != 0)
            continue;
        bool terminated = true;
        // stringBody has made sure there is room for the terminator, but not that its bytes are
        // zero.
        for (uint32_t t = 0; t < term; ++t)
            terminated = terminated && bytes[count + t] == 0;
        if (terminated)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The result must match the stored key bytes exactly, as findKey both hashes and compares it. An
// encoding outside the listed ones gives an empty string.
std::string RRson::encodeKey(RTextEncoding encoding, std::u16string_view key)
{
    std::string out;
    switch (encoding) {
    case RTextEncoding::UTF16LE:
        out.resize(key.size() * 2);
        // Units are split low byte first whatever the machine's byte order, so u'A' becomes 41 00.
        // Unpaired surrogates pass through unchanged.
        for (size_t i = 0; i < key.size(); ++i) {
            out[2 * i] = static_cast<char>(key[i] & 0xFF);
            out[2 * i + 1] = static_cast<char>(key[i] >> 8);
        }
        break;
    case RTextEncoding::UTF8:
    case RTextEncoding::UTF16BE:
    case RTextEncoding::UTF32LE:
    case RTextEncoding::UTF32BE:
        RTextConverter::toStdString(out, key.data(), key.size(), encoding);
        break;
    default:
        break;
    }
    return out;
}

// Returns a fresh string, for callers that have no buffer to reuse as memberKey does.
std::u16string RRson::readString(RTextEncoding encoding, const uint8_t* bytes, uint32_t count)
{
    std::u16string out;
    decodeText(encoding, bytes, count, out);
    return out;
}

