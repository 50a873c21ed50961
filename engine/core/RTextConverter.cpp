/*
 * Decodes bytes to code points and encodes them again, so that no pair of encodings needs a path
 * of its own. convert and toWString share decode, which hands each code point to a callback;
 * convert and toStdString share encodeOne, which picks the target's encoder. toStdString pairs
 * surrogates itself, since its input is already UTF-16. The entry points check the encoding first,
 * because decode and encodeOne do nothing for one they don't know. No state is kept between calls,
 * and Shift_JIS goes through sorted lookup tables.
 */
#include "engine/core/RTextConverter.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/RShiftJisTable.h"

namespace {

// Passes through the target's encoder like other characters, so in UTF-16LE it comes out as 3F 00.
constexpr char32_t kReplacement = U'?';

// Relies on the encodings being numbered without gaps from UTF8 to SHIFT_JIS; DETECT (254) and
// stray stored numbers are refused.
bool isCodec(RTextEncoding e)
{
    const int32_t v = static_cast<int32_t>(e);
    return v >= 0 && v <= static_cast<int32_t>(RTextEncoding::SHIFT_JIS);
}

// Bytes A1 to DF lie between the two lead ranges and stand alone as half-width katakana.
bool isShiftJisLead(uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Binary search, so decodeCodes must stay sorted ascending and decodeChars must keep the same
// order. ch is left unset when the code is absent.
bool lookupShiftJis(uint16_t code, char32_t& ch)
{
    const uint16_t* begin = RShiftJisTable::decodeCodes;
    const uint16_t* end = begin + RShiftJisTable::count;
    const uint16_t* it = std::lower_bound(begin, end, code);
    if (it == end || *it != code)
        return false;
    ch = RShiftJisTable::decodeChars[it - begin];
    return true;
}

// Calls emit(codePoint) for every character of the input, in order.
template <typename Emit>
void decode(RTextEncoding source, const uint8_t* p, size_t n, Emit&& emit)
{
    // i never passes n in any branch, so the unsigned n - i cannot wrap.
    size_t i = 0;
    switch (source) {
    case RTextEncoding::UTF8:
        while (i < n) {
            const uint8_t b = p[i];
            size_t extra;
            char32_t cp;
            if (b < 0x80) {
                emit(b);
                ++i;
                continue;
            }
            // The lead byte's high bits tell how many bytes follow, and its low bits start the
            // value. E3 81 82 starts with 3, then gives 0xC1, then 0x3042.
            if ((b & 0xE0) == 0xC0) {
                extra = 1;
                cp = b & 0x1F;
            } else if ((b & 0xF0) == 0xE0) {
                extra = 2;
                cp = b & 0x0F;
            } else if ((b & 0xF8) == 0xF0) {
                extra = 3;
                cp = b & 0x07;
            } else {
                // A byte that cannot start a character costs one '?', and decoding resumes at the
                // very next byte.
                emit(kReplacement);
                ++i;
                continue;
            }
            // The lead byte itself counts in n - i, hence <=. With E3 81 left, 2 <= 2 holds, and
            // the remaining bytes together become one '?'.
            if (n - i <= extra) {
                emit(kReplacement);
                return;
            }
            for (size_t k = 1; k <= extra; ++k)
                cp = (cp << 6) | (p[i + k] & 0x3F);
            emit(cp);
            i += extra + 1;
        }
        return;
    case RTextEncoding::UTF16LE:
    case RTextEncoding::UTF16BE: {
        const bool be = source == RTextEncoding::UTF16BE;
        auto unit = [&](size_t at) -> char32_t {
            return be ? (p[at] << 8) | p[at + 1] : p[at] | (p[at + 1] << 8);
        };
        while (n - i >= 2) {
            const char32_t u = unit(i);
            if (u < 0xD800 || u > 0xDFFF) {
                emit(u);
                i += 2;
                continue;
            }
            // A high surrogate needs two more bytes for its partner. D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            if (u <= 0xDBFF && n - i >= 4) {
                const char32_t low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    emit(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    i += 4;
                    continue;
                }
            }
            // Only the unpaired unit is skipped; the unit after it is decoded on its own and may
            // start a valid pair.
            emit(kReplacement);
            i += 2;
        }
        // One odd byte is left over.
        if (i < n)
            emit(kReplacement);
        return;
    }
    case RTextEncoding::UTF32LE:
    case RTextEncoding::UTF32BE: {
        const bool be = source == RTextEncoding::UTF32BE;
        for (; n - i >= 4; i += 4) {
            const uint8_t* q = p + i;
            // The top byte is widened before the shift, as q[n] promotes to signed int and 24 bits
            // up would reach its sign bit.
            emit(be ? (char32_t(q[0]) << 24) | (q[1] << 16) | (q[2] << 8) | q[3]
                    : (char32_t(q[3]) << 24) | (q[2] << 16) | (q[1] << 8) | q[0]);
        }
        if (i < n)
            emit(kReplacement);
        return;
    }
    case RTextEncoding::SHIFT_JIS:
        while (i < n) {
            uint16_t code = p[i];
            if (isShiftJisLead(p[i])) {
                if (n - i < 2) {
                    emit(kReplacement);
                    return;
                }
                // Both bytes are consumed even if the table lacks the pair, so an unknown pair
                // yields one '?'. Bytes 82 A0 are looked up as 0x82A0.
                code = static_cast<uint16_t>(code << 8 | p[i + 1]);
                i += 2;
            } else {
                ++i;
            }
            char32_t ch;
            // Single bytes go through the table as well, ASCII included.
            emit(lookupShiftJis(code, ch) ? ch : kReplacement);
        }
        return;
    default:
        return;
    }
}

// Returns how many bytes of out are valid; the rest may hold leftovers from an earlier character.
size_t encodeOne(RTextEncoding target, char32_t cp, RTextConverter::Encoded& out)
{
    switch (target) {
    case RTextEncoding::UTF8:
        return RTextConverter::encodeUtf8(cp, out);
    case RTextEncoding::UTF16LE:
    case RTextEncoding::UTF16BE:
        return RTextConverter::encodeUtf16(cp, target == RTextEncoding::UTF16BE, out);
    case RTextEncoding::UTF32LE:
        out = {uint8_t(cp), uint8_t(cp >> 8), uint8_t(cp >> 16), uint8_t(cp >> 24)};
        return 4;
    case RTextEncoding::UTF32BE:
        out = {uint8_t(cp >> 24), uint8_t(cp >> 16), uint8_t(cp >> 8), uint8_t(cp)};
        return 4;
    case RTextEncoding::SHIFT_JIS:
        return RTextConverter::encodeShiftJis(cp, out);
    default:
        return 0;
    }
}

} // namespace

