/*
 * Turns assembly text into a module image in one pass over the lines and a patch step after it.
 * Each line is split into tokens and then records a code label, fills a table or appends bytes to
 * the code buffer. Names become table indexes in the order they are first entered. Jump targets,
 * functions and arrays named as operands are left as zero words with a fixup, since they may be
 * defined further down. resolve must run before image, because a function's offset can be -1 until
 * it has been checked.
 */
#include "tools/tatasm/TatAssembler.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/RTextConverter.h"

namespace {

// What follows the opcode byte: kByte one byte, kCall two bytes, kEnter two words, kTable a 16-bit
// count and one word per target, and the other kinds except kNone a single word. Code words are
// big-endian.
enum class Operands { kNone, kByte, kCall, kInt, kString, kFunction, kArray, kSlot, kGlobal, kEnter, kJump, kTable };

struct Mnemonic {
    const char* name;
    uint8_t opcode;
    Operands operands;
};

// Opcodes 18 and 28 have no mnemonic here; the "op" form of instruction can still write them by
// number.
constexpr Mnemonic kMnemonics[] = {
    {"nop", 0, Operands::kNone},       {"dropn", 1, Operands::kByte},      {"drop", 2, Operands::kNone},
    {"dup", 3, Operands::kNone},       {"null", 4, Operands::kNone},       {"false", 5, Operands::kNone},
    {"true", 6, Operands::kNone},      {"int0", 7, Operands::kNone},       {"int1", 8, Operands::kNone},
    {"fix0", 9, Operands::kNone},      {"fix1", 10, Operands::kNone},      {"empty", 11, Operands::kNone},
    {"pushi", 12, Operands::kInt},     {"pushx", 13, Operands::kInt},      {"pushs", 14, Operands::kString},
    {"pushf", 15, Operands::kFunction}, {"pusha", 16, Operands::kArray},   {"self", 17, Operands::kNone},
    {"load", 19, Operands::kSlot},     {"getg", 20, Operands::kGlobal},    {"store", 21, Operands::kSlot},
    {"setg", 22, Operands::kGlobal},   {"add", 23, Operands::kNone},       {"sub", 24, Operands::kNone},
    {"mul", 25, Operands::kNone},      {"div", 26, Operands::kNone},       {"mod", 27, Operands::kNone},
    {"cpl", 29, Operands::kNone},      {"and", 30, Operands::kNone},       {"or", 31, Operands::kNone},
    {"xor", 32, Operands::kNone},      {"shl", 33, Operands::kNone},       {"shr", 34, Operands::kNone},
    {"eq", 35, Operands::kNone},       {"ne", 36, Operands::kNone},        {"gt", 37, Operands::kNone},
    {"ge", 38, Operands::kNone},       {"lt", 39, Operands::kNone},        {"le", 40, Operands::kNone},
    {"lnot", 41, Operands::kNone},     {"index", 42, Operands::kNone},     {"byname", 43, Operands::kNone},
    {"call", 44, Operands::kCall},     {"ret", 45, Operands::kNone},       {"enter", 46, Operands::kEnter},
    {"jmp", 47, Operands::kJump},      {"jt", 48, Operands::kJump},        {"jf", 49, Operands::kJump},
    {"jtab", 50, Operands::kTable},    {"bool", 51, Operands::kNone},
};

constexpr uint32_t kMagic = 0xC0DEABC1;
constexpr uint32_t kCompilerTag = 0x2056554B;
constexpr uint32_t kVersion = 100;
// Twenty words take 80 bytes, zeros pad them to 96, and the 32 UTF-16 units of the name add 64. A
// change to the header written in image must keep this sum.
constexpr uint32_t kHeaderSize = 160;
constexpr uint32_t kNameUnits = 32;
constexpr uint32_t kStringGapWord = 0x02000000;

std::u16string widen(std::string_view utf8)
{
    std::u16string out;
    RTextConverter::toWString(out, utf8.data(), utf8.size(), RTextEncoding::UTF8);
    return out;
}

bool isNumber(const std::string& token)
{
    int64_t v;
    // from_chars accepts a minus sign but no plus sign, so a leading plus is skipped. The whole
    // token must be consumed, which makes "12a" and "0x10" names rather than numbers.
    const char* first = token.data() + (token[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, token.data() + token.size(), v);
    return ec == std::errc() && end == token.data() + token.size();
}

bool isQuoted(const std::string& token)
{
    return !token.empty() && token[0] == '"';
}

// Splits a line at blanks; a quoted text (with \n, \t, \" and \\) stays one
// token that keeps its opening quote; ';' outside quotes starts a comment.
std::vector<std::string> tokenize(std::string_view text)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A carriage return counts as a blank, so lines ending in CRLF split the same way.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == ';') {
            break;
        } else if (c == '"' || text.substr(i, 3) == "s:\"") {
            // The opening quote stays in the token so that "5" in quotes can be told from the
            // number 5; users of the token strip it.
            std::string token = c == '"' ? "\"" : "s:\"";
            i += token.size();
            while (i < text.size() && text[i] != '"') {
                char ch = text[i++];
                if (ch == '\\' && i < text.size()) {
                    const char e = text[i++];
                    // Any other escaped character stands for itself, which covers the quote and
                    // the backslash. An escaped quote is consumed here and so does not end the
                    // text.
                    ch = e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
                token.push_back(ch);
            }
            ++i;
            tokens.push_back(token);
        } else {
            const size_t from = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != ';')
                ++i;
            tokens.emplace_back(text.substr(from, i - from));
        }
    }
    return tokens;
}

} // namespace

