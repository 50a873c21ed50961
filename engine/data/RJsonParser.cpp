/*
 * Turns JSON text in UTF-8 or UTF-16 into a tree of values by recursive descent; comments and a
 * trailing comma are accepted. Characters come from a reader, but over UTF-8 the hot paths take
 * its byte cursor, advance it themselves and leave what they do not handle to the character-wise
 * code. Values under construction collect on two stacks shared by all nesting levels, and a
 * container that closes moves its own tail of the stack into arena storage. The first error is
 * kept with its line number, and the result is then a null value.
 */
#include "engine/data/RJsonParser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <emmintrin.h>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/core/RStringUtil.h"
#include "engine/data/RBase64.h"
#include "engine/data/RCompressUtil.h"

namespace {

bool isDigit(int32_t c) { return c >= '0' && c <= '9'; }
bool isLetter(int32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int32_t hexValue(int32_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A character above U+FFFF goes in as a surrogate pair; one beyond the
// UTF-16 range as U+FFFD.
void appendChar(std::u16string& out, int32_t c)
{
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else if (c <= 0x10FFFF) {
        // U+1F600 gives v = 0xF600, hence 0xD800 | 0x3D = 0xD83D and 0xDC00 | 0x200 = 0xDE00.
        const int32_t v = c - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | (v >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (v & 0x3FF)));
    } else {
        out.push_back(u'\uFFFD');
    }
}

// The end of the run of ASCII bytes other than '"' and '\\' that starts at
// p, tested sixteen bytes at a time while they last.
const uint8_t* plainRunEnd(const uint8_t* p, const uint8_t* end)
{
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - p >= 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // The high bit of a byte marks it as not ASCII, as a quote or a
        // backslash would be marked by the compares.
        const __m128i stop = _mm_or_si128(b, _mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, backslash)));
        // Bit i of the mask stands for byte i, so the lowest set bit marks the first byte that
        // stops the run.
        if (const uint32_t mask = static_cast<uint32_t>(_mm_movemask_epi8(stop)))
            return p + std::countr_zero(mask);
        p += 16;
    }
    // Fewer than sixteen bytes are left, and another full load would read past end.
    while (p < end && *p != '"' && *p != '\\' && *p < 0x80)
        ++p;
    return p;
}

// The end of the run of tabs that starts at p, eight bytes at a time while
// they last.
const uint8_t* tabRunEnd(const uint8_t* p, const uint8_t* end)
{
    constexpr uint64_t kTabs = 0x0909090909090909ull;
    while (end - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        // Tabs become zero bytes, so the lowest set bit lies in the first other byte: 09 09 20
        // gives 00 00 29, bit 16, and 16 >> 3 = 2 tabs.
        if (const uint64_t other = w ^ kTabs)
            return p + (std::countr_zero(other) >> 3);
        p += sizeof w;
    }
    while (p < end && *p == '\t')
        ++p;
    return p;
}

// Reads the run of ASCII digits at p, before limit, into value (value * 10
// + digit for each, modulo 2^64) and answers where the run ends. Eight
// bytes at a time while they last: the digits of a word are summed in
// pairs, fours and eights by three multiplies, instead of a chain of one
// multiply and add per digit.
[[gnu::always_inline]] inline const uint8_t* digitRun(const uint8_t* p, const uint8_t* limit, uint64_t& value)
{
    // The first character must be the lowest byte of the word: the search for the run's end and
    // the pairwise sums both count from there.
    static_assert(std::endian::native == std::endian::little);
    static constexpr uint64_t kPowers[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    while (limit - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        // Digits become 0 to 9. A byte below '0' borrows into its high bit here, while one above
        // '9' reaches 0x80 in the sum below, as 0x3A + 0x46 does.
        const uint64_t digits = w - 0x3030303030303030ull;
        // The high bit of each byte below '0' or above '9'. Bits above the
        // first may be false; the first one is exact.
        const uint64_t stop = (digits | (w + 0x4646464646464646ull)) & 0x8080808080808080ull;
        const int n = stop ? std::countr_zero(stop) >> 3 : 8;
        // Without this exit the next shift would be by 64 bits, which is undefined for a 64-bit
        // word.
        if (n == 0)
            return p;
        // The n digits go to the top bytes, behind leading zeros.
        uint64_t v = digits << (8 * (8 - n));
        // Neighbours are joined with the earlier digit in the lower lane: 12345678 becomes 12, 34,
        // 56, 78, then 1234, 5678, then the whole number. Each mask clears the lanes whose sums
        // are not wanted.
        v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
        v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
        v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
        // Moves what was read before up by n places: a value of 7 followed by the run 345 gives 7
        // * 1000 + 345 = 7345.
        value = value * kPowers[n] + v;
        p += n;
        if (n < 8)
            return p;
    }
    for (; p < limit; ++p) {
        const uint32_t d = static_cast<uint32_t>(*p) - '0';
        if (d > 9)
            break;
        value = value * 10 + d;
    }
    return p;
}

// Eight ASCII bytes widened to eight units.
[[gnu::always_inline]] inline void widen8(const uint8_t* src, char16_t* dst)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
}

