#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/RFormatArg.h"

// String helpers over the engine's UTF-16 text: formatting, widening, the
// number parser behind JSON numbers, JSON escaping and ${NAME} expansion.
class RStringUtil {
public:
    // The results of format and formatA are cut to this many units.
    static constexpr size_t kFormatLimit = 2047;

    // printf-style formatting. %s and %ls take UTF-16 strings (narrow strings
    // given to format are read as UTF-8); %c takes a character code. Each
    // argument keeps its own type, so a mismatched conversion prints the
    // argument in its natural form instead of misreading it, and a missing
    // argument prints nothing.
    template <typename... Args>
    static std::u16string format(std::u16string_view fmt, const Args&... args)
    {
        const std::array<RFormatArg, sizeof...(Args)> list{RFormatArg(args)...};
        return vformat(fmt, list);
    }
    // The same for narrow text; UTF-16 string arguments are written as UTF-8.
    template <typename... Args>
    static std::string formatA(std::string_view fmt, const Args&... args)
    {
        const std::array<RFormatArg, sizeof...(Args)> list{RFormatArg(args)...};
        return vformatA(fmt, list);
    }
    static std::u16string vformat(std::u16string_view fmt, std::span<const RFormatArg> args);
    static std::string vformatA(std::string_view fmt, std::span<const RFormatArg> args);

    // Each byte becomes one unit by sign extension (0x80 gives U+FF80); no
    // code page is applied.
    static std::u16string toWide(const char* text);
    static std::u16string toWideStr(std::string_view text);
    // Units above 127 become '?'.
    static std::string toAscii(std::u16string_view text);

    // Replaces every occurrence, searching on after each replacement; an
    // empty pattern leaves the text unchanged.
    static std::u16string replaceAll(std::u16string_view text, std::u16string_view pattern,
                                     std::u16string_view replacement);
    // "&quot;", "&apos;", "&#039;", "&amp;", "&lt;" and "&gt;" to their
    // characters in one pass, so "&amp;lt;" stays "&lt;".
    static std::u16string decodeXmlEntities(std::u16string_view text);

    // The escaped form written between the quotes of an rson string.
    static std::u16string escapeJson(const char16_t* units, size_t count);

    // Replaces each ${NAME} with the variable's value from the process
    // environment, itself expanded; a missing variable gives nothing.
    // Nesting stops at kEnvironmentDepth and look-ups at kEnvironmentLookups
    // per call (references past either stay as written), and the result is
    // cut at kEnvironmentLimit units, so a variable that names itself, or
    // many that name each other, cannot run away.
    static constexpr int kEnvironmentDepth = 8;
    static constexpr uint32_t kEnvironmentLookups = 4096;
    static constexpr size_t kEnvironmentLimit = 32767;
    static std::u16string expandEnvironment(std::u16string_view text);

    struct NumberResult {
        bool isReal = false;
        bool isInteger = false;
        int32_t intValue = 0;
        float realValue = 0.0f;
    };
    // Reads a number from the start of the text (at most 128 characters):
    // an optional '-', digits, an optional fraction and exponent. Whatever
    // follows is ignored; a text that does not begin with a digit (after the
    // sign) is not a number.
    static NumberResult parseNumber(const char16_t* units, size_t count);
    static NumberResult parseNumberA(const char* bytes, size_t count);
    static int32_t toInt(std::u16string_view text);
};