void TatAssembler::fail(const std::string& message) const
{
    throw Error("line " + std::to_string(m_line) + ": " + message);
}

// All state is reset first, so one assembler can take several texts in turn and no name or label
// carries over.
std::vector<uint8_t> TatAssembler::assemble(std::string_view source)
{
    *this = TatAssembler();
    // These two entries must come before any line is read: they claim string 0 and function 0.
    // Function 0 is not in the name map, so the first named function gets index 1.
    intern(u"");
    m_functions.push_back(Function{0, 0});
    size_t from = 0;
    // The comparison includes the end, so a last line without a newline is still read. An empty
    // source counts as one empty line.
    while (from <= source.size()) {
        const size_t to = std::min(source.find('\n', from), source.size());
        ++m_line;
        line(source.substr(from, to - from));
        from = to + 1;
    }
    resolve();
    return image();
}

// Equal texts share one entry, whatever they are used for. In the "calls" seed, pushs "twice"
// enters string 2 and the function's name then reuses it.
uint32_t TatAssembler::intern(const std::u16string& text)
{
    const auto [it, added] = m_stringIndex.emplace(text, static_cast<uint32_t>(m_strings.size()));
    if (added)
        m_strings.push_back(text);
    return it->second;
}

// The first mention of a name makes the entry with offset -1, and .function fills in the offset
// later. An entry still at -1 is reported by resolve.
uint32_t TatAssembler::functionIndex(const std::string& name)
{
    const auto [it, added] = m_functionIndex.emplace(name, static_cast<uint32_t>(m_functions.size()));
    if (added)
        m_functions.push_back(Function{intern(widen(name))});
    return it->second;
}

uint32_t TatAssembler::arrayIndex(const std::string& name)
{
    const auto [it, added] = m_arrayIndex.emplace(name, static_cast<uint32_t>(m_arrays.size()));
    if (added)
        m_arrays.emplace_back();
    return it->second;
}

// Needs no prior .global: the first getg or setg of a name also makes the entry, and its index
// follows the order of first mention.
uint32_t TatAssembler::globalIndex(const std::string& name)
{
    const auto [it, added] = m_globalIndex.emplace(name, static_cast<uint32_t>(m_globals.size()));
    if (added)
        m_globals.push_back(intern(widen(name)));
    return it->second;
}

void TatAssembler::line(std::string_view text)
{
    const std::vector<std::string> tokens = tokenize(text);
    if (tokens.empty())
        return;
    // A label must stand alone on its line. It marks the offset of the next code byte and may also
    // mark the end of the code. These labels only serve jumps; .label fills a table of the image
    // instead.
    if (tokens.size() == 1 && tokens[0].size() > 1 && tokens[0].back() == ':') {
        const std::string name = tokens[0].substr(0, tokens[0].size() - 1);
        if (!m_codeLabels.emplace(name, m_code.size()).second)
            fail("code label defined twice: " + name);
        return;
    }
    if (tokens[0][0] == '.')
        directive(tokens);
    else
        instruction(tokens);
}

