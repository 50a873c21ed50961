#include "engine/core/RStringUtil.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/RTextConverter.h"

namespace {

// Widths and precisions beyond the result's own limit cannot show.
constexpr int kMaxField = 2048;

struct Spec {
    bool left = false;
    std::string flags;
    int width = -1;
    int precision = -1;
};

template <typename T>
std::string cformat(const std::string& fmt, T value)
{
    const int n = std::snprintf(nullptr, 0, fmt.c_str(), value);
    if (n <= 0)
        return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), fmt.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string cspec(const Spec& spec, const char* length, char conversion)
{
    std::string f(1, '%');
    f += spec.flags;
    if (spec.width >= 0)
        f += std::to_string(spec.width);
    if (spec.precision >= 0) {
        f += '.';
        f += std::to_string(spec.precision);
    }
    f += length;
    f += conversion;
    return f;
}

template <typename Ch>
void appendText(std::basic_string<Ch>& out, const RFormatArg& arg)
{
    if constexpr (std::is_same_v<Ch, char16_t>) {
        if (arg.kind() == RFormatArg::Kind::Text16) {
            out.append(arg.text16());
        } else {
            std::u16string wide;
            RTextConverter::toWString(wide, arg.text8().data(), arg.text8().size(), RTextEncoding::UTF8);
            out.append(wide);
        }
    } else {
        if (arg.kind() == RFormatArg::Kind::Text8) {
            out.append(arg.text8());
        } else {
            std::string narrow;
            RTextConverter::toStdString(narrow, arg.text16().data(), arg.text16().size(), RTextEncoding::UTF8);
            out.append(narrow);
        }
    }
}

template <typename Ch>
void appendAscii(std::basic_string<Ch>& out, const std::string& ascii)
{
    out.append(ascii.begin(), ascii.end());
}

template <typename Ch>
void appendCodePoint(std::basic_string<Ch>& out, char32_t cp)
{
    if constexpr (std::is_same_v<Ch, char16_t>) {
        RTextConverter::Encoded e;
        const size_t n = RTextConverter::encodeUtf16(cp, false, e);
        for (size_t i = 0; i < n; i += 2)
            out.push_back(static_cast<char16_t>(e[i] | (e[i + 1] << 8)));
    } else {
        RTextConverter::Encoded e;
        const size_t n = RTextConverter::encodeUtf8(cp, e);
        out.append(reinterpret_cast<const char*>(e.data()), n);
    }
}

// Pads a converted field to the conversion's width.
template <typename Ch>
void appendField(std::basic_string<Ch>& out, const std::basic_string<Ch>& field, const Spec& spec)
{
    const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
    const size_t pad = field.size() < width ? width - field.size() : 0;
    if (!spec.left)
        out.append(pad, Ch(' '));
    out.append(field);
    if (spec.left)
        out.append(pad, Ch(' '));
}

// A number in the argument's natural form, for %s given a number.
std::string naturalNumber(const RFormatArg& arg)
{
    switch (arg.kind()) {
    case RFormatArg::Kind::Signed:
        return cformat("%lld", static_cast<long long>(arg.asSigned()));
    case RFormatArg::Kind::Unsigned:
        return cformat("%llu", static_cast<unsigned long long>(arg.asUnsigned()));
    case RFormatArg::Kind::Real:
        return cformat("%g", arg.asReal());
    default:
        return arg.pointer() ? cformat("%p", arg.pointer()) : "(null)";
    }
}

// %d, %i and %u with no flag but '0' and no precision, as snprintf writes
// them: the digits after any sign padded to the width with zeros, or with
// spaces before the sign. Keys and times are formatted this way in bulk.
std::string plainDecimal(const Spec& spec, char conversion, const RFormatArg& arg)
{
    char digits[24];
    const std::to_chars_result end =
        conversion == 'u' ? std::to_chars(digits, digits + sizeof digits, arg.asUnsigned())
                          : std::to_chars(digits, digits + sizeof digits, static_cast<long long>(arg.asSigned()));
    std::string out(digits, end.ptr);
    const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
    if (out.size() >= width)
        return out;
    if (spec.flags.empty())
        return out.insert(0, width - out.size(), ' ');
    return out.insert(out[0] == '-' ? 1 : 0, width - out.size(), '0');
}

std::string number(const Spec& spec, char conversion, const RFormatArg& arg)
{
    if ((conversion == 'd' || conversion == 'i' || conversion == 'u') && spec.precision < 0 && !spec.left &&
        (spec.flags.empty() || spec.flags == "0"))
        return plainDecimal(spec, conversion, arg);
    switch (conversion) {
    case 'd':
    case 'i':
        return cformat(cspec(spec, "ll", conversion), static_cast<long long>(arg.asSigned()));
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return cformat(cspec(spec, "ll", conversion), static_cast<unsigned long long>(arg.asUnsigned()));
    case 'p': {
        const void* p = arg.kind() == RFormatArg::Kind::Pointer
                            ? arg.pointer()
                            : reinterpret_cast<const void*>(static_cast<uintptr_t>(arg.asUnsigned()));
        return cformat(cspec(spec, "", 'p'), p);
    }
    default:
        return cformat(cspec(spec, "", conversion), arg.asReal());
    }
}

bool isText(const RFormatArg& arg)
{
    return arg.kind() == RFormatArg::Kind::Text16 || arg.kind() == RFormatArg::Kind::Text8;
}

template <typename Ch>
std::basic_string<Ch> formatList(std::basic_string_view<Ch> fmt, std::span<const RFormatArg> args)
{
    std::basic_string<Ch> out;
    size_t next = 0;
    auto take = [&]() -> const RFormatArg* { return next < args.size() ? &args[next++] : nullptr; };
    auto takeInt = [&]() -> int {
        const RFormatArg* a = take();
        const int64_t v = a ? a->asSigned() : 0;
        return static_cast<int>(std::clamp<int64_t>(v, -kMaxField, kMaxField));
    };
    auto digit = [](Ch c) { return c >= Ch('0') && c <= Ch('9'); };

    size_t i = 0;
    while (i < fmt.size() && out.size() <= RStringUtil::kFormatLimit) {
        const Ch c = fmt[i];
        if (c != Ch('%')) {
            out.push_back(c);
            ++i;
            continue;
        }
        const size_t start = i++;
        Spec spec;
        for (; i < fmt.size(); ++i) {
            const Ch f = fmt[i];
            if (f == Ch('-'))
                spec.left = true;
            else if (f != Ch('+') && f != Ch(' ') && f != Ch('#') && f != Ch('0'))
                break;
            spec.flags.push_back(static_cast<char>(f));
        }
        if (i < fmt.size() && fmt[i] == Ch('*')) {
            ++i;
            spec.width = takeInt();
            if (spec.width < 0) {
                spec.left = true;
                spec.flags.push_back('-');
                spec.width = -spec.width;
            }
        } else if (i < fmt.size() && digit(fmt[i])) {
            spec.width = 0;
            for (; i < fmt.size() && digit(fmt[i]); ++i)
                spec.width = std::min(spec.width * 10 + int(fmt[i] - Ch('0')), kMaxField);
        }
        if (i < fmt.size() && fmt[i] == Ch('.')) {
            ++i;
            spec.precision = 0;
            if (i < fmt.size() && fmt[i] == Ch('*')) {
                ++i;
                spec.precision = takeInt();
            } else {
                for (; i < fmt.size() && digit(fmt[i]); ++i)
                    spec.precision = std::min(spec.precision * 10 + int(fmt[i] - Ch('0')), kMaxField);
            }
        }
        // Length modifiers are read and ignored: each argument carries its own width.
        while (i < fmt.size()) {
            const Ch m = fmt[i];
            if (m == Ch('h') || m == Ch('l') || m == Ch('L') || m == Ch('q') || m == Ch('j') ||
                m == Ch('z') || m == Ch('t') || m == Ch('w')) {
                ++i;
            } else if (m == Ch('I')) {
                ++i;
                if (i + 1 < fmt.size() && ((fmt[i] == Ch('6') && fmt[i + 1] == Ch('4')) ||
                                           (fmt[i] == Ch('3') && fmt[i + 1] == Ch('2'))))
                    i += 2;
            } else {
                break;
            }
        }
        if (i >= fmt.size()) {
            out.append(fmt.substr(start));
            break;
        }
        const char conv = fmt[i] < 0x80 ? static_cast<char>(fmt[i]) : '\0';
        ++i;
        switch (conv) {
        case '%':
            out.push_back(Ch('%'));
            break;
        case 'n':
            take();
            break;
        case 's':
        case 'S':
        case 'c':
        case 'C':
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'p':
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            const RFormatArg* arg = take();
            if (!arg)
                break;
            std::basic_string<Ch> field;
            const bool wantsText = conv == 's' || conv == 'S';
            if (isText(*arg)) {
                appendText(field, *arg);
                if (spec.precision >= 0 && field.size() > static_cast<size_t>(spec.precision))
                    field.resize(static_cast<size_t>(spec.precision));
                appendField(out, field, spec);
            } else if (wantsText) {
                appendAscii(field, naturalNumber(*arg));
                appendField(out, field, spec);
            } else if (conv == 'c' || conv == 'C') {
                appendCodePoint(field, static_cast<char32_t>(arg->asUnsigned() & 0x1FFFFF));
                appendField(out, field, spec);
            } else {
                appendAscii(out, number(spec, conv, *arg));
            }
            break;
        }
        default:
            // Not a conversion: the text stands as written.
            out.append(fmt.substr(start, i - start));
            break;
        }
    }
    if (out.size() > RStringUtil::kFormatLimit)
        out.resize(RStringUtil::kFormatLimit);
    return out;
}

