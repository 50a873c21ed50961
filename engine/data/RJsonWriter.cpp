#include "engine/data/RJsonWriter.h"

#include <algorithm>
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

void appendEscaped(std::u16string& out, const char16_t* units, size_t count)
{
    // Most text holds none of the units that escapeJson changes: copy it
    // straight.
    for (size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        if (u < 0x20 || u == u'"' || u == u'\\' || (u >= 0x7F && u <= 0xA0) || u == 0xAD) {
            out += RStringUtil::escapeJson(units, count);
            return;
        }
    }
    out.append(units, count);
}

// Numbers go in without a temporary string.
void appendAscii(std::u16string& out, const char* text, size_t count)
{
    const size_t old = out.size();
    out.resize(old + count);
    std::copy(text, text + count, out.begin() + static_cast<std::ptrdiff_t>(old));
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

void RJsonWriter::indent(std::u16string& out, int level) { out.append(static_cast<size_t>(level), u'\t'); }

int RJsonWriter::scalarRun(const std::vector<RJsonValue>& items, size_t index)
{
    int run = 0;
    while (run < kScalarRun && index + run < items.size() && isScalar(items[index + run]))
        ++run;
    return run;
}

std::u16string RJsonWriter::write(int level, const RJsonValue& value, const Options& options)
{
    std::u16string out;
    writeTo(out, level, value, options);
    return out;
}

void RJsonWriter::writeTo(std::u16string& out, int level, const RJsonValue& value, const Options& options)
{
    switch (value.type()) {
    case RJsonValue::Null:
        out += u"null"sv;
        break;
    case RJsonValue::Bool:
        out += value.toBool() ? u"true"sv : u"false"sv;
        break;
    case RJsonValue::Int: {
        char text[12];
        appendAscii(out, text, static_cast<size_t>(std::to_chars(text, text + sizeof text, value.m_u.i).ptr - text));
        break;
    }
    case RJsonValue::Real: {
        char text[RJsonValue::kRealTextSize];
        appendAscii(out, text, RJsonValue::realText(value.m_u.r, text));
        break;
    }
    case RJsonValue::String:
        out += u'"';
        appendEscaped(out, value.stringData(), static_cast<size_t>(value.stringLength()));
        out += u'"';
        break;
    case RJsonValue::Binary:
        writeBinary(out, value, options);
        break;
    case RJsonValue::Array:
        writeArray(out, level, value, options);
        break;
    case RJsonValue::Table:
        writeTable(out, level, value, options);
        break;
    }
}

void RJsonWriter::writeBinary(std::u16string& out, const RJsonValue& value, const Options& options)
{
    const rs_ptr<RMemBlock> block = value.binary();
    const uint8_t* bytes = block ? block->data() : nullptr;
    const size_t size = block ? static_cast<size_t>(block->size()) : 0;
    if (options.compressBinaries) {
        const rs_ptr<RMemBlock> rz = RCompressUtil::compressRZ(size, bytes);
        // The RZ header costs 6 bytes: small payloads stay plain.
        if (rz && static_cast<size_t>(rz->size()) + 5 < size) {
            out += u"{\"$binary\":\"base64/cmpz;"sv;
            out += RBase64::encode(rz->data(), static_cast<size_t>(rz->size()));
            out += u"\"}"sv;
            return;
        }
    }
    out += u"{\"$binary\":\"base64;"sv;
    out += RBase64::encode(bytes, size);
    out += u"\"}"sv;
}

void RJsonWriter::writeArray(std::u16string& out, int level, const RJsonValue& value, const Options& options)
{
    std::vector<RJsonValue> decoded;
    if (value.isPacked())
        decoded = elementsOf(value);
    const std::vector<RJsonValue>& items = value.isPacked() ? decoded : value.ownedItems();
    if (items.empty()) {
        out += u"[]"sv;
        return;
    }
    Options inner = options;
    inner.bracketOnOwnLine = false;
    const size_t n = items.size();
    if (n <= kScalarRun && static_cast<size_t>(scalarRun(items, 0)) == n) {
        out += u"[ "sv;
        for (size_t i = 0; i < n; ++i) {
            writeTo(out, level + 1, items[i], inner);
            if (options.commaAfterEvery || i + 1 < n)
                out += u", "sv;
        }
        out += u" ]"sv;
        return;
    }
    if (options.bracketOnOwnLine) {
        out += options.newline;
        indent(out, level);
    }
    out += u'[';
    out += options.newline;
    for (size_t i = 0; i < n;) {
        const int run = scalarRun(items, i);
        indent(out, level + 1);
        if (run >= 2) {
            for (int k = 0; k < run; ++k, ++i) {
                writeTo(out, level + 1, items[i], inner);
                if (options.commaAfterEvery || i + 1 < n)
                    out += u", "sv;
            }
        } else {
            writeTo(out, level + 1, items[i], inner);
            if (options.commaAfterEvery || i + 1 < n)
                out += u',';
            ++i;
        }
        out += options.newline;
    }
    indent(out, level);
    out += u']';
}

void RJsonWriter::writeTable(std::u16string& out, int level, const RJsonValue& value, const Options& options)
{
    // Owned tables are sorted already; packed ones come in hash order.
    std::vector<Member> packed;
    if (value.isPacked()) {
        packed.reserve(static_cast<size_t>(value.count()));
        for (RJsonValue::TableIterator it = value.tableBegin(), end = value.tableEnd(); !(it == end); ++it)
            packed.push_back(Member{it.key(), it.value()});
        std::stable_sort(packed.begin(), packed.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
    }
    const size_t count = value.isPacked() ? packed.size() : value.ownedMembers().size();
    auto keyAt = [&](size_t i) -> const std::u16string& {
        return value.isPacked() ? packed[i].key : value.ownedMembers()[i].key;
    };
    auto valueAt = [&](size_t i) -> const RJsonValue& {
        return value.isPacked() ? packed[i].value : value.ownedMembers()[i].value;
    };

    if (options.bracketOnOwnLine) {
        out += options.newline;
        indent(out, level);
    }
    out += u'{';
    out += options.newline;
    Options inner = options;
    inner.bracketOnOwnLine = true;
    for (size_t i = 0; i < count; ++i) {
        indent(out, level + 1);
        out += u'"';
        appendEscaped(out, keyAt(i).data(), keyAt(i).size());
        out += u"\": "sv;
        writeTo(out, level + 1, valueAt(i), inner);
        if (options.commaAfterEvery || i + 1 < count)
            out += u',';
        out += options.newline;
    }
    indent(out, level);
    out += u'}';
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
    writeTo(out, 0, value, options);
    out += newline;
    return out;
}

rs_ptr<RMemBlock> RJsonWriter::writeFile(const RJsonValue& value, RTextEncoding encoding, bool header,
                                         const std::u16string& newline,
                                         const std::optional<std::u16string>& headerText, bool compress,
                                         bool byteOrderMark)
{
    const std::u16string text = writeDocument(value, header, newline, headerText, compress);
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
