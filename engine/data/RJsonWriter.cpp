#include "engine/data/RJsonWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <emmintrin.h>

#include "engine/core/RStringUtil.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTextConverter.h"
#include "engine/data/RBase64.h"
#include "engine/data/RCompressUtil.h"
#include "engine/data/RJsonTextSink.h"

using namespace std::string_view_literals;

namespace {

// Room for the text of a null, bool, int or real.
constexpr size_t kScalarRoom = 32;
// Room for one unit of a string: an escape is at most "\u00XX".
constexpr size_t kUnitRoom = 6;
// Strings longer than this are written in pieces, each in its own room.
constexpr size_t kPiece = 1024;
// Keys up to this many units take the short path of a member line.
constexpr size_t kShortKey = 16;
// Indentation up to this many tabs is stored as one fixed-width copy.
constexpr size_t kTabRun = 32;
// Newlines up to this many units are stored as one fixed-width copy.
constexpr size_t kShortNewline = 16;
static_assert(kTabRun <= RJsonTextBuffer<char>::kSlack && kShortNewline <= RJsonTextBuffer<char>::kSlack);

bool isScalar(const RJsonValue& v)
{
    const RJsonValue::Type t = v.type();
    return t == RJsonValue::Null || t == RJsonValue::Bool || t == RJsonValue::Int || t == RJsonValue::Real;
}

// The units that escapeJson changes, below 0xAE; none above.
constexpr std::array<bool, 0xAE> kEscaped = [] {
    std::array<bool, 0xAE> t{};
    for (size_t c = 0; c < t.size(); ++c)
        t[c] = c < 0x20 || c == u'"' || c == u'\\' || (c >= 0x7F && c <= 0xA0) || c == 0xAD;
    return t;
}();

bool isEscaped(char16_t u) { return u < kEscaped.size() && kEscaped[u]; }

// The escape of a unit that isEscaped, as escapeJson writes it.
template <typename Char>
Char* escape(Char* w, char16_t u)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    char letter = 0;
    switch (u) {
    case u'\b': letter = 'b'; break;
    case u'\t': letter = 't'; break;
    case u'\n': letter = 'n'; break;
    case u'\f': letter = 'f'; break;
    case u'\r': letter = 'r'; break;
    case u'"': letter = '"'; break;
    case u'\\': letter = '\\'; break;
    default: break;
    }
    w[0] = Char('\\');
    if (letter) {
        w[1] = Char(letter);
        return w + 2;
    }
    w[1] = Char('u');
    for (int k = 0; k < 4; ++k)
        w[2 + k] = Char(kHex[(u >> (12 - 4 * k)) & 0xF]);
    return w + 6;
}

// Lanes that end a plain run: outside 0x20..0x7E, or '"' or '\\'. A unit
// is outside when unit - 0x20, compared unsigned, is above 0x5E; flipping
// the sign bit makes that a signed comparison.
__m128i stops(__m128i u)
{
    const __m128i outside = _mm_cmpgt_epi16(_mm_add_epi16(u, _mm_set1_epi16(0x7FE0)),
                                            _mm_set1_epi16(static_cast<int16_t>(0x805E)));
    return _mm_or_si128(outside, _mm_or_si128(_mm_cmpeq_epi16(u, _mm_set1_epi16('"')),
                                              _mm_cmpeq_epi16(u, _mm_set1_epi16('\\'))));
}

// Stores a block of N (8 or 4) units at w, narrowed to Char, and returns
// how many of them from the first are plain. Units past those are stored
// too but not counted: the next write covers them.
template <size_t N, typename Char>
size_t plainBlock(const char16_t* units, Char* w)
{
    const __m128i u = N == 8 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(units))
                             : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units));
    if constexpr (sizeof(Char) == 1) {
        const __m128i bytes = _mm_packus_epi16(u, u);
        if constexpr (N == 8) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(w), bytes);
        } else {
            const int32_t word = _mm_cvtsi128_si32(bytes);
            std::memcpy(w, &word, 4);
        }
    } else if constexpr (N == 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), u);
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w), u);
    }
    const uint32_t mask = static_cast<uint32_t>(_mm_movemask_epi8(stops(u))) | (1u << (2 * N));
    return static_cast<size_t>(std::countr_zero(mask)) >> 1;
}