// Float to int32 as an x86 truncating conversion does: out of range and NaN
// give INT32_MIN.
int32_t truncateToInt32(float x)
{
    if (!(x > -2147483904.0f && x < 2147483648.0f))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

RStringUtil::NumberResult numberParts(bool negative, int64_t integer, int64_t fraction, int fractionUsed,
                                      bool hasFraction, bool hasExponent, bool negativeExponent,
                                      int exponent)
{
    RStringUtil::NumberResult r;
    const int64_t signedInteger = negative ? -integer : integer;
    if (!hasFraction && !hasExponent) {
        r.isInteger = true;
        r.intValue = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(signedInteger)));
        r.realValue = static_cast<float>(signedInteger);
        return r;
    }
    int64_t divisor = 1;
    for (int k = 0; k < fractionUsed; ++k)
        divisor *= 10;
    const int64_t signedFraction = negative ? -fraction : fraction;
    float x = static_cast<float>(signedInteger) +
              static_cast<float>(signedFraction) / static_cast<float>(divisor);
    if (hasExponent) {
        // 10^E is exact in 64 bits up to E = 18; beyond that the factor is
        // applied in float steps so a large exponent saturates instead of
        // wrapping around.
        int64_t factor = 1;
        const int exact = std::min(exponent, 18);
        for (int k = 0; k < exact; ++k)
            factor *= 10;
        x = negativeExponent ? x / static_cast<float>(factor) : x * static_cast<float>(factor);
        for (int k = exact; k < exponent; ++k)
            x = negativeExponent ? x / 10.0f : x * 10.0f;
    }
    r.isReal = true;
    r.realValue = x;
    r.intValue = truncateToInt32(x);
    return r;
}

