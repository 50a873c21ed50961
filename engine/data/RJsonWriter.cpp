#include "engine/data/RJsonWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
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

// The end of the run from i of ASCII units that need no escape (0x20 to
// 0x7E but '"' and '\\'), tested eight units at a time while they last.
size_t plainEnd(const char16_t* units, size_t i, size_t count)
{
    // A unit is outside 0x20..0x7E when unit - 0x20, compared unsigned, is
    // above 0x5E; flipping the sign bit makes that a signed comparison.
    const __m128i shift = _mm_set1_epi16(0x7FE0);
    const __m128i limit = _mm_set1_epi16(static_cast<int16_t>(0x805E));
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    for (; count - i >= 8; i += 8) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i stop = _mm_or_si128(_mm_cmpgt_epi16(_mm_add_epi16(u, shift), limit),
                                          _mm_or_si128(_mm_cmpeq_epi16(u, quote), _mm_cmpeq_epi16(u, backslash)));
        if (const uint32_t mask = static_cast<uint32_t>(_mm_movemask_epi8(stop)))
            return i + (std::countr_zero(mask) >> 1);
    }
    while (i < count && units[i] < 0x7F && !isEscaped(units[i]))
        ++i;
    return i;
}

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
// whole document and the depth reached.
template <typename Sink>
class RJsonWriter::Emitter {
public:
    Emitter(Sink& out, const Options& options)
        : m_out(out), m_options(options),
          m_plainNewline(std::all_of(options.newline.begin(), options.newline.end(), [](char16_t u) { return u < 0x80; }))
    {
    }

    bool failed() const { return m_failed; }