// Packs an array element into one tagged word. References hold the index from bit 12 up, module
// 255 in bits 4 to 11 and the kind in the low four bits, so string 3 gives 0x3FF9. Functions and
// arrays may be named here before they are defined, as their index is fixed at once.
uint32_t TatAssembler::value(const std::string& token)
{
    if (token == "null")
        return 0x1;
    if (token == "true")
        return 0x3;
    if (token == "false")
        return 0x5;
    const std::string body = token.size() > 2 ? token.substr(2) : std::string();
    if (token.starts_with("s:\""))
        return (intern(widen(body.substr(1))) << 12) | 0xFF9;
    if (token.starts_with("f:"))
        return (functionIndex(body) << 12) | 0xFFB;
    if (token.starts_with("a:"))
        return (arrayIndex(body) << 12) | 0xFFD;
    if ((token.starts_with("i:") || token.starts_with("x:")) && isNumber(body)) {
        // The low 27 bits move up by four and the sign stays in bit 31: i:1 gives 0x17, i:-1 gives
        // 0xFFFFFFF7 and x:4096 gives 0x1000F. Numbers from -134217728 to 134217727 fit.
        const uint32_t n = static_cast<uint32_t>(std::stoll(body));
        return ((n & 0x07FFFFFFu) << 4) | (n & 0x80000000u) | (token[0] == 'i' ? 7u : 15u);
    }
    fail("bad array element: " + token);
}

void TatAssembler::directive(const std::vector<std::string>& tokens)
{
    const std::string& name = tokens[0];
    const auto argument = [&](size_t i) -> const std::string& {
        if (i >= tokens.size())
            fail(name + " needs an operand");
        return tokens[i];
    };
    if (name == ".name") {
        m_name = widen(isQuoted(argument(1)) ? argument(1).substr(1) : argument(1));
    } else if (name == ".function") {
        Function& function = m_functions[functionIndex(argument(1))];
        if (function.offset >= 0)
            fail("function defined twice: " + tokens[1]);
        function.offset = static_cast<int64_t>(m_code.size());
    } else if (name == ".label") {
        // Repeated names are kept as separate entries, in the order of the text.
        m_labels.emplace_back(intern(widen(argument(1))), static_cast<uint32_t>(m_code.size()));
    } else if (name == ".global") {
        globalIndex(argument(1));
    } else if (name == ".include") {
        m_includes.push_back(intern(widen(isQuoted(argument(1)) ? argument(1).substr(1) : argument(1))));
    } else if (name == ".array") {
        ArrayDef& array = m_arrays[arrayIndex(argument(1))];
        if (array.defined)
            fail("array defined twice: " + tokens[1]);
        array.defined = true;
        for (size_t i = 2; i < tokens.size(); ++i)
            array.elements.push_back(value(tokens[i]));
    } else if (name == ".byte" || name == ".word") {
        // The cast keeps the low bits, so .byte -1 and .byte 255 write the same byte.
        for (size_t i = 1; i < tokens.size(); ++i) {
            if (!isNumber(tokens[i]))
                fail("not a number: " + tokens[i]);
            const int64_t v = std::stoll(tokens[i], nullptr, 0);
            if (name == ".byte")
                m_code.u8(static_cast<uint8_t>(v));
            else
                m_code.u32be(static_cast<uint32_t>(v));
        }
    } else {
        fail("unknown directive " + name);
    }
}

void TatAssembler::reference(Fixup::Kind kind, const std::string& operand)
{
    if (isNumber(operand)) {
        m_code.u32be(static_cast<uint32_t>(std::stoll(operand)));
        return;
    }
    // The position is taken before the placeholder is written, so it names the word itself. That
    // is where resolve patches and what displacements are measured from.
    m_fixups.push_back(Fixup{m_code.size(), kind, operand, m_line});
    m_code.u32be(0);
}