// Widens the n ASCII bytes at src into dst, eight at a time, the last eight
// overlapping the ones before. A shorter run goes as eight too when the text
// has eight bytes left and dst has room for eight units (minRoom: the units
// dst holds whatever n is); the units past n are then left undefined.
[[gnu::always_inline]] inline void widenAscii(const uint8_t* src, size_t n, char16_t* dst, const uint8_t* textEnd,
                                              size_t minRoom)
{
    if (n >= 8) {
        // For 13 bytes the loop widens 0 to 7 and the last call 5 to 12, so nothing beyond n is
        // read or written.
        for (size_t i = 0; i + 8 < n; i += 8)
            widen8(src + i, dst + i);
        widen8(src + n - 8, dst + n - 8);
    } else if (minRoom >= 8 && textEnd - src >= 8) {
        widen8(src, dst);
    } else {
        for (size_t i = 0; i < n; ++i)
            dst[i] = src[i];
    }
}

std::u16string charText(int32_t c)
{
    std::u16string s;
    // The end of the text, -1, appears in messages as U+FFFF, because appendChar expects a value
    // that is not negative.
    appendChar(s, c < 0 ? 0xFFFF : c);
    return s;
}

} // namespace

RJsonParser::CharReader::CharReader(const uint8_t* begin, const uint8_t* end, RTextEncoding encoding)
    : m_pos(begin), m_end(end), m_encoding(encoding)
{
}

int32_t RJsonParser::CharReader::readSlow()
{
    return m_encoding == RTextEncoding::UTF8 ? readUtf8() : readUtf16();
}

void RJsonParser::CharReader::pushBack(int32_t c)
{
    // The parser never holds more than one character back at a time.
    if (m_pushedCount < 4)
        m_pushed[m_pushedCount++] = c;
}


// Answers -1 at the end of the text and also for a byte that cannot start a sequence. Five- and
// six-byte forms are read as well; their values have up to 31 bits, and appendChar turns those
// beyond the UTF-16 range into U+FFFD.
int32_t RJsonParser::CharReader::readUtf8()
{
    if (m_pos >= m_end)
        return -1;
    const uint8_t lead = *m_pos++;
    if (lead < 0x80)
        return lead;
    int follow = 0;
    int32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        follow = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        // For E3 81 82 the lead gives 3, and the following bytes make it 3 << 12 | 1 << 6 | 2 =
        // U+3042.
        follow = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        follow = 3;
        c = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
        follow = 4;
        c = lead & 0x03;
    } else if ((lead & 0xFE) == 0xFC) {
        follow = 5;
        c = lead & 0x01;
    } else {
        return -1;
    }
    // A sequence cut off by the end uses up the rest, so later reads answer -1 too instead of
    // decoding its remains.
    if (m_end - m_pos < follow) {
        m_pos = m_end;
        return -1;
    }
    // Following bytes give their low 6 bits whatever their high bits are.
    for (int i = 0; i < follow; ++i)
        c = (c << 6) | (*m_pos++ & 0x3F);
    return c;
}