// Copies the plain units from i on (ASCII that needs no escape) to w and
// returns the index of the first other unit, or count. A tail shorter than
// a block is tested as the block that ends the text, overlapping units
// already copied, when the run from i is long enough; w has room for every
// unit from i.
template <typename Char>
[[gnu::always_inline]] inline size_t copyPlain(const char16_t* units, size_t i, size_t count, Char*& w)
{
    const size_t start = i;
    while (count - i >= 8) {
        const size_t n = plainBlock<8>(units + i, w);
        i += n;
        w += n;
        if (n < 8)
            return i;
    }
    if (i == count)
        return i;
    if (count - start >= 8) {
        const size_t copied = i - (count - 8);
        const size_t n = plainBlock<8>(units + count - 8, w - copied);
        w += n - copied;
        return count - 8 + n;
    }
    if (count - i >= 4) {
        const size_t n = plainBlock<4>(units + i, w);
        i += n;
        w += n;
        if (n < 4 || i == count)
            return i;
        const size_t copied = i - (count - 4);
        const size_t last = plainBlock<4>(units + count - 4, w - copied);
        w += last - copied;
        return count - 4 + last;
    }
    for (; i < count && units[i] < 0x7F && !isEscaped(units[i]); ++i)
        *w++ = static_cast<Char>(units[i]);
    return i;
}

// Writes ASCII text of a known length.
template <typename Char, size_t N>
Char* word(Char* w, const char (&text)[N])
{
    for (size_t i = 0; i + 1 < N; ++i)
        w[i] = Char(text[i]);
    return w + N - 1;
}

// The decimal text of an int, as to_chars writes it, straight into w: the
// digit count comes first (from the bit width), then pairs of digits from
// the last.
template <typename Char>
Char* intText(Char* w, int32_t value)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    static constexpr uint32_t kTens[] = {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    uint32_t u = static_cast<uint32_t>(value);
    if (value < 0) {
        *w++ = Char('-');
        u = 0u - u;
    }
    const uint32_t log = (static_cast<uint32_t>(std::bit_width(u | 1)) * 1233) >> 12;
    Char* const end = w + log + 1 - (u < kTens[log]);
    Char* p = end;
    for (; u >= 100; u /= 100) {
        p -= 2;
        p[0] = Char(kPairs[u % 100 * 2]);
        p[1] = Char(kPairs[u % 100 * 2 + 1]);
    }
    if (u >= 10) {
        p[-2] = Char(kPairs[u * 2]);
        p[-1] = Char(kPairs[u * 2 + 1]);
    } else {
        p[-1] = Char('0' + u);
    }
    return end;
}

template <typename Char>
constexpr std::array<Char, kTabRun> kTabs = [] {
    std::array<Char, kTabRun> t{};
    t.fill(Char('\t'));
    return t;
}();

std::vector<RJsonValue> elementsOf(const RJsonValue& value)
{
    std::vector<RJsonValue> items;
    const int32_t n = value.count();
    items.reserve(static_cast<size_t>(n));
    RJsonValue::ArrayIterator it = value.arrayBegin();
    for (int32_t i = 0; i < n; ++i, ++it)
        items.push_back(it.value());
    return items;
}

} // namespace

// One writing pass into one sink, carrying the options that hold for the
// whole document and the depth reached. Each line, or the start of one,
// is written through one room taken from the sink.
template <typename Sink>
class RJsonWriter::Emitter {
    using Char = typename Sink::Char;

public:
    Emitter(Sink& out, const Options& options) : m_out(out), m_commaAfterEvery(options.commaAfterEvery),
                                                  m_compressBinaries(options.compressBinaries)
    {
        // The newline is encoded once: ASCII lies on both sides of every
        // newline, so its encoding never depends on what is around it.
        const std::u16string& newline = options.newline;
        m_newline.resize(std::max(newline.size() * Sink::kEncodedRoom, kShortNewline));
        m_newlineSize = static_cast<size_t>(Sink::encode(m_newline.data(), newline.data(), newline.size()) -
                                            m_newline.data());
    }

