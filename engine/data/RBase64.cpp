/*
 * Converts bytes to Base64 text in UTF-16 and back, three bytes to four characters. Encoding fills
 * a short last group with '='. Decoding checks each group before writing its bytes and returns a
 * slice cut to the length really decoded.
 */
#include "engine/data/RBase64.h"

#include <cstdint>
#include <limits>

namespace {

constexpr char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kPad = 64;

// 0-63 for the alphabet, kPad for '=', -1 for anything else.
int valueOf(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return c == u'=' ? kPad : -1;
}

} // namespace

std::u16string RBase64::encode(const void* bytes, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    std::u16string out;
    if (!p)
        return out;
    // Rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    // i never passes length, so the subtraction cannot wrap, as i + 3 could for a huge length.
    for (; length - i >= 3; i += 3) {
        const uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte fills two characters, its last 2 bits followed by zeros: 0x4D becomes 010011
    // 010000, written "TQ==".
    if (length - i == 1) {
        const uint32_t v = p[i] << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += u"==";
    } else if (length - i == 2) {
        const uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += u'=';
    }
    return out;
}

rs_ptr<RMemBlock> RBase64::decode(size_t count, const char16_t* chars)
{
    if (count % 4 != 0 || count > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
        (count && !chars))
        return {};
    // A group of 4 characters yields at most 3 bytes, so a block of count bytes has room for every
    // write below.
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(count), 4);
    if (!block)
        return {};
    uint8_t* out = block->data();
    size_t length = 0;
    for (size_t i = 0; i < count; i += 4) {
        int v[4];
        for (int k = 0; k < 4; ++k) {
            v[k] = valueOf(chars[i + k]);
            if (v[k] < 0)
                return {};
        }
        // A group's first byte takes bits from both of these characters, so neither may be
        // padding.
        if (v[0] == kPad || v[1] == kPad)
            return {};
        out[length++] = static_cast<uint8_t>((v[0] << 2) | (v[1] >> 4));
        if (v[2] == kPad)
            break;
        out[length++] = static_cast<uint8_t>(((v[1] & 15) << 4) | (v[2] >> 2));
        if (v[3] == kPad)
            break;
        out[length++] = static_cast<uint8_t>(((v[2] & 3) << 6) | v[3]);
    }
    return block->makeRef(0, static_cast<int32_t>(length));
}