template <typename Ch>
RStringUtil::NumberResult parseNumberOf(const Ch* p, size_t n)
{
    // Past this, no exponent changes a float: every value is 0 or infinite.
    constexpr int kExponentCap = 100;
    n = p ? std::min<size_t>(n, 128) : 0;
    auto digitAt = [&](size_t at) -> int {
        return at < n && p[at] >= Ch('0') && p[at] <= Ch('9') ? int(p[at] - Ch('0')) : -1;
    };
    size_t i = 0;
    const bool negative = n > 0 && p[0] == Ch('-');
    if (negative)
        ++i;
    int64_t integer = 0;
    size_t integerDigits = 0;
    for (int d; (d = digitAt(i)) >= 0; ++i, ++integerDigits) {
        if (integerDigits < 18)
            integer = integer * 10 + d;
    }
    if (integerDigits == 0)
        return {};
    int64_t fraction = 0;
    int fractionUsed = 0;
    bool hasFraction = false;
    if (i < n && p[i] == Ch('.')) {
        ++i;
        for (int d; (d = digitAt(i)) >= 0; ++i) {
            hasFraction = true;
            if (fractionUsed < 9) {
                fraction = fraction * 10 + d;
                ++fractionUsed;
            }
        }
    }
    bool hasExponent = false;
    bool negativeExponent = false;
    int exponent = 0;
    if (i < n && (p[i] == Ch('e') || p[i] == Ch('E'))) {
        ++i;
        if (i < n && (p[i] == Ch('+') || p[i] == Ch('-')))
            negativeExponent = p[i++] == Ch('-');
        for (int d; (d = digitAt(i)) >= 0; ++i) {
            hasExponent = true;
            exponent = std::min(exponent * 10 + d, kExponentCap);
        }
    }
    return numberParts(negative, integer, fraction, fractionUsed, hasFraction, hasExponent,
                       negativeExponent, exponent);
}