    bool failed() const { return m_failed; }

    void value(size_t level, const RJsonValue& v, bool bracketOnOwnLine, uint32_t depth)
    {
        switch (v.type()) {
        case RJsonValue::Null:
        case RJsonValue::Bool:
        case RJsonValue::Int:
        case RJsonValue::Real:
            m_out.commit(scalar(m_out.reserve(kScalarRoom), v));
            break;
        case RJsonValue::String:
            string(v.stringView());
            break;
        case RJsonValue::Binary:
            binary(v);
            break;
        case RJsonValue::Array:
        case RJsonValue::Table:
            if (depth >= RJsonValue::kMaxDepth) {
                m_failed = true;
                return;
            }
            if (v.type() == RJsonValue::Array)
                array(level, v, bracketOnOwnLine, depth + 1);
            else
                table(level, v, bracketOnOwnLine, depth + 1);
            break;
        }
    }

    void lineEnd() { m_out.commit(newline(m_out.reserve(m_newlineSize))); }

private:
    static_assert(kScalarRoom >= RJsonValue::kRealTextSize);

    static Char* realText(Char* w, float value)
    {
        if constexpr (sizeof(Char) == 1)
            return w + RJsonValue::realText(value, *reinterpret_cast<char(*)[RJsonValue::kRealTextSize]>(w));
        char text[RJsonValue::kRealTextSize];
        return std::copy_n(text, RJsonValue::realText(value, text), w);
    }

    static Char* scalar(Char* w, const RJsonValue& v)
    {
        switch (v.type()) {
        case RJsonValue::Null:
            return word(w, "null");
        case RJsonValue::Bool:
            return v.m_u.b ? word(w, "true") : word(w, "false");
        case RJsonValue::Int:
            return intText(w, v.m_u.i);
        default:
            return realText(w, v.m_u.r);
        }
    }

    // The room of a value that is written in the room of its line (a
    // scalar, or a string that fits one piece), else 0.
    static size_t inlineRoom(const RJsonValue& v)
    {
        if (isScalar(v))
            return kScalarRoom;
        if (v.type() == RJsonValue::String && static_cast<size_t>(v.stringLength()) <= kPiece)
            return 2 + kUnitRoom * static_cast<size_t>(v.stringLength());
        return 0;
    }
    static Char* inlineValue(Char* w, const RJsonValue& v)
    {
        return isScalar(v) ? scalar(w, v) : quoted(w, v.stringView());
    }