int32_t RJsonParser::CharReader::readUtf16()
{
    const bool big = m_encoding == RTextEncoding::UTF16BE;
    auto unit = [&]() -> int32_t {
        const int32_t u = big ? (m_pos[0] << 8) | m_pos[1] : m_pos[0] | (m_pos[1] << 8);
        m_pos += 2;
        return u;
    };
    // A single byte left over is no unit; it is skipped so that reading ends here.
    if (m_end - m_pos < 2) {
        m_pos = m_end;
        return -1;
    }
    const int32_t high = unit();
    // A low surrogate standing alone is returned as it is; a high one has to be followed by its
    // partner.
    if (high < 0xD800 || high > 0xDBFF)
        return high;
    if (m_end - m_pos < 2) {
        m_pos = m_end;
        return -1;
    }
    const int32_t low = unit();
    if (low < 0xDC00 || low > 0xDFFF)
        return -1;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

RJsonParser::RJsonParser(const uint8_t* begin, const uint8_t* end, RTextEncoding encoding)
    : m_reader(begin, end, encoding),
      // Parsed values take about three times the text's bytes.
      m_arena(RJsonArena::create(static_cast<size_t>(end - begin) * 3))
{
}

// The values still in the stacks after an error go first, so that once the
// arena is closed only the document's root can reach its storages.
RJsonParser::~RJsonParser()
{
    m_items.clear();
    m_members.clear();
    m_arena->close();
}

// A null block is parsed as empty text and so fails with the usual message for a document without
// a root.
RJsonValue RJsonParser::parseMemBlock(const rs_ptr<RMemBlock>& block, RTextEncoding encoding, std::u16string* error)
{
    if (!block)
        return parse(nullptr, 0, error, encoding);
    return parse(block->data(), static_cast<size_t>(block->size()), error, encoding);
}

// error is written only on failure. A null result alone does not prove one, since a root table
// whose "$binary" text cannot be decoded as Base64 is null as well.
RJsonValue RJsonParser::parse(const void* bytes, size_t length, std::u16string* error, RTextEncoding encoding)
{
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    if (!begin)
        length = 0;
    // Without a byte order mark the text is taken as UTF-8. Marks are skipped only under DETECT;
    // with an encoding named by the caller a mark reaches parseDocument as U+FEFF and is refused.
    if (encoding == RTextEncoding::DETECT) {
        encoding = RTextEncoding::UTF8;
        if (length > 2 && begin[0] == 0xEF && begin[1] == 0xBB && begin[2] == 0xBF) {
            begin += 3;
            length -= 3;
        } else if (length > 1 && begin[0] == 0xFF && begin[1] == 0xFE) {
            encoding = RTextEncoding::UTF16LE;
            begin += 2;
            length -= 2;
        } else if (length > 1 && begin[0] == 0xFE && begin[1] == 0xFF) {
            encoding = RTextEncoding::UTF16BE;
            begin += 2;
            length -= 2;
        }
    } else if (encoding != RTextEncoding::UTF16LE && encoding != RTextEncoding::UTF16BE) {
        encoding = RTextEncoding::UTF8;
    }
    RJsonParser parser(begin, begin + length, encoding);
    // Declared after the parser, so a tree that is dropped on failure dies first, while the
    // parser's hold still keeps the arena alive.
    RJsonValue root;
    if (parser.parseDocument(root))
        parser.expectEnd();
    // An error after the root counts as well, and the finished tree is then discarded.
    if (parser.m_error.empty())
        return root;
    if (error)
        *error = parser.m_error;
    return {};
}

bool RJsonParser::fail(std::u16string_view detail)
{
    // A later call does not replace the first message. The false result lets callers write return
    // fail(...) and unwind level by level.
    if (m_error.empty()) {
        m_error = RStringUtil::format(u"%d行目 : ", m_line);
        m_error += detail;
    }
    return false;
}

bool RJsonParser::unexpected(int32_t c) { return fail(u"'" + charText(c) + u"' が分かりません"); }

// c comes in as a line break and leaves as the first character after it. CR LF counts as one line,
// so its LF is read and passed over.
void RJsonParser::countLine(int32_t& c)
{
    ++m_line;
    const bool cr = c == '\r';
    c = m_reader.read();
    if (cr && c == '\n')
        c = m_reader.read();
}

// Moves c past blanks, line breaks and comments of both kinds. On success c holds the first other
// character, already taken from the reader, or -1 at the end. It fails for a block comment that is
// not closed and for a '/' that opens no comment.
bool RJsonParser::skipSpaceSlow(int32_t& c)
{
    for (;;) {
        const bool blank = c == ' ' || c == '\t';
        if (blank || c == '\n' || c == '\r') {
            const uint8_t** cursor = m_reader.utf8Cursor();
            if (!cursor) {
                if (blank)
                    c = m_reader.read();
                else
                    countLine(c);
                continue;
            }
            // Runs of blanks and line breaks straight from the bytes.
            const uint8_t* p = *cursor;
            const uint8_t* end = m_reader.end();
            // c was taken from the reader before the cursor was fetched, so a line break in it has
            // to be counted apart from the bytes that follow.
            if (!blank) {
                ++m_line;
                if (c == '\r' && p < end && *p == '\n')
                    ++p;
            }
            while (p < end) {
                if (*p == ' ' || *p == '\t') {
                    ++p;
                } else if (*p == '\n') {
                    ++m_line;
                    ++p;
                } else if (*p == '\r') {
                    ++m_line;
                    ++p;
                    if (p < end && *p == '\n')
                        ++p;
                } else {
                    break;
                }
            }
            *cursor = p;
            c = m_reader.read();
        } else if (c == '/') {
            const int32_t next = m_reader.read();
            if (next == '/') {
                c = m_reader.read();
                // The line break is left in c, so the next round of the outer loop counts it.
                while (c != -1 && c != '\n' && c != '\r')
                    c = m_reader.read();
            } else if (next == '*') {
                c = m_reader.read();
                for (;;) {
                    if (c == -1)
                        return fail(u"予期せぬEOFです");
                    if (c == '*') {
                        c = m_reader.read();
                        if (c == '/')
                            break;
                    } else if (c == '\n' || c == '\r') {
                        countLine(c);
                    } else {
                        c = m_reader.read();
                    }
                }
                c = m_reader.read();
            } else {
                return fail(u"'/' が分かりません");
            }
        } else {
            return true;
        }
    }
}

bool RJsonParser::parseDocument(RJsonValue& out)
{
    int32_t c = m_reader.read();
    if (!skipSpace(c))
        return false;
    // The root is at depth 1 and must be a container; a bare number, string or word is refused.
    if (c == '[')
        return parseArray(1, out);
    if (c == '{')
        return parseTable(1, out);
    if (c == -1)
        return fail(u"内容がテーブルでも配列でもありません");
    return unexpected(c);
}

bool RJsonParser::expectEnd()
{
    // After the root, blanks, line breaks and comments may follow, but no second value.
    int32_t c = m_reader.read();
    if (!skipSpace(c))
        return false;
    return c == -1 || unexpected(c);
}

// c is the value's first character, already taken from the reader. depth belongs to the
// surrounding container and matters only for nested ones, so parseScalar, which its callers do not
// use for '[' or '{', can pass 0.
bool RJsonParser::parseValue(int32_t c, int depth, RJsonValue& out)
{
    if (c == '"')
        return parseStringValue(out);
    if (c == '-' || isDigit(c))
        return parseNumber(c, out);
    if (c == '[')
        return parseArray(depth + 1, out);
    if (c == '{')
        return parseTable(depth + 1, out);
    if (c == -1)
        return fail(u"予期せぬEOFです");
    return readIdentifier(c, out);
}

// Numbers in UTF-8 text, the commonest scalars, skip the general dispatch.
[[gnu::always_inline]] inline bool RJsonParser::parseScalar(int32_t c, RJsonValue& out)
{
    if (c == '-' || isDigit(c)) {
        if (const uint8_t** cursor = m_reader.utf8Cursor())
            return parseNumberBytes(c, cursor, out);
    }
    return parseValue(c, 0, out);
}

// Reads the rest of a string whose opening quote is already taken. fill is called once, with the
// final length, and returns where the units go; on a bad string it is not called, so no storage is
// made for it. kMinRoom is the number of units that storage has at any length, which decides
// whether widenAscii may write eight for a shorter run.
template <size_t kMinRoom, typename Fill>
bool RJsonParser::parseText(Fill fill)
{
    m_text.clear();
    if (const uint8_t** cursor = m_reader.utf8Cursor()) {
        // An ASCII string without escapes is widened straight into its
        // storage.
        const uint8_t* run = *cursor;
        const uint8_t* p = plainRunEnd(run, m_reader.end());
        if (p < m_reader.end() && *p == '"') {
            const size_t n = static_cast<size_t>(p - run);
            widenAscii(run, n, fill(n), m_reader.end(), kMinRoom);
            *cursor = p + 1;
            return true;
        }
        // The bytes scanned so far are plain and are kept; parseString goes on from the escape,
        // the non-ASCII byte or the end that stopped the scan.
        m_text.assign(run, p);
        *cursor = p;
    }
    if (!parseString(m_text))
        return false;
    std::copy(m_text.begin(), m_text.end(), fill(m_text.size()));
    return true;
}

bool RJsonParser::parseStringValue(RJsonValue& out)
{
    // The 0 promises no spare room, so a string shorter than eight units is copied unit by unit
    // and cannot write beyond its length.
    return parseText<0>([&](size_t length) { return out.makeString(static_cast<int32_t>(length), m_arena); });
}

// Appends to out up to the closing quote, which it consumes. out may already hold the beginning of
// the string, so each run is added behind the old size.
bool RJsonParser::parseString(std::u16string& out)
{
    for (;;) {
        if (const uint8_t** cursor = m_reader.utf8Cursor()) {
            const uint8_t* run = *cursor;
            const uint8_t* p = plainRunEnd(run, m_reader.end());
            const size_t old = out.size();
            out.resize(old + static_cast<size_t>(p - run));
            std::copy(run, p, out.begin() + static_cast<std::ptrdiff_t>(old));
            *cursor = p;
        }
        const int32_t c = m_reader.read();
        if (c == '"')
            return true;
        if (c == -1)
            return fail(u"予期せぬEOFです");
        if (c != '\\') {
            // Non-ASCII characters arrive here one by one, after which the next round tries a
            // plain run again.
            appendChar(out, c);
            continue;
        }
        const int32_t e = m_reader.read();
        switch (e) {
        case '"':
        case '/':
        case '\\':
            out.push_back(static_cast<char16_t>(e));
            break;
        case 'b':
            out.push_back(u'\b');
            break;
        case 'f':
            out.push_back(u'\f');
            break;
        case 'n':
            out.push_back(u'\n');
            break;
        case 'r':
            out.push_back(u'\r');
            break;
        case 't':
            out.push_back(u'\t');
            break;
        case 'u': {
            int32_t unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int32_t h = hexValue(m_reader.read());
                // hexValue also gives -1 for the end of the text, so a cut-off escape is reported
                // by this message.
                if (h < 0)
                    return fail(u"'\\u' の後は4文字の数字が必要です");
                unit = (unit << 4) | h;
            }
            out.push_back(static_cast<char16_t>(unit));
            break;
        }
        case -1:
            return fail(u"予期せぬEOFです");
        default:
            return fail(u"'\\" + charText(e) + u"' 不正なエスケープシーケンスです");
        }
    }
}