void TatAssembler::instruction(const std::vector<std::string>& tokens)
{
    const std::string& name = tokens[0];
    const auto number = [&](size_t i) {
        if (i >= tokens.size() || !isNumber(tokens[i]))
            fail(name + " needs a number as operand " + std::to_string(i));
        return std::stoll(tokens[i]);
    };
    const auto operand = [&](size_t i) -> const std::string& {
        if (i >= tokens.size())
            fail(name + " needs an operand");
        return tokens[i];
    };
    if (name == "op") {
        m_code.u8(static_cast<uint8_t>(number(1)));
        return;
    }
    const auto it = std::find_if(std::begin(kMnemonics), std::end(kMnemonics),
                                 [&](const Mnemonic& m) { return name == m.name; });
    if (it == std::end(kMnemonics))
        fail("unknown mnemonic " + name);
    m_code.u8(it->opcode);
    switch (it->operands) {
    case Operands::kNone:
        break;
    case Operands::kByte:
        m_code.u8(static_cast<uint8_t>(number(1)));
        break;
    case Operands::kCall:
        m_code.u8(static_cast<uint8_t>(number(1)));
        m_code.u8(static_cast<uint8_t>(number(2)));
        break;
    case Operands::kInt:
    case Operands::kSlot:
        m_code.u32be(static_cast<uint32_t>(number(1)));
        break;
    case Operands::kEnter:
        m_code.u32be(static_cast<uint32_t>(number(1)));
        m_code.u32be(static_cast<uint32_t>(number(2)));
        break;
    case Operands::kString:
        if (isQuoted(operand(1)))
            m_code.u32be(intern(widen(operand(1).substr(1))));
        else
            m_code.u32be(static_cast<uint32_t>(number(1)));
        break;
    case Operands::kGlobal:
        m_code.u32be(isNumber(operand(1)) ? static_cast<uint32_t>(number(1)) : globalIndex(operand(1)));
        break;
    case Operands::kFunction:
        reference(Fixup::kFunction, operand(1));
        break;
    case Operands::kArray:
        reference(Fixup::kArray, operand(1));
        break;
    case Operands::kJump:
        reference(Fixup::kDisplacement, operand(1));
        break;
    case Operands::kTable:
        // Each target's displacement counts from its own word. In the "tables" seed the words
        // stand at 28 and 32 and the labels at 41 and 43, which gives 13 and 11.
        m_code.u16be(static_cast<uint16_t>(tokens.size() - 1));
        for (size_t i = 1; i < tokens.size(); ++i)
            reference(Fixup::kDisplacement, tokens[i]);
        break;
    }
}

void TatAssembler::resolve()
{
    for (const Fixup& fixup : m_fixups) {
        // An undefined label is thus reported at the line that used it, not at the last line read.
        m_line = fixup.line;
        uint32_t word = 0;
        // In the "loop" seed, top is at 15 and the operand of jt at 35, so the word is -20, or
        // 0xFFFFFFEC.
        if (fixup.kind == Fixup::kDisplacement) {
            const auto it = m_codeLabels.find(fixup.name);
            if (it == m_codeLabels.end())
                fail("undefined code label " + fixup.name);
            // Relative to the displacement field itself.
            word = static_cast<uint32_t>(static_cast<int64_t>(it->second) - static_cast<int64_t>(fixup.position));
        } else if (fixup.kind == Fixup::kFunction) {
            // A name that no line defined gets a fresh entry here, still without an offset, and
            // the check after this loop then rejects it. The checks must therefore follow the
            // patching.
            word = functionIndex(fixup.name);
        } else {
            word = arrayIndex(fixup.name);
        }
        m_code.patchBE(fixup.position, word);
    }
    for (const auto& [name, index] : m_functionIndex) {
        if (m_functions[index].offset < 0)
            fail("function never defined: " + name);
    }
    for (const auto& [name, index] : m_arrayIndex) {
        if (!m_arrays[index].defined)
            fail("array never defined: " + name);
    }
}