    // Runs without escapes are copied whole; each unit that needs one is
    // escaped as escapeJson does; other runs go through the sink's encoding.
    // w has kUnitRoom for each unit.
    static Char* body(Char* w, const char16_t* units, size_t count)
    {
        const size_t i = copyPlain(units, 0, count, w);
        return i == count ? w : bodyFrom(w, units, i, count);
    }
    // The rest of a body from the first unit that is not plain.
    [[gnu::noinline]] static Char* bodyFrom(Char* w, const char16_t* units, size_t i, size_t count)
    {
        do {
            if (isEscaped(units[i])) {
                w = escape(w, units[i++]);
            } else {
                size_t other = i + 1;
                while (other < count && units[other] >= 0x80 && !isEscaped(units[other]))
                    ++other;
                w = Sink::encode(w, units + i, other - i);
                i = other;
            }
            i = copyPlain(units, i, count, w);
        } while (i < count);
        return w;
    }
    // A string of at most kPiece units, in quotes.
    static Char* quoted(Char* w, std::u16string_view text)
    {
        *w++ = Char('"');
        w = body(w, text.data(), text.size());
        *w++ = Char('"');
        return w;
    }
    // A string of any length, in pieces that never split a surrogate pair.
    void string(std::u16string_view text)
    {
        if (text.size() <= kPiece) {
            m_out.commit(quoted(m_out.reserve(2 + kUnitRoom * text.size()), text));
            return;
        }
        Char* w = m_out.reserve(1);
        *w++ = Char('"');
        m_out.commit(w);
        for (size_t i = 0; i < text.size();) {
            size_t end = std::min(text.size(), i + kPiece);
            // A piece never ends with a high surrogate.
            if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)
                --end;
            m_out.commit(body(m_out.reserve(kUnitRoom * (end - i)), text.data() + i, end - i));
            i = end;
        }
        w = m_out.reserve(1);
        *w++ = Char('"');
        m_out.commit(w);
    }

    // The storages of a table's members are fetched before the first is
    // written: parsed storages lie in closing order, not in the order they
    // are written, so each would otherwise cost a cache miss.
    static void prefetch(const RJsonValue& v)
    {
        if (v.ownsStorage()) {
            // The store's header, and the start of the elements after it.
            const char* store = static_cast<const char*>(v.m_u.ptr);
            __builtin_prefetch(store);
            __builtin_prefetch(store + 64);
        }
    }

    Char* newline(Char* w) const
    {
        if (m_newlineSize <= kShortNewline) [[likely]] {
            std::memcpy(w, m_newline.data(), kShortNewline * sizeof(Char));
            return w + m_newlineSize;
        }
        return std::copy_n(m_newline.data(), m_newlineSize, w);
    }
    static Char* indent(Char* w, size_t tabs)
    {
        if (tabs <= kTabRun) [[likely]] {
            std::memcpy(w, kTabs<Char>.data(), kTabRun * sizeof(Char));
            return w + tabs;
        }
        return std::fill_n(w, tabs, Char('\t'));
    }
    Char* comma(Char* w, bool last) const
    {
        if (m_commaAfterEvery || !last)
            *w++ = Char(',');
        return w;
    }
    // The newline and indentation before a bracket that goes on its own
    // line, and their room.
    size_t lineStartRoom(size_t level, bool bracketOnOwnLine) const
    {
        return bracketOnOwnLine ? m_newlineSize + level : 0;
    }
    Char* lineStart(Char* w, size_t level, bool bracketOnOwnLine) const
    {
        return bracketOnOwnLine ? indent(newline(w), level) : w;
    }
    // The indentation and closing bracket of a multi-line array or table.
    void close(size_t level, char bracket)
    {
        Char* w = indent(m_out.reserve(level + 1), level);
        *w++ = Char(bracket);
        m_out.commit(w);
    }

    void base64(const uint8_t* bytes, size_t size)
    {
        const std::u16string text = RBase64::encode(bytes, size);
        m_out.commit(std::transform(text.begin(), text.end(), m_out.reserve(text.size()),
                                    [](char16_t u) { return static_cast<Char>(u); }));
    }

    void binary(const RJsonValue& v)
    {
        const rs_ptr<RMemBlock> block = v.binary();
        const uint8_t* bytes = block ? block->data() : nullptr;
        const size_t size = block ? static_cast<size_t>(block->size()) : 0;
        if (m_compressBinaries) {
            const rs_ptr<RMemBlock> rz = RCompressUtil::compressRZ(size, bytes);
            // The RZ header costs 6 bytes: small payloads stay plain.
            if (rz && static_cast<size_t>(rz->size()) + 5 < size) {
                m_out.ascii("{\"$binary\":\"base64/cmpz;"sv);
                base64(rz->data(), static_cast<size_t>(rz->size()));
                m_out.ascii("\"}"sv);
                return;
            }
        }
        m_out.ascii("{\"$binary\":\"base64;"sv);
        base64(bytes, size);
        m_out.ascii("\"}"sv);
    }

    // count scalars from items on, each followed by ", " but the last of
    // the array unless every element takes a comma.
    Char* scalars(Char* w, const RJsonValue* items, size_t count, bool endsArray) const
    {
        for (size_t k = 0; k < count; ++k) {
            w = scalar(w, items[k]);
            if (m_commaAfterEvery || !endsArray || k + 1 < count)
                w = word(w, ", ");
        }
        return w;
    }

    void array(size_t level, const RJsonValue& v, bool bracketOnOwnLine, uint32_t depth)
    {
        std::vector<RJsonValue> decoded;
        if (v.isPacked())
            decoded = elementsOf(v);
        const std::span<const RJsonValue> items = v.isPacked()
            ? std::span<const RJsonValue>(decoded)
            : std::span<const RJsonValue>(v.ownedItems().data(), v.ownedItems().size());
        if (items.empty()) {
            m_out.ascii("[]"sv);
            return;
        }
        const size_t n = items.size();
        if (n <= kScalarRun && static_cast<size_t>(scalarRun(items, 0)) == n) {
            Char* w = word(m_out.reserve(4 + n * (kScalarRoom + 2)), "[ ");
            m_out.commit(word(scalars(w, items.data(), n, true), " ]"));
            return;
        }
        Char* w = m_out.reserve(lineStartRoom(level, bracketOnOwnLine) + 1 + m_newlineSize);
        w = lineStart(w, level, bracketOnOwnLine);
        *w++ = Char('[');
        m_out.commit(newline(w));
        const size_t tabs = level + 1;
        for (size_t i = 0; i < n && !m_failed;) {
            const size_t run = static_cast<size_t>(scalarRun(items, i));
            if (run >= 2) {
                w = indent(m_out.reserve(tabs + run * (kScalarRoom + 2) + m_newlineSize), tabs);
                w = scalars(w, items.data() + i, run, i + run == n);
                m_out.commit(newline(w));
                i += run;
                continue;
            }
            const RJsonValue& e = items[i];
            const bool last = ++i == n;
            if (const size_t room = inlineRoom(e)) {
                w = indent(m_out.reserve(tabs + room + 1 + m_newlineSize), tabs);
                m_out.commit(newline(comma(inlineValue(w, e), last)));
                continue;
            }
            m_out.commit(indent(m_out.reserve(tabs), tabs));
            value(tabs, e, false, depth);
            m_out.commit(newline(comma(m_out.reserve(1 + m_newlineSize), last)));
        }
        close(level, ']');
    }

    // The usual member line, a short key without escapes over a scalar,
    // in one room; false, with nothing written, for any other member.
    bool shortMember(size_t tabs, std::u16string_view key, const RJsonValue& v, bool last)
    {
        if (key.size() > kShortKey || !isScalar(v))
            return false;
        // Taken before the text is written: stores of units may alias them.
        const bool comma = m_commaAfterEvery || !last;
        const size_t newlineSize = m_newlineSize;
        Char* w = indent(m_out.reserve(tabs + kShortKey + 4 + kScalarRoom + 1 + newlineSize), tabs);
        *w++ = Char('"');
        if (copyPlain(key.data(), 0, key.size(), w) != key.size())
            return false;
        w = word(w, "\": ");
        w = v.type() == RJsonValue::Int ? intText(w, v.m_u.i) : scalar(w, v);
        *w = Char(',');
        m_out.commit(newline(w + comma));
        return true;
    }

    [[gnu::noinline]] void member(size_t level, std::u16string_view key, const RJsonValue& v, bool last,
                                  uint32_t depth)
    {
        const size_t tabs = level + 1;
        if (key.size() <= kPiece) {
            const size_t room = inlineRoom(v);
            Char* w = m_out.reserve(tabs + 4 + kUnitRoom * key.size() + room + 1 + m_newlineSize);
            w = word(quoted(indent(w, tabs), key), ": ");
            if (room) {
                m_out.commit(newline(comma(inlineValue(w, v), last)));
                return;
            }
            m_out.commit(w);
        } else {
            m_out.commit(indent(m_out.reserve(tabs), tabs));
            string(key);
            m_out.ascii(": "sv);
        }
        value(tabs, v, true, depth);
        m_out.commit(newline(comma(m_out.reserve(1 + m_newlineSize), last)));
    }

    void table(size_t level, const RJsonValue& v, bool bracketOnOwnLine, uint32_t depth)
    {
        Char* w = m_out.reserve(lineStartRoom(level, bracketOnOwnLine) + 1 + m_newlineSize);
        w = lineStart(w, level, bracketOnOwnLine);
        *w++ = Char('{');
        m_out.commit(newline(w));
        if (v.isPacked()) {
            // Packed tables come in hash order.
            std::vector<Member> members;
            members.reserve(static_cast<size_t>(v.count()));
            for (RJsonValue::TableIterator it = v.tableBegin(), end = v.tableEnd(); !(it == end); ++it)
                members.push_back(Member{it.key(), it.value()});
            std::stable_sort(members.begin(), members.end(),
                             [](const Member& a, const Member& b) { return a.key < b.key; });
            for (size_t i = 0; i < members.size() && !m_failed; ++i)
                member(level, members[i].key, members[i].value, i + 1 == members.size(), depth);
        } else {
            const RJsonValue::Members& members = v.ownedMembers();
            for (const RJsonValue::TableEntry& m : members)
                prefetch(m.value);
            const size_t n = members.size();
            for (size_t i = 0; i < n && !m_failed; ++i) {
                const RJsonValue::TableEntry& m = members[i];
                if (!shortMember(level + 1, m.keyView(), m.value, i + 1 == n))
                    member(level, m.keyView(), m.value, i + 1 == n, depth);
            }
        }
        close(level, '}');
    }

    Sink& m_out;
    const bool m_commaAfterEvery;
    const bool m_compressBinaries;
    // The newline in the sink's encoding, padded for a fixed-width copy.
    std::basic_string<Char> m_newline;
    size_t m_newlineSize = 0;
    bool m_failed = false;
};