namespace {

// The longest number token in characters, and the size of the token buffers. What goes beyond it
// stays in the input and is refused where the container expects a comma or its closing bracket.
constexpr int kNumberLimit = 128;

} // namespace

// Makes the value from digit runs already summed, without a text conversion; false sends the token
// to numberOf instead. Up to 18 integer digits fit an int64_t, and 9 fraction digits are the last
// entry of the power table. A '-' without integer digits is not handled here either.
[[gnu::always_inline]] inline bool RJsonParser::plainNumber(bool negative, int integerDigits, uint64_t integer, int fractionDigits,
                              uint64_t fraction, RJsonValue& out)
{
    if (integerDigits <= 0 || integerDigits > 18 || fractionDigits > 9)
        return false;
    const int64_t whole = negative ? -static_cast<int64_t>(integer) : static_cast<int64_t>(integer);
    // fractionDigits is -1 without a '.' and 0 when no digit follows it, so "5." is the integer 5.
    if (fractionDigits <= 0) {
        // Integers beyond 32 bits wrap: 4294967297 becomes 1.
        out.setNumber(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole))));
        return true;
    }
    static constexpr float kPowers[10] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
    // The sign goes to both parts: -2.5 is -2 + -5 / 10, and -0.5 keeps its sign although its
    // whole part is 0.
    const int64_t part = negative ? -static_cast<int64_t>(fraction) : static_cast<int64_t>(fraction);
    out.setNumber(static_cast<float>(whole) + static_cast<float>(part) / kPowers[fractionDigits]);
    return true;
}