// All positions are computed before the first byte is written, because the header states them. The
// sizes used here must match what the loops below write.
std::vector<uint8_t> TatAssembler::image() const
{
    const auto count = [](size_t n) { return static_cast<uint32_t>(n); };
    // Layout: header, the six tables, then string data, array data and
    // code, each on the next 16-byte boundary.
    const uint32_t stringTable = kHeaderSize;
    const uint32_t arrayTable = stringTable + 8 * count(m_strings.size());
    const uint32_t functionTable = arrayTable + 8 * count(m_arrays.size());
    const uint32_t globalTable = functionTable + 12 * count(m_functions.size());
    const uint32_t labelTable = globalTable + 4 * count(m_globals.size());
    const uint32_t includeTable = labelTable + 8 * count(m_labels.size());
    const uint32_t tablesEnd = includeTable + 4 * count(m_includes.size());
    const auto align = [](uint32_t at) { return (at + 15) & ~15u; };
    // The "calls" seed has three strings, two functions and one global, so its tables end at 212.
    // String data starts at 224, its 18 bytes end at 242, and the code starts at 256.
    const uint32_t stringData = align(tablesEnd);
    uint32_t stringBytes = 0;
    for (const std::u16string& text : m_strings)
        stringBytes += 2 * count(text.size() + 1);
    const uint32_t arrayData = align(stringData + stringBytes);
    uint32_t arrayBytes = 0;
    for (const ArrayDef& array : m_arrays)
        arrayBytes += 4 * count(array.elements.size());
    const uint32_t code = align(arrayData + arrayBytes);

    RByteWriter out;
    for (const uint32_t word : {kMagic, kCompilerTag, kVersion, kHeaderSize, count(m_strings.size()),
                                count(m_arrays.size()), count(m_functions.size()), count(m_globals.size()),
                                count(m_labels.size()), count(m_includes.size()), stringTable, arrayTable,
                                functionTable, globalTable, labelTable, includeTable, stringData, arrayData, code,
                                count(m_code.size())})
        out.u32(word);
    out.fill(0, 96 - out.size());
    // A longer name is cut at 32 units and a shorter one is filled up with zeros.
    for (uint32_t i = 0; i < kNameUnits; ++i)
        out.u16(i < m_name.size() ? static_cast<uint16_t>(m_name[i]) : 0);

    // Offsets count from the start of the string data. The length is in bytes without the
    // terminator, while the offset steps over it: "text" has length 8 and takes 10 bytes.
    uint32_t offset = 0;
    for (const std::u16string& text : m_strings) {
        out.u32(offset);
        out.u32(2 * count(text.size()));
        offset += 2 * count(text.size() + 1);
    }
    offset = 0;
    // Offsets are in bytes from the start of the array data, but the second word counts elements.
    for (const ArrayDef& array : m_arrays) {
        out.u32(offset);
        out.u32(count(array.elements.size()));
        offset += 4 * count(array.elements.size());
    }
    // A function's code runs to the next function's start or the code end.
    std::vector<uint32_t> starts;
    for (const Function& function : m_functions)
        starts.push_back(static_cast<uint32_t>(function.offset));
    std::vector<uint32_t> sorted = starts;
    sorted.push_back(count(m_code.size()));
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < m_functions.size(); ++i) {
        // Finds the first start beyond this one; the search leaves out the last entry, the code
        // end, so that it is the result when no later function exists. In the "calls" seed the
        // sorted list is 0, 47, 68, giving sizes 47 and 21. Functions at the same offset get the
        // same size, and one at the code end gets 0.
        const uint32_t next = *std::upper_bound(sorted.begin(), sorted.end() - 1, starts[i]);
        out.u32(m_functions[i].name);
        out.u32(starts[i]);
        out.u32(std::max(next, starts[i]) - starts[i]);
    }
    for (const uint32_t global : m_globals)
        out.u32(global);
    for (const auto& [name, at] : m_labels) {
        out.u32(name);
        out.u32(at);
    }
    for (const uint32_t include : m_includes)
        out.u32(include);
    // The header and every table entry are whole words and stringData is a multiple of 16, so this
    // loop stops exactly there.
    while (out.size() < stringData)
        out.u32(kStringGapWord);
    for (const std::u16string& text : m_strings) {
        for (const char16_t unit : text)
            out.u16(static_cast<uint16_t>(unit));
        out.u16(0);
    }
    out.fill(0, arrayData - out.size());
    for (const ArrayDef& array : m_arrays) {
        for (const uint32_t element : array.elements)
            out.u32(element);
    }
    out.fill(0, code - out.size());
    out.bytes(m_code.buffer().data(), m_code.size());
    return std::move(out.buffer());
}