    void value(int level, const RJsonValue& v, bool bracketOnOwnLine, uint32_t depth)
    {
        switch (v.type()) {
        case RJsonValue::Null:
            m_out.ascii("null"sv);
            break;
        case RJsonValue::Bool:
            m_out.ascii(v.m_u.b ? "true"sv : "false"sv);
            break;
        case RJsonValue::Int: {
            char text[12];
            m_out.ascii(std::string_view(text, std::to_chars(text, text + sizeof text, v.m_u.i).ptr));
            break;
        }
        case RJsonValue::Real: {
            char text[RJsonValue::kRealTextSize];
            m_out.ascii(std::string_view(text, RJsonValue::realText(v.m_u.r, text)));
            break;
        }
        case RJsonValue::String:
            m_out.ascii('"');
            escaped(v.stringView());
            m_out.ascii('"');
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

private:
    // Runs without escapes go in whole; escapeJson serves each unit that
    // needs one.
    void escaped(std::u16string_view text)
    {
        const char16_t* units = text.data();
        const size_t count = text.size();
        for (size_t i = 0; i < count;) {
            const size_t end = plainEnd(units, i, count);
            m_out.plain(units + i, end - i);
            i = end;
            if (i == count)
                break;
            if (isEscaped(units[i])) {
                const std::u16string escape = RStringUtil::escapeJson(units + i, 1);
                m_out.plain(escape.data(), escape.size());
                ++i;
                continue;
            }
            size_t other = i + 1;
            while (other < count && units[other] >= 0x80 && !isEscaped(units[other]))
                ++other;
            m_out.text(units + i, other - i);
            i = other;
        }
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

    void newline()
    {
        if (m_plainNewline)
            m_out.plain(m_options.newline.data(), m_options.newline.size());
        else
            m_out.text(m_options.newline.data(), m_options.newline.size());
    }
    void indent(int level) { m_out.repeat(static_cast<size_t>(level), '\t'); }

    void lineStart(int level, bool bracketOnOwnLine)
    {
        if (bracketOnOwnLine) {
            newline();
            indent(level);
        }
    }

    void base64(const uint8_t* bytes, size_t size)
    {
        const std::u16string text = RBase64::encode(bytes, size);
        m_out.text(text.data(), text.size());
    }

    void binary(const RJsonValue& v)
    {
        const rs_ptr<RMemBlock> block = v.binary();
        const uint8_t* bytes = block ? block->data() : nullptr;
        const size_t size = block ? static_cast<size_t>(block->size()) : 0;
        if (m_options.compressBinaries) {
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

    void array(int level, const RJsonValue& v, bool bracketOnOwnLine, uint32_t depth)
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
        const bool commaAfterEvery = m_options.commaAfterEvery;
        if (n <= kScalarRun && static_cast<size_t>(scalarRun(items, 0)) == n) {
            m_out.ascii("[ "sv);
            for (size_t i = 0; i < n; ++i) {
                value(level + 1, items[i], false, depth);
                if (commaAfterEvery || i + 1 < n)
                    m_out.ascii(", "sv);
            }
            m_out.ascii(" ]"sv);
            return;
        }
        lineStart(level, bracketOnOwnLine);
        m_out.ascii('[');
        newline();
        for (size_t i = 0; i < n && !m_failed;) {
            const int run = scalarRun(items, i);
            indent(level + 1);
            if (run >= 2) {
                for (int k = 0; k < run; ++k, ++i) {
                    value(level + 1, items[i], false, depth);
                    if (commaAfterEvery || i + 1 < n)
                        m_out.ascii(", "sv);
                }
            } else {
                value(level + 1, items[i], false, depth);
                if (commaAfterEvery || i + 1 < n)
                    m_out.ascii(',');
                ++i;
            }
            newline();
        }
        indent(level);
        m_out.ascii(']');
    }

    void member(int level, std::u16string_view key, const RJsonValue& v, bool last, uint32_t depth)
    {
        if (v.type() == RJsonValue::Int && level >= 0 && m_plainNewline && plainEnd(key.data(), 0, key.size()) == key.size()) {
            intMember(static_cast<size_t>(level) + 1, key, v.m_u.i, last);
            return;
        }
        indent(level + 1);
        m_out.ascii('"');
        escaped(key);
        m_out.ascii("\": "sv);
        value(level + 1, v, true, depth);
        if (m_options.commaAfterEvery || !last)
            m_out.ascii(',');
        newline();
    }

    // The usual member line, an int under a key without escapes, written
    // in one piece: the same text as the general path.
    void intMember(size_t tabs, std::u16string_view key, int32_t value, bool last)
    {
        const std::u16string& newline = m_options.newline;
        auto* const start = m_out.reserve(tabs + key.size() + 16 + newline.size());
        using Char = std::remove_pointer_t<decltype(start)>;
        auto* w = std::fill_n(start, tabs, Char('\t'));
        *w++ = Char('"');
        w = std::transform(key.begin(), key.end(), w, [](char16_t u) { return static_cast<Char>(u); });
        *w++ = Char('"');
        *w++ = Char(':');
        *w++ = Char(' ');
        char text[12];
        w = std::copy(text, std::to_chars(text, text + sizeof text, value).ptr, w);
        if (m_options.commaAfterEvery || !last)
            *w++ = Char(',');
        w = std::transform(newline.begin(), newline.end(), w, [](char16_t u) { return static_cast<Char>(u); });
        m_out.commit(static_cast<size_t>(w - start));
    }

    void table(int level, const RJsonValue& v, bool bracketOnOwnLine, uint32_t depth)
    {
        lineStart(level, bracketOnOwnLine);
        m_out.ascii('{');
        newline();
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
            for (size_t i = 0; i < members.size() && !m_failed; ++i)
                member(level, members[i].keyView(), members[i].value, i + 1 == members.size(), depth);
        }
        indent(level);
        m_out.ascii('}');
    }

    Sink& m_out;
    const Options& m_options;
    // The newline text is written as it is, without a scan, when it is
    // plain ASCII.
    const bool m_plainNewline;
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
    emitter.value(level, value, options.bracketOnOwnLine, 0);
    if (emitter.failed())
        return {};
    return std::u16string(sink.finish());
}

template <typename Sink>
bool RJsonWriter::writeDocumentTo(Sink& sink, const RJsonValue& value, bool header, const std::u16string& newline,
                                  const std::optional<std::u16string>& headerText, bool compress)
{
    if (header) {
        const std::u16string text = headerText
            ? *headerText
            : RStringUtil::format(u"//このJSONデータは \"%ls\" によって自動生成されました", RSystem::title());
        if (!text.empty()) {
            sink.text(text.data(), text.size());
            sink.text(newline.data(), newline.size());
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
    sink.text(newline.data(), newline.size());
    return true;
}

std::u16string RJsonWriter::writeDocument(const RJsonValue& value, bool header, const std::u16string& newline,
                                          const std::optional<std::u16string>& headerText, bool compress)
{
    RJsonUtf16Sink sink;
    if (!writeDocumentTo(sink, value, header, newline, headerText, compress))
        return {};
    return std::u16string(sink.finish());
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