void RJsonParser::numberOf(const char* token, int n, RJsonValue& out)
{
    // Handles the tokens plainNumber turns down, such as those with an exponent, and the numbers
    // read character by character.
    const RStringUtil::NumberResult number = RStringUtil::parseNumberA(token, static_cast<size_t>(n));
    if (number.isReal)
        out.setNumber(number.realValue);
    else
        out.setNumber(number.intValue);
}

[[gnu::always_inline]] inline bool RJsonParser::parseNumberBytes(int32_t c, const uint8_t** cursor, RJsonValue& out)
{
    // What ends the token stays in the input. The token is c and the bytes
    // from start to p, at most kNumberLimit characters.
    const uint8_t* p = *cursor;
    const uint8_t* const start = p;
    // One less than the limit because c is the token's first character; with it the copy into
    // token below exactly fits at most.
    const uint8_t* const limit = start + std::min<ptrdiff_t>(m_reader.end() - start, kNumberLimit - 1);
    auto digits = [&](uint64_t& value) {
        const uint8_t* const first = p;
        p = digitRun(p, limit, value);
        return static_cast<int>(p - first);
    };
    const bool negative = c == '-';
    // c may be the first digit, so it starts the sum and is counted below. For "12.50" the results
    // are integer 12 with 2 digits and fraction 50 with 2 digits, which plainNumber makes 12 + 50
    // / 100 = 12.5.
    uint64_t integer = negative ? 0 : static_cast<uint64_t>(c - '0');
    const int integerDigits = (negative ? 0 : 1) + digits(integer);
    uint64_t fraction = 0;
    int fractionDigits = -1;
    if (p < limit && *p == '.') {
        ++p;
        fractionDigits = digits(fraction);
    }
    bool exponent = false;
    if (p < limit && (*p == 'e' || *p == 'E')) {
        exponent = true;
        ++p;
        if (p < limit && (*p == '+' || *p == '-'))
            ++p;
        // The exponent's digits are only stepped over; numberOf reads them again from the token.
        uint64_t ignored = 0;
        digits(ignored);
    }
    *cursor = p;
    if (!exponent && plainNumber(negative, integerDigits, integer, fractionDigits, fraction, out))
        return true;
    char token[kNumberLimit];
    token[0] = static_cast<char>(c);
    std::copy(start, p, token + 1);
    numberOf(token, static_cast<int>(p - start) + 1, out);
    return true;
}