rs_ptr<RMemBlock> RTextConverter::convert(RTextEncoding source, const void* bytes, size_t length,
                                          RTextEncoding target)
{
    if (!isCodec(source) || !isCodec(target))
        return {};
    std::vector<char32_t> points;
    points.reserve(1024);
    // A null pointer counts as empty input and gives a block of size 0, not a failure.
    decode(source, static_cast<const uint8_t*>(bytes), bytes ? length : 0,
           [&](char32_t cp) { points.push_back(cp); });

    // The first pass only adds up sizes, so the block can be allocated once at its exact length;
    // the second pass must encode identically to fill it.
    Encoded one;
    size_t total = 0;
    for (char32_t cp : points)
        total += encodeOne(target, cp, one);
    // The block's size is an int32_t, so a larger total is refused before the cast could cut it.
    if (total > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return {};
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(total), 4);
    if (!block)
        return {};
    uint8_t* out = block->data();
    for (char32_t cp : points) {
        const size_t len = encodeOne(target, cp, one);
        std::copy_n(one.begin(), len, out);
        out += len;
    }
    return block;
}

bool RTextConverter::toStdString(std::string& out, const char16_t* chars, size_t count,
                                 RTextEncoding target)
{
    // Cleared before the checks, so a refused encoding also leaves out empty.
    out.clear();
    if (!isCodec(target))
        return false;
    if (!chars)
        return true;
    // No unit takes more than this in the target (a surrogate pair takes 4
    // bytes for its 2 units), so the bytes are written straight in place.
    const bool wide = target == RTextEncoding::UTF32LE || target == RTextEncoding::UTF32BE;
    out.resize(count * (wide ? 4 : 3));
    uint8_t* w = reinterpret_cast<uint8_t*>(out.data());
    Encoded one;
    // The same pairing rules as decoding UTF-16LE, read from the units
    // directly rather than through a byte view.
    for (size_t i = 0; i < count; ++i) {
        char32_t cp = chars[i];
        // Shortcut for ASCII, which is its own single byte in UTF-8.
        if (cp < 0x80 && target == RTextEncoding::UTF8) {
            *w++ = static_cast<uint8_t>(cp);
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (cp <= 0xDBFF && i + 1 < count && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
                // The low surrogate has been used up; the loop's own increment then steps past the
                // pair.
                ++i;
            } else {
                cp = kReplacement;
            }
        }
        const size_t len = encodeOne(target, cp, one);
        std::copy_n(one.begin(), len, w);
        w += len;
    }
    // Trims the worst-case buffer to the bytes written.
    out.resize(static_cast<size_t>(w - reinterpret_cast<uint8_t*>(out.data())));
    return true;
}