std::u16string environmentValue(std::u16string_view name)
{
    if (name.find(u'\0') != std::u16string_view::npos)
        return {};
    std::string narrow;
    RTextConverter::toStdString(narrow, name.data(), name.size(), RTextEncoding::UTF8);
    const char* value = std::getenv(narrow.c_str());
    std::u16string wide;
    if (value)
        RTextConverter::toWString(wide, value, std::char_traits<char>::length(value), RTextEncoding::UTF8);
    return wide;
}

void expandInto(std::u16string& out, std::u16string_view text, int depth, uint32_t& lookups)
{
    size_t i = 0;
    while (i < text.size() && out.size() < RStringUtil::kEnvironmentLimit) {
        const char16_t c = text[i];
        if (c != u'$' || i + 1 >= text.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (text[i + 1] != u'{') {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        const size_t close = text.find(u'}', i + 2);
        if (close == std::u16string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        // References that expand to nothing cost work without growing the
        // output, so the length cap alone does not bound a fan-out of them.
        if (depth >= RStringUtil::kEnvironmentDepth || lookups >= RStringUtil::kEnvironmentLookups) {
            out.append(text.substr(i, close + 1 - i));
        } else {
            ++lookups;
            expandInto(out, environmentValue(text.substr(i + 2, close - i - 2)), depth + 1, lookups);
        }
        i = close + 1;
    }
}

// The character that follows the backslash of a two-character escape, or 0.
char16_t shortEscape(char16_t c)
{
    switch (c) {
    case u'\b':
        return u'b';
    case u'\t':
        return u't';
    case u'\n':
        return u'n';
    case u'\f':
        return u'f';
    case u'\r':
        return u'r';
    case u'"':
    case u'\\':
        return c;
    default:
        return 0;
    }
}

} // namespace

std::u16string RStringUtil::vformat(std::u16string_view fmt, std::span<const RFormatArg> args)
{
    return formatList<char16_t>(fmt, args);
}

std::string RStringUtil::vformatA(std::string_view fmt, std::span<const RFormatArg> args)
{
    return formatList<char>(fmt, args);
}

std::u16string RStringUtil::toWide(const char* text)
{
    return text ? toWideStr(text) : std::u16string();
}

std::u16string RStringUtil::toWideStr(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))));
    return out;
}

std::string RStringUtil::toAscii(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(c > 127 ? '?' : static_cast<char>(c));
    return out;
}

std::u16string RStringUtil::replaceAll(std::u16string_view text, std::u16string_view pattern,
                                       std::u16string_view replacement)
{
    if (pattern.empty())
        return std::u16string(text);
    std::u16string out;
    size_t from = 0;
    for (size_t at; (at = text.find(pattern, from)) != std::u16string_view::npos; from = at + pattern.size()) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
    }
    out.append(text.substr(from));
    return out;
}

std::u16string RStringUtil::decodeXmlEntities(std::u16string_view text)
{
    struct Entity {
        std::u16string_view name;
        char16_t character;
    };
    static constexpr Entity kEntities[] = {
        {u"&quot;", u'"'}, {u"&apos;", u'\''}, {u"&#039;", u'\''}, {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'},
    };
    std::u16string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const std::u16string_view rest = text.substr(at);
        const Entity* found = nullptr;
        if (rest.front() == u'&') {
            for (const Entity& entity : kEntities) {
                if (rest.starts_with(entity.name))
                    found = &entity;
            }
        }
        if (found) {
            out += found->character;
            at += found->name.size();
        } else {
            out += rest.front();
            ++at;
        }
    }
    return out;
}

std::u16string RStringUtil::escapeJson(const char16_t* units, size_t count)
{
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string out;
    if (!units)
        return out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = units[i];
        if (const char16_t letter = shortEscape(c)) {
            out.push_back(u'\\');
            out.push_back(letter);
        } else if (c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD) {
            out += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out.push_back(hex[(c >> shift) & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::u16string RStringUtil::expandEnvironment(std::u16string_view text)
{
    std::u16string out;
    uint32_t lookups = 0;
    expandInto(out, text, 0, lookups);
    if (out.size() > kEnvironmentLimit)
        out.resize(kEnvironmentLimit);
    return out;
}

RStringUtil::NumberResult RStringUtil::parseNumber(const char16_t* units, size_t count)
{
    return parseNumberOf(units, count);
}

RStringUtil::NumberResult RStringUtil::parseNumberA(const char* bytes, size_t count)
{
    return parseNumberOf(bytes, count);
}

int32_t RStringUtil::toInt(std::u16string_view text)
{
    return parseNumber(text.data(), text.size()).intValue;
}