// Without a byte cursor the same grammar is followed character by character, collecting the token
// as text for numberOf.
bool RJsonParser::parseNumber(int32_t c, RJsonValue& out)
{
    if (const uint8_t** cursor = m_reader.utf8Cursor())
        return parseNumberBytes(c, cursor, out);
    char token[kNumberLimit];
    int n = 0;
    token[n++] = static_cast<char>(c);
    c = m_reader.read();
    auto digits = [&]() {
        while (n < kNumberLimit && isDigit(c)) {
            token[n++] = static_cast<char>(c);
            c = m_reader.read();
        }
    };
    digits();
    if (n < kNumberLimit && c == '.') {
        token[n++] = '.';
        c = m_reader.read();
        digits();
    }
    if (n < kNumberLimit && (c == 'e' || c == 'E')) {
        token[n++] = static_cast<char>(c);
        c = m_reader.read();
        if (n < kNumberLimit && (c == '+' || c == '-')) {
            token[n++] = static_cast<char>(c);
            c = m_reader.read();
        }
        digits();
    }
    // The character that ended the number has already been read. It may be the comma or bracket
    // the container is waiting for, so it goes back.
    m_reader.pushBack(c);
    numberOf(token, n, out);
    return true;
}

bool RJsonParser::readIdentifier(int32_t c, RJsonValue& out)
{
    if (!isLetter(c))
        return unexpected(c);
    if (const uint8_t** cursor = m_reader.utf8Cursor()) {
        // The three known words straight from the bytes; any other word
        // takes the general path from the same place.
        const uint8_t* const start = *cursor;
        const uint8_t* p = start;
        while (p < m_reader.end() && (isLetter(*p) || isDigit(*p) || *p == '_'))
            ++p;
        // c is already consumed, so words are compared without their first letter. The scan covers
        // the whole word, which keeps "nullx" from passing as null.
        const std::string_view rest(reinterpret_cast<const char*>(start), static_cast<size_t>(p - start));
        const bool known = c == 'n' ? rest == "ull" : c == 't' ? rest == "rue" : c == 'f' && rest == "alse";
        if (known) {
            *cursor = p;
            if (c == 'n')
                out = RJsonValue();
            else
                out = RJsonValue(c == 't');
            return true;
        }
    }
    std::u16string& word = m_word;
    word.assign(1, static_cast<char16_t>(c));
    for (c = m_reader.read(); isLetter(c) || isDigit(c) || c == '_'; c = m_reader.read())
        word.push_back(static_cast<char16_t>(c));
    m_reader.pushBack(c);
    if (word == u"null")
        out = RJsonValue();
    else if (word == u"true")
        out = RJsonValue(true);
    else if (word == u"false")
        out = RJsonValue(false);
    else
        return fail(u"'" + word + u"' 不明な識別子です");
    return true;
}

