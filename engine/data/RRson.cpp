#include "engine/data/RRson.h"

#include <cstring>

#include "engine/core/RTextConverter.h"
#include "engine/data/RCrc16.h"

namespace {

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

// A reader positioned at pos, or a failed one when pos lies outside.
RByteReader at(const RByteReader& doc, uint64_t pos)
{
    RByteReader r = doc;
    if (pos > doc.size() || !r.seek(static_cast<size_t>(pos)))
        r.fail();
    return r;
}

bool fits(const RByteReader& doc, uint64_t pos, uint64_t length)
{
    return pos <= doc.size() && length <= doc.size() - pos;
}

// The element at (container - offset): children lie after the header and
// before their container. 0 for a null offset or one that leaves the document.
uint32_t childPosition(uint32_t container, uint32_t offset)
{
    if (offset == 0 || offset > container || container - offset < RRson::kHeaderSize)
        return 0;
    return container - offset;
}

struct ArrayLayout {
    uint32_t count = 0;
    uint8_t flags = 0;
    uint32_t items = 0;  // position of the first item or offset
    uint32_t width = 0;  // bytes per item or offset
    uint8_t typed = 0;   // the high nibble of the flags for typed arrays, else 0
};

bool arrayLayout(const RByteReader& doc, uint32_t pos, ArrayLayout& out)
{
    uint32_t body = 0;
    if (!RRson::readCount(doc, pos, out.count, body) || out.count == 0)
        return false;
    RByteReader r = at(doc, body);
    if (!r.u8(out.flags))
        return false;
    out.items = body + 1;
    switch (out.flags >> 4) {
    case 1:
    case 2:
        out.typed = out.flags >> 4;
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
        out.typed = 0;
        out.width = (out.flags & 1) ? 2 : (out.flags & 2) ? 3 : 4;
        break;
    }
    return fits(doc, out.items, uint64_t(out.count) * out.width);
}

struct TableLayout {
    uint32_t count = 0;
    uint32_t values = 0;
    uint32_t keys = 0;
    uint32_t hashes = 0;
    uint32_t valueWidth = 0;
    uint32_t keyWidth = 0;
};

bool tableLayout(const RByteReader& doc, uint32_t pos, TableLayout& out)
{
    uint32_t body = 0;
    if (!RRson::readCount(doc, pos, out.count, body) || out.count == 0)
        return false;
    uint8_t flags = 0;
    RByteReader r = at(doc, body);
    if (!r.u8(flags))
        return false;
    out.valueWidth = (flags & 1) ? 4 : 2;
    out.keyWidth = (flags & 2) ? 4 : 2;
    out.values = body + 1;
    const uint64_t keys = uint64_t(out.values) + uint64_t(out.count) * out.valueWidth;
    const uint64_t hashes = keys + uint64_t(out.count) * out.keyWidth;
    if (!fits(doc, hashes, uint64_t(out.count) * 2))
        return false;
    out.keys = static_cast<uint32_t>(keys);
    out.hashes = static_cast<uint32_t>(hashes);
    return true;
}

void copyUtf16le(char16_t* out, const uint8_t* bytes, uint32_t units)
{
    for (uint32_t i = 0; i < units; ++i)
        out[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

// The text of a string element as UTF-16 into out; a failed conversion
// gives "".
void decodeText(RTextEncoding encoding, const uint8_t* bytes, uint32_t count, std::u16string& out)
{
    if (encoding == RTextEncoding::UTF16LE) {
        out.resize(count / 2);
        copyUtf16le(out.data(), bytes, count / 2);
    } else if (!RTextConverter::toWString(out, bytes, count, encoding)) {
        out.clear();
    }
}

// An offset of 2 or 4 bytes little-endian, or of 3 bytes big-endian.
uint32_t readOffset(const uint8_t* p, uint32_t width)
{
    switch (width) {
    case 2:
        return RByteReader::decodeLE<uint16_t>(p);
    case 3:
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    default:
        return RByteReader::decodeLE<uint32_t>(p);
    }
}

// The body and length of a string element; false when it is no string or
// its text and terminator do not fit.
bool stringBody(const RByteReader& doc, uint32_t pos, RTextEncoding encoding, const uint8_t*& bytes,
                uint32_t& count)
{
    RByteReader r = at(doc, pos);
    uint8_t kind = 0;
    if (!r.u8(kind) || (kind & kKindMask) != kKindString)
        return false;
    uint32_t body = 0;
    if (!RRson::readCount(doc, pos, count, body))
        return false;
    // An empty string of class 0 has no terminator.
    if (sizeClass(kind) != 0 && !fits(doc, body, uint64_t(count) + RRson::terminatorSize(encoding)))
        return false;
    bytes = doc.data() + body;
    return true;
}

} // namespace

RJsonValue RRson::parseDocument(const rs_ptr<RMemBlock>& block)
{
    if (!block)
        return {};
    const RByteReader doc(block->data(), static_cast<size_t>(block->size()));
    RByteReader r = doc;
    const uint8_t* magic = nullptr;
    uint32_t total = 0;
    uint32_t root = 0;
    if (!r.view(magic, 4) || !r.u32(total) || !r.u32(root))
        return {};
    if (std::memcmp(magic, "RSON", 4) != 0 && std::memcmp(magic, "RBIN", 4) != 0)
        return {};
    if (total < kHeaderSize || total > doc.size() || root < kHeaderSize || root >= total)
        return {};
    return decodeElement(doc.sub(0, total), root, block, 1);
}

bool RRson::readCount(const RByteReader& doc, uint32_t pos, uint32_t& count, uint32_t& body)
{
    RByteReader r = at(doc, pos);
    uint8_t kind = 0;
    if (!r.u8(kind))
        return false;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    switch (sizeClass(kind)) {
    case 0:
        count = 0;
        break;
    case 1:
        if (!r.u8(b1))
            return false;
        count = (uint32_t(kind & 7) << 8) | b1;
        break;
    case 2:
        if (!r.u8(b1) || !r.u8(b2))
            return false;
        count = (uint32_t(kind & 7) << 16) | (uint32_t(b1) << 8) | b2;
        break;
    default:
        if (!r.u32be(count))
            return false;
        break;
    }
    body = static_cast<uint32_t>(r.offset());
    return true;
}

RJsonValue RRson::decodeElement(const RByteReader& doc, uint32_t pos, const rs_ptr<RMemBlock>& block,
                                 uint32_t level)
{
    RByteReader r = at(doc, pos);
    uint8_t kind = 0;
    if (!r.u8(kind))
        return {};
    const uint32_t cls = sizeClass(kind);
    switch (kind & kKindMask) {
    case kKindNull:
        return {};
    case kKindBool:
        return RJsonValue(kind != kKindBool);
    case kKindInt: {
        if (cls == 0)
            return RJsonValue(kSmallInts[kind & 7]);
        // The value bits are laid out as a count header; classes 1 and 2
        // carry their sign in bit 2 of the kind byte.
        uint32_t bits = 0;
        uint32_t body = 0;
        if (!readCount(doc, pos, bits, body))
            return {};
        if (kind & 4)
            bits -= cls == 1 ? 0x800u : cls == 2 ? 0x80000u : 0u;
        return RJsonValue(static_cast<int32_t>(bits));
    }
    case kKindReal: {
        if (cls == 0)
            return RJsonValue(kSmallReals[kind & 7]);
        if (cls != 3)
            return RJsonValue(0.0f);
        uint32_t bits = 0;
        if (!r.u32be(bits))
            return {};
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return RJsonValue(v);
    }
    case kKindString: {
        const RTextEncoding encoding = stringEncoding(block);
        const uint8_t* bytes = nullptr;
        uint32_t count = 0;
        if (!stringBody(doc, pos, encoding, bytes, count))
            return {};
        RJsonValue v;
        if (encoding == RTextEncoding::UTF16LE) {
            // Straight into the string storage.
            copyUtf16le(v.makeString(static_cast<int32_t>(count / 2)), bytes, count / 2);
            return v;
        }
        const std::u16string text = readString(encoding, bytes, count);
        v.setString(text.data(), static_cast<int32_t>(text.size()));
        return v;
    }
    case kKindBinary: {
        uint32_t count = 0;
        uint32_t body = 0;
        if (!readCount(doc, pos, count, body) || !fits(doc, body, count))
            return {};
        return RJsonValue::makePacked(RJsonValue::Binary, 0, doc.data() + pos, block, 0);
    }
    case kKindArray:
    case kKindTable: {
        const bool isArray = (kind & kKindMask) == kKindArray;
        uint32_t count = 0;
        uint32_t body = 0;
        if (level > RJsonValue::kMaxDepth || !readCount(doc, pos, count, body))
            return {};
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
        ArrayLayout arrayShape;
        TableLayout tableShape;
        if (count > RJsonValue::kMaxPackedCount ||
            (count > 0 && (isArray ? !arrayLayout(doc, pos, arrayShape) : !tableLayout(doc, pos, tableShape))))
            return {};
        return RJsonValue::makePacked(isArray ? RJsonValue::Array : RJsonValue::Table, count, doc.data() + pos,
                                      block, level);
    }
    }
    return {};
}

RJsonValue RRson::arrayElement(const RByteReader& doc, uint32_t pos, uint32_t index, const rs_ptr<RMemBlock>& block,
                               uint32_t level)
{
    ArrayLayout layout;
    if (!arrayLayout(doc, pos, layout) || index >= layout.count)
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

uint32_t RRson::memberOffset(const RByteReader& doc, uint32_t pos, uint32_t index)
{
    TableLayout layout;
    if (!tableLayout(doc, pos, layout) || index >= layout.count)
        return 0;
    return childPosition(pos, readOffset(doc.data() + layout.values + index * layout.valueWidth, layout.valueWidth));
}

void RRson::memberKey(RTextEncoding encoding, const RByteReader& doc, uint32_t pos, uint32_t index,
                      std::u16string& key)
{
    key.clear();
    TableLayout layout;
    if (!tableLayout(doc, pos, layout) || index >= layout.count)
        return;
    const uint32_t keyPos =
        childPosition(pos, readOffset(doc.data() + layout.keys + index * layout.keyWidth, layout.keyWidth));
    const uint8_t* bytes = nullptr;
    uint32_t count = 0;
    if (keyPos != 0 && stringBody(doc, keyPos, encoding, bytes, count))
        decodeText(encoding, bytes, count, key);
}

int32_t RRson::findKey(RTextEncoding encoding, const RByteReader& doc, uint32_t pos, std::u16string_view key)
{
    TableLayout layout;
    if (!tableLayout(doc, pos, layout))
        return -1;
    const std::string encoded = encodeKey(encoding, key);
    const uint16_t hash = RCrc16::compute(encoded.data(), encoded.size());
    const uint8_t* hashes = doc.data() + layout.hashes;
    auto hashAt = [&](uint32_t i) { return RByteReader::decodeLE<uint16_t>(hashes + 2 * i); };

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
    for (uint32_t i = lo; i < layout.count && hashAt(i) == hash; ++i) {
        const uint32_t keyPos =
            childPosition(pos, readOffset(doc.data() + layout.keys + i * layout.keyWidth, layout.keyWidth));
        const uint8_t* bytes = nullptr;
        uint32_t count = 0;
        if (keyPos == 0 || !stringBody(doc, keyPos, encoding, bytes, count) || count != encoded.size())
            continue;
        if (count == 0)
            return static_cast<int32_t>(i);
        if (std::memcmp(bytes, encoded.data(), count) != 0)
            continue;
        bool terminated = true;
        for (uint32_t t = 0; t < term; ++t)
            terminated = terminated && bytes[count + t] == 0;
        if (terminated)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::string RRson::encodeKey(RTextEncoding encoding, std::u16string_view key)
{
    std::string out;
    switch (encoding) {
    case RTextEncoding::UTF16LE:
        out.resize(key.size() * 2);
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

std::u16string RRson::readString(RTextEncoding encoding, const uint8_t* bytes, uint32_t count)
{
    std::u16string out;
    decodeText(encoding, bytes, count, out);
    return out;
}

RTextEncoding RRson::stringEncoding(const rs_ptr<RMemBlock>& block)
{
    if (!block || block->size() < 13)
        return RTextEncoding::UTF8;
    return static_cast<RTextEncoding>(block->data()[12]);
}

uint32_t RRson::terminatorSize(RTextEncoding encoding)
{
    switch (encoding) {
    case RTextEncoding::UTF16LE:
    case RTextEncoding::UTF16BE:
        return 2;
    case RTextEncoding::UTF32LE:
    case RTextEncoding::UTF32BE:
        return 4;
    default:
        return 1;
    }
}