void RJsonWriter::indent(std::u16string& out, int level) { out.append(static_cast<size_t>(level), u'\t'); }

int RJsonWriter::scalarRun(std::span<const RJsonValue> items, size_t index)
{
    int run = 0;
    while (run < kScalarRun && index + run < items.size() && isScalar(items[index + run]))
        ++run;
    return run;
}

std::u16string RJsonWriter::write(int level, const RJsonValue& value, const Options& options)
{
    RJsonUtf16Sink sink;
    Emitter<RJsonUtf16Sink> emitter(sink, options);
    // A level below 0 indents as 0.
    emitter.value(static_cast<size_t>(std::max(level, 0)), value, options.bracketOnOwnLine, 0);
    if (emitter.failed())
        return {};
    return sink.finish();
}

template <typename Sink>
bool RJsonWriter::writeDocumentTo(Sink& sink, const RJsonValue& value, bool header, const std::u16string& newline,
                                  const std::optional<std::u16string>& headerText, bool compress)
{
    if (header) {
        const std::u16string text = headerText
            ? *headerText
            : RStringUtil::format(u"//このJSONデータは \"%ls\" によって自動生成されました", RSystem::title());
        // In one piece: a surrogate pair may span the two.
        if (!text.empty()) {
            const std::u16string line = text + newline;
            sink.text(line.data(), line.size());
        }
    }
    Options options;
    options.newline = newline;
    options.compressBinaries = compress;
    options.commaAfterEvery = header;
    Emitter<Sink> emitter(sink, options);
    emitter.value(0, value, false, 0);
    if (emitter.failed())
        return false;
    emitter.lineEnd();
    return true;
}