// Brings c to the next character that is not a blank, a comment or a comma. afterElement comes in
// true when an element was just read, and one comma clears it; a comma met while it is false is an
// error. The caller can thus tell a missing comma, as it is still true, and "[1,]" is accepted
// because the closing bracket is tested first.
[[gnu::always_inline]] inline bool RJsonParser::nextElement(bool& afterElement, int32_t& c)
{
    if (const uint8_t** cursor = m_reader.utf8Cursor()) {
        // Blanks, line breaks and commas straight from the bytes; comments,
        // other characters and the end take the general path.
        const uint8_t* p = *cursor;
        const uint8_t* const end = m_reader.end();
        // Each step leaves p on the last byte it handled, since the loop's own increment moves on;
        // hence the minus one after the run of tabs.
        for (; p < end; ++p) {
            const uint8_t b = *p;
            if (b == ' ' || b == '\t')
                continue;
            if (b == '\n' || b == '\r') {
                ++m_line;
                if (b == '\r' && end - p > 1 && p[1] == '\n')
                    ++p;
                // The indentation that follows, in one step.
                p = tabRunEnd(p + 1, end) - 1;
                continue;
            }
            if (b == ',') {
                if (!afterElement) {
                    *cursor = p + 1;
                    return fail(u"余分な ',' です");
                }
                afterElement = false;
                continue;
            }
            if (b > ' ' && b != '/' && b < 0x80) {
                *cursor = p + 1;
                c = b;
                return true;
            }
            break;
        }
        *cursor = p;
    }
    // Line breaks and commas already passed are recorded in m_line and afterElement, so the slow
    // path continues from the stopping byte with the same state.
    return nextElementSlow(afterElement, c);
}

bool RJsonParser::nextElementSlow(bool& afterElement, int32_t& c)
{
    for (;;) {
        c = m_reader.read();
        if (!skipSpace(c))
            return false;
        if (c == -1)
            return fail(u"予期せぬEOFです");
        if (c != ',')
            return true;
        if (!afterElement)
            return fail(u"余分な ',' です");
        afterElement = false;
    }
}

// Takes the colon after a key and leaves the first character of the value in c.
bool RJsonParser::readColon(int32_t& c)
{
    if (const uint8_t** cursor = m_reader.utf8Cursor()) {
        // The usual ": " on one line straight from the bytes; anything else
        // takes the general path from the same place.
        const uint8_t* const end = m_reader.end();
        const uint8_t* p = *cursor;
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        if (p < end && *p == ':') {
            ++p;
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            if (p < end && *p > ' ' && *p != '/' && *p < 0x80) {
                c = *p;
                *cursor = p + 1;
                return true;
            }
        }
    }
    c = m_reader.read();
    if (!skipSpace(c))
        return false;
    if (c != ':')
        return fail(u"':' が必要です");
    // The end of the text is not an error here: c is then -1, and parseValue reports it.
    c = m_reader.read();
    return skipSpace(c);
}

// The '[' is already taken. Items from base upwards belong to this array; a nested one starts its
// own base above them and cuts the stack back when it closes. In [1,[2,3],4] the inner array has
// base 1, and after it the outer one pushes the finished inner array at index 1.
bool RJsonParser::parseArray(int depth, RJsonValue& out)
{
    // Each level of nesting is a level of recursion, so the limit also bounds the use of the call
    // stack.
    if (depth > kMaxDepth)
        return fail(u"入れ子が深すぎます");
    const size_t base = m_items.size();
    bool afterElement = false;
    for (;;) {
        int32_t c = 0;
        if (!nextElement(afterElement, c))
            return false;
        if (c == ']')
            break;
        // Tested after the closing bracket, so the last element needs no comma behind it.
        if (afterElement)
            return fail(u"',' が必要です");
        // A scalar is read in place: nothing else is pushed while it is read.
        if (c == '[' || c == '{') {
            // The nested container may push onto m_items and move its elements, which would leave
            // a reference into the stack dangling; hence the local value.
            RJsonValue item;
            if (!parseValue(c, depth, item))
                return false;
            m_items.push_back(std::move(item));
        } else if (!parseScalar(c, m_items.emplace_back())) {
            return false;
        }
        afterElement = true;
    }
    // The tail from base becomes the array's content, and the cut leaves the stack as the
    // enclosing container had it. Error returns skip the cut; the destructor clears what they
    // leave.
    out.adoptArray(m_items.data() + base, m_items.size() - base, m_arena);
    m_items.resize(base);
    return true;
}

