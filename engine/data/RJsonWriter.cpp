#include "engine/data/RJsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "engine/core/RStringUtil.h"
#include "engine/core/RSystem.h"
#include "engine/core/RTextConverter.h"
#include "engine/data/RBase64.h"
#include "engine/data/RCompressUtil.h"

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

// One writing pass into one growing text, carrying the options that hold
// for the whole document and the depth reached.
class RJsonWriter::Emitter {
public:
    Emitter(std::u16string& out, const Options& options) : m_out(out), m_options(options) {}

    bool failed() const { return m_failed; }

    void value(int level, const RJsonValue& v, bool bracketOnOwnLine, uint32_t depth)
    {
        switch (v.type()) {
        case RJsonValue::Null:
            m_out += u"null"sv;
            break;
        case RJsonValue::Bool:
            m_out += v.m_u.b ? u"true"sv : u"false"sv;
            break;
        case RJsonValue::Int: {
            char text[12];
            m_out.append(text, std::to_chars(text, text + sizeof text, v.m_u.i).ptr);
            break;
        }
        case RJsonValue::Real: {
            char text[RJsonValue::kRealTextSize];
            m_out.append(text, text + RJsonValue::realText(v.m_u.r, text));
            break;
        }
        case RJsonValue::String:
            m_out += u'"';
            escaped(v.stringData(), static_cast<size_t>(v.stringLength()));
            m_out += u'"';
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
    void escaped(const char16_t* units, size_t count)
    {
        size_t run = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!isEscaped(units[i]))
                continue;
            m_out.append(units + run, i - run);
            m_out += RStringUtil::escapeJson(units + i, 1);
            run = i + 1;
        }
        m_out.append(units + run, count - run);
    }

    void indent(int level) { m_out.append(static_cast<size_t>(level), u'\t'); }

    void lineStart(int level, bool bracketOnOwnLine)
    {
        if (bracketOnOwnLine) {
            m_out += m_options.newline;
            indent(level);
        }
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
                m_out += u"{\"$binary\":\"base64/cmpz;"sv;
                m_out += RBase64::encode(rz->data(), static_cast<size_t>(rz->size()));
                m_out += u"\"}"sv;
                return;
            }
        }
        m_out += u"{\"$binary\":\"base64;"sv;
        m_out += RBase64::encode(bytes, size);
        m_out += u"\"}"sv;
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
            m_out += u"[]"sv;
            return;
        }
        const size_t n = items.size();
        const bool commaAfterEvery = m_options.commaAfterEvery;
        if (n <= kScalarRun && static_cast<size_t>(scalarRun(items, 0)) == n) {
            m_out += u"[ "sv;
            for (size_t i = 0; i < n; ++i) {
                value(level + 1, items[i], false, depth);
                if (commaAfterEvery || i + 1 < n)
                    m_out += u", "sv;
            }
            m_out += u" ]"sv;
            return;
        }
        lineStart(level, bracketOnOwnLine);
        m_out += u'[';
        m_out += m_options.newline;
        for (size_t i = 0; i < n && !m_failed;) {
            const int run = scalarRun(items, i);
            indent(level + 1);
            if (run >= 2) {
                for (int k = 0; k < run; ++k, ++i) {
                    value(level + 1, items[i], false, depth);
                    if (commaAfterEvery || i + 1 < n)
                        m_out += u", "sv;
                }
            } else {
                value(level + 1, items[i], false, depth);
                if (commaAfterEvery || i + 1 < n)
                    m_out += u',';
                ++i;
            }
            m_out += m_options.newline;
        }
        indent(level);
        m_out += u']';
    }

    void table(int level, const RJsonValue& v, bool bracketOnOwnLine, uint32_t depth)
    {
        lineStart(level, bracketOnOwnLine);
        m_out += u'{';
        m_out += m_options.newline;
        auto member = [&](std::u16string_view key, const RJsonValue& value, bool last) {
            indent(level + 1);
            m_out += u'"';
            escaped(key.data(), key.size());
            m_out += u"\": "sv;
            this->value(level + 1, value, true, depth);
            if (m_options.commaAfterEvery || !last)
                m_out += u',';
            m_out += m_options.newline;
        };
        if (v.isPacked()) {
            // Packed tables come in hash order.
            std::vector<Member> members;
            members.reserve(static_cast<size_t>(v.count()));
            for (RJsonValue::TableIterator it = v.tableBegin(), end = v.tableEnd(); !(it == end); ++it)
                members.push_back(Member{it.key(), it.value()});
            std::stable_sort(members.begin(), members.end(),
                             [](const Member& a, const Member& b) { return a.key < b.key; });
            for (size_t i = 0; i < members.size() && !m_failed; ++i)
                member(members[i].key, members[i].value, i + 1 == members.size());
        } else {
            const RJsonValue::Members& members = v.ownedMembers();
            for (size_t i = 0; i < members.size() && !m_failed; ++i)
                member(members[i].keyView(), members[i].value, i + 1 == members.size());
        }
        indent(level);
        m_out += u'}';
    }

    std::u16string& m_out;
    const Options& m_options;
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
    std::u16string out;
    Emitter emitter(out, options);
    emitter.value(level, value, options.bracketOnOwnLine, 0);
    if (emitter.failed())
        out.clear();
    return out;
}

std::u16string RJsonWriter::writeDocument(const RJsonValue& value, bool header, const std::u16string& newline,
                                          const std::optional<std::u16string>& headerText, bool compress)
{
    std::u16string out;
    if (header) {
        const std::u16string text = headerText
            ? *headerText
            : RStringUtil::format(u"//このJSONデータは \"%ls\" によって自動生成されました", RSystem::title());
        if (!text.empty()) {
            out += text;
            out += newline;
        }
    }
    Options options;
    options.newline = newline;
    options.compressBinaries = compress;
    options.commaAfterEvery = header;
    Emitter emitter(out, options);
    emitter.value(0, value, false, 0);
    if (emitter.failed())
        return {};
    out += newline;
    return out;
}

rs_ptr<RMemBlock> RJsonWriter::writeFile(const RJsonValue& value, RTextEncoding encoding, bool header,
                                         const std::u16string& newline,
                                         const std::optional<std::u16string>& headerText, bool compress,
                                         bool byteOrderMark)
{
    const std::u16string text = writeDocument(value, header, newline, headerText, compress);
    if (text.empty())
        return {};
    std::span<const uint8_t> mark;
    if (byteOrderMark)
        mark = RTextConverter::bomBytes(encoding);
    // ASCII text is its own UTF-8: it is narrowed into the block without a
    // converted copy.
    const bool ascii = encoding == RTextEncoding::UTF8 &&
                       std::all_of(text.begin(), text.end(), [](char16_t u) { return u < 0x80; });
    std::string bytes;
    if (!ascii && !RTextConverter::toStdString(bytes, text.data(), text.size(), encoding))
        return {};
    const size_t size = ascii ? text.size() : bytes.size();
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(mark.size() + size), 4);
    if (!block)
        return {};
    uint8_t* out = std::copy(mark.begin(), mark.end(), block->data());
    if (ascii)
        std::copy(text.begin(), text.end(), out);
    else
        std::copy(bytes.begin(), bytes.end(), out);
    return block;
}