std::u16string RJsonWriter::writeDocument(const RJsonValue& value, bool header, const std::u16string& newline,
                                          const std::optional<std::u16string>& headerText, bool compress)
{
    RJsonUtf16Sink sink;
    if (!writeDocumentTo(sink, value, header, newline, headerText, compress))
        return {};
    return sink.finish();
}

rs_ptr<RMemBlock> RJsonWriter::writeFile(const RJsonValue& value, RTextEncoding encoding, bool header,
                                         const std::u16string& newline,
                                         const std::optional<std::u16string>& headerText, bool compress,
                                         bool byteOrderMark)
{
    // UTF-8 goes straight into the file image's bytes; other encodings are
    // converted from the UTF-16 text.
    std::span<const uint8_t> mark;
    if (byteOrderMark)
        mark = RTextConverter::bomBytes(encoding);
    if (encoding == RTextEncoding::UTF8) {
        RJsonUtf8Sink sink;
        sink.raw(mark);
        if (!writeDocumentTo(sink, value, header, newline, headerText, compress))
            return {};
        return sink.finish();
    }
    std::string converted;
    const std::u16string text = writeDocument(value, header, newline, headerText, compress);
    if (text.empty() || !RTextConverter::toStdString(converted, text.data(), text.size(), encoding))
        return {};
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(mark.size() + converted.size()), 4);
    if (!block)
        return {};
    std::copy(converted.begin(), converted.end(), std::copy(mark.begin(), mark.end(), block->data()));
    return block;
}