bool RJsonParser::parseTable(int depth, RJsonValue& out)
{
    if (depth > kMaxDepth)
        return fail(u"入れ子が深すぎます");
    const size_t base = m_members.size();
    // Once a "$binary" member is read the table stands for that binary;
    // the members around it are dropped.
    bool isBinary = false;
    RJsonValue binary;
    bool afterMember = false;
    for (;;) {
        int32_t c = 0;
        if (!nextElement(afterMember, c))
            return false;
        if (c == '}')
            break;
        if (c != '"')
            return unexpected(c);
        if (afterMember)
            return fail(u"',' が必要です");
        // The member is read in its place on the stack; only a container,
        // whose members may move the stack, is read aside first.
        const size_t index = m_members.size();
        RJsonValue::TableEntry& entry = m_members.emplace_back();
        // kInline is passed as the room a key has at any length, so short keys can be widened in a
        // single step.
        if (!parseText<RJsonValue::Key::kInline>([&](size_t length) { return entry.key.fill(length, m_arena); }))
            return false;
        if (!readColon(c))
            return false;
        if (c == '[' || c == '{') {
            RJsonValue value;
            if (!parseValue(c, depth, value))
                return false;
            // Looked up again by index: reading the container may have moved the stack, and entry
            // may no longer be valid.
            m_members[index].value = std::move(value);
        } else if (!parseScalar(c, entry.value)) {
            return false;
        }
        afterMember = true;
        if (isBinary) {
            // Members behind "$binary" are still parsed, so their syntax errors count, but their
            // values are dropped. This covers a second "$binary" too, so the first one stands.
            m_members.pop_back();
            continue;
        }
        RJsonValue::TableEntry& member = m_members[index];
        if (member.value.type() == RJsonValue::String && member.key.view() == u"$binary") {
            isBinary = true;
            // The text is moved out first, because the resize destroys the member that holds it
            // together with those before it.
            const RJsonValue text = std::move(member.value);
            m_members.resize(base);
            if (!parseBinary(text, binary))
                return false;
        }
    }
    if (isBinary) {
        out = std::move(binary);
        return true;
    }
    // sortMembers answers how many members to keep. That many from the front go into the table,
    // and the resize discards whatever is left behind them.
    const size_t kept = RJsonValue::sortMembers(m_members.data() + base, m_members.size() - base);
    out.adoptTable(m_members.data() + base, kept, m_arena);
    m_members.resize(base);
    return true;
}

// Decodes text of the form "scheme/scheme;payload". A missing ';', an empty payload or invalid
// Base64 leaves out cleared without an error, while compressed data that cannot be inflated fails
// the whole document.
bool RJsonParser::parseBinary(const RJsonValue& text, RJsonValue& out)
{
    out.clear();
    const std::u16string_view s(text.stringData(), static_cast<size_t>(text.stringLength()));
    const size_t semicolon = s.find(u';');
    if (semicolon == std::u16string_view::npos)
        return true;
    bool compressed = false;
    const std::u16string_view schemes = s.substr(0, semicolon);
    // Whole names between slashes are compared. For "a/cmpz" the rounds see "a" at 0 and "cmpz" at
    // 2; start then becomes 7, past the size of 6, and the loop ends.
    for (size_t start = 0; start <= schemes.size();) {
        size_t slash = schemes.find(u'/', start);
        if (slash == std::u16string_view::npos)
            slash = schemes.size();
        if (schemes.substr(start, slash - start) == u"cmpz")
            compressed = true;
        start = slash + 1;
    }
    const std::u16string_view payload = s.substr(semicolon + 1);
    if (payload.empty())
        return true;
    rs_ptr<RMemBlock> block = RBase64::decode(payload.size(), payload.data());
    if (!block)
        return true;
    if (compressed) {
        // The size is passed as 0 because the block's own header supplies it.
        block = RCompressUtil::uncompressRZBlock(block, true, 0, 0, 4, RMemBlock_heap::create);
        if (!block)
            return fail(u"圧縮バイナリデータが壊れています");
    }
    // The binary's block lives outside the arena: the tree must release it.
    m_arena->touch();
    out.setBinary(std::move(block));
    return true;
}