bool RTextConverter::toWString(std::u16string& out, const void* bytes, size_t length,
                               RTextEncoding source)
{
    out.clear();
    if (!isCodec(source))
        return false;
    if (!bytes)
        return true;
    // Every encoding spends at least one byte per UTF-16 unit it yields.
    out.resize(length);
    char16_t* w = out.data();
    decode(source, static_cast<const uint8_t*>(bytes), length, [&](char32_t cp) {
        if (cp <= 0xFFFF) {
            *w++ = static_cast<char16_t>(cp);
        } else {
            *w++ = static_cast<char16_t>(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
            *w++ = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        }
    });
    // Drops the unused units: the three bytes E3 81 82 reserve three units and fill one.
    out.resize(static_cast<size_t>(w - out.data()));
    return true;
}

size_t RTextConverter::detectBom(RTextEncoding& encoding, const void* bytes, size_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // With length 0 the tests below fail before they read p.
    if (!p)
        length = 0;
    const bool le = length >= 2 && p[0] == 0xFF && p[1] == 0xFE;
    const bool be = length >= 2 && p[0] == 0xFE && p[1] == 0xFF;
    const bool u8 = length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
    switch (encoding) {
    case RTextEncoding::DETECT:
        if (le) {
            encoding = RTextEncoding::UTF16LE;
            return 2;
        }
        if (be) {
            encoding = RTextEncoding::UTF16BE;
            return 2;
        }
        // DETECT never stays in encoding: without a UTF-16 mark it becomes UTF8, whether or not
        // the UTF-8 mark is there.
        encoding = RTextEncoding::UTF8;
        return u8 ? 3 : 0;
    case RTextEncoding::UTF8:
        return u8 ? 3 : 0;
    case RTextEncoding::UTF16LE:
        return le ? 2 : 0;
    case RTextEncoding::UTF16BE:
        return be ? 2 : 0;
    default:
        encoding = RTextEncoding::UTF8;
        return 0;
    }
}

std::span<const uint8_t> RTextConverter::bomBytes(RTextEncoding encoding)
{
    // Static storage keeps the returned span valid after the call.
    static constexpr uint8_t utf8[] = {0xEF, 0xBB, 0xBF};
    static constexpr uint8_t utf16le[] = {0xFF, 0xFE};
    static constexpr uint8_t utf16be[] = {0xFE, 0xFF};
    static constexpr uint8_t utf32le[] = {0xFF, 0xFE, 0x00, 0x00};
    static constexpr uint8_t utf32be[] = {0x00, 0x00, 0xFE, 0xFF};
    switch (encoding) {
    case RTextEncoding::UTF8:
        return utf8;
    case RTextEncoding::UTF16LE:
        return utf16le;
    case RTextEncoding::UTF16BE:
        return utf16be;
    case RTextEncoding::UTF32LE:
        return utf32le;
    case RTextEncoding::UTF32BE:
        return utf32be;
    default:
        return {};
    }
}

size_t RTextConverter::encodeUtf8(char32_t cp, Encoded& out)
{
    if (cp < 0x80) {
        out[0] = static_cast<uint8_t>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        return 2;
    }
    // U+3042 gives E0 | 3, 80 | 1 and 80 | 2, that is E3 81 82.
    if (cp < 0x10000) {
        out[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp < 0x200000) {
        out[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
        out[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        return 4;
    }
    // Four bytes hold 21 bits at most; larger values can come from UTF-32 input.
    out[0] = '?';
    return 1;
}

size_t RTextConverter::encodeUtf16(char32_t cp, bool bigEndian, Encoded& out)
{
    // at is the unit's byte offset in out: 0 for the first, 2 for the second.
    auto put = [&](size_t at, uint16_t unit) {
        out[at + (bigEndian ? 1 : 0)] = static_cast<uint8_t>(unit);
        out[at + (bigEndian ? 0 : 1)] = static_cast<uint8_t>(unit >> 8);
    };
    if (cp <= 0xFFFF) {
        put(0, static_cast<uint16_t>(cp));
        return 2;
    }
    // 0x1F600 less 0x10000 is 0xF600, whose top ten bits are 0x3D, giving D83D. The low half needs
    // no subtraction, as 0x10000 has its low ten bits clear: 0x200 gives DE00.
    put(0, static_cast<uint16_t>(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF)));
    put(2, static_cast<uint16_t>(0xDC00 | (cp & 0x3FF)));
    return 4;
}

size_t RTextConverter::encodeShiftJis(char32_t cp, Encoded& out)
{
    uint16_t code = '?';
    // Tested before the narrowing below, which would otherwise turn 0x10041 into 0x0041 and find
    // 'A'.
    if (cp <= 0xFFFF) {
        const uint16_t* begin = RShiftJisTable::encodeChars;
        const uint16_t* end = begin + RShiftJisTable::count;
        // encodeChars must be sorted ascending, with encodeCodes in the same order.
        const uint16_t* it = std::lower_bound(begin, end, static_cast<uint16_t>(cp));
        if (it != end && *it == cp)
            code = RShiftJisTable::encodeCodes[it - begin];
    }
    // Codes above 0xFF are written lead byte first: 0x82A0 becomes 82 A0.
    if (code > 0xFF) {
        out[0] = static_cast<uint8_t>(code >> 8);
        out[1] = static_cast<uint8_t>(code);
        return 2;
    }
    out[0] = static_cast<uint8_t>(code);
    return 1;
}
