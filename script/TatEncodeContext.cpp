/*
 * Compiles a scenario text into a module image in memory. compile writes one main function,
 * statement by statement, and emitImage then lays out the collected tables and the code.
 * Narration, speaker lines and file marks write no code themselves: they push the tokens of an
 * equivalent tag back to the tokenizer, and the next statements read that tag and compile it as a
 * call. Code, labels and includes refer to strings by their index in m_strings, so entries must
 * keep their order once added. Errors that end the work are thrown and stop in compileFile.
 */
#include "script/TatEncodeContext.h"

#include <algorithm>
#include <utility>

#include "engine/core/RPathUtil.h"
#include "engine/core/RStringUtil.h"
#include "script/TatCompileExceptions.h"
#include "script/TatMessageOutput.h"
#include "script/TatModule.h"

namespace {

// Opcodes of the scenario code.
constexpr uint8_t kOpPushEmptyString = 11;
constexpr uint8_t kOpPushString = 14;
constexpr uint8_t kOpFunctionByName = 43;
constexpr uint8_t kOpCall = 44;
constexpr uint8_t kOpReturn = 45;
constexpr uint8_t kOpEnter = 46;

// Error codes the scenario compiler reports.
constexpr int32_t kErrorCannotOpen = 1;
constexpr int32_t kErrorStrayTagClose = 34;
constexpr int32_t kErrorTooManyArguments = 46;
constexpr int32_t kErrorMisplaced = 59;
constexpr int32_t kErrorUnexpectedEnd = 68;
constexpr int32_t kErrorNameInUse = 71;
constexpr int32_t kErrorTooManyStrings = 92;
constexpr int32_t kErrorTooManyTagLabels = 98;

// The module image: the header of little-endian words, then the tables.
constexpr size_t kTableOffsetsField = 40;
constexpr uint32_t kStringDataFill = 0x02000000;
constexpr size_t kAreaAlignment = 16;

using Code = TatTokenCode;

}

bool TatEncodeContext::compileFile(const std::u16string& path, std::vector<uint8_t>& image)
{
    image.clear();
    TatEncodeContext context(path);
    // The parse errors derive from tss_encode_error, so this one handler takes them all. Other
    // exceptions, such as a failed allocation, pass through to the caller.
    try {
        return context.compile(image);
    } catch (const tss_encode_error&) {
        image.clear();
        return false;
    }
}

bool TatEncodeContext::compileFile(TatModule& module, const std::u16string& path)
{
    std::vector<uint8_t> image;
    if (!compileFile(path, image))
        return false;
    // An image the compiler wrote passes every check, so nothing is reported here.
    TatMessageOutput checks;
    return module.loadImage(image.data(), image.size(), checks);
}

TatEncodeContext::TatEncodeContext(std::u16string path)
    : m_path(std::move(path))
    , m_diagnostics(m_path)
    , m_tokenizer(m_stream, m_diagnostics)
{
    // Gives the empty string index 0 before any other text can take it.
    internString(std::u16string_view());
}

bool TatEncodeContext::compile(std::vector<uint8_t>& image)
{
    if (!m_stream.open(m_path)) {
        reportError(kErrorCannotOpen, nullptr, m_path);
        return false;
    }
    // Room for about one new string to every 32 bytes of a scenario.
    m_stringIndex.reserve(m_stream.byteCount() / 32);
    beginFunction();
    // compileStatement expects the first token of a statement to be current, so one is read before
    // the loop.
    m_tokenizer.nextToken();
    while (compileStatement()) {
    }
    finishFunction();
    emitImage(image);
    return true;
}

// Each round starts at the current token and moves the tokenizer on before it returns true;
// without that the loop in compile would not end. The "<" of a tag falls to the default case and
// is stepped over, which makes the command word the next statement.
bool TatEncodeContext::compileStatement()
{
    const TatToken& token = m_tokenizer.current();
    switch (token.code) {
    case Code::End:
        return false;
    case Code::Text:
        compileNarration(token.text);
        break;
    case Code::SpeakerOpen:
        compileSpeakerLine();
        break;
    case Code::Command:
        // A ruby tag is part of the narration, not a call. readRubi stops at the closing token,
        // and the first read in joinText moves past it.
        if (token.text == u"WinRubi") {
            compileNarration(readRubi());
        } else {
            compileCall();
            m_tokenizer.nextToken();
        }
        break;
    case Code::LabelOpen:
        defineLabel();
        break;
    case Code::FileOpen:
        compileFileMark();
        break;
    case Code::TagClose:
        reportError(kErrorStrayTagClose, &m_tokenizer, std::nullopt);
        m_tokenizer.skipLine();
        break;
    default:
        m_tokenizer.nextToken();
        break;
    }
    return true;
}

// The text is taken by value because joinText moves the tokenizer on and the token it came from
// changes. The text "abc" is queued as < GuideMess abc >, and the last read here makes its "<"
// current.
void TatEncodeContext::compileNarration(std::u16string text)
{
    joinText(text);
    queueTag(u"GuideMess", {text});
    m_tokenizer.nextToken();
}

// Appends the text runs and ruby tags that follow directly; the first token
// that is neither goes back to be read again.
void TatEncodeContext::joinText(std::u16string& text)
{
    for (;;) {
        m_tokenizer.nextToken();
        const TatToken& token = m_tokenizer.current();
        if (token.code == Code::Text) {
            text += token.text;
            continue;
        }
        if (token.code == Code::TagOpen) {
            // token refers to the tokenizer's current token, so after this read it is the word
            // behind the "<".
            m_tokenizer.nextToken();
            if (token.code == Code::Command && token.text == u"WinRubi") {
                text += readRubi();
                continue;
            }
            // The token pushed back last is read first, so the word goes back before its "<".
            putBackCurrent();
            m_tokenizer.pushBackToken(u"<", Code::TagOpen);
            return;
        }
        // The token has to go back before the caller queues its tag, so that it is read after the
        // tag.
        putBackCurrent();
        return;
    }
}

// At the word of < WinRubi a >: its argument, with the closing token read over.
std::u16string TatEncodeContext::readRubi()
{
    std::u16string text;
    // A tag without an argument gives an empty text, and the token after the word stays current.
    m_tokenizer.nextToken();
    if (m_tokenizer.current().code == Code::Argument) {
        text = m_tokenizer.current().text;
        m_tokenizer.nextToken();
    }
    return text;
}

void TatEncodeContext::compileSpeakerLine()
{
    m_tokenizer.nextToken(false);
    // Copied, since the reads below replace the current token.
    const std::u16string name = m_tokenizer.current().text;
    m_tokenizer.nextToken();
    // The first read steps off the token after the name without testing it; then line ends and
    // blanks are skipped up to the message.
    do
        m_tokenizer.nextToken();
    while (m_tokenizer.current().code == Code::LineEnd || m_tokenizer.current().code == Code::Blank);
    std::u16string message;
    if (m_tokenizer.current().code == Code::Text) {
        message = m_tokenizer.current().text;
        joinText(message);
    } else {
        putBackCurrent();
    }
    // Without a message the second argument is queued as an empty one, so NameMess gets two
    // arguments either way.
    queueTag(u"NameMess", {name, message});
    m_tokenizer.nextToken();
}

// Reads the whole argument list before writing any code. The token that ended the list stays
// current, and compileStatement steps over it.
void TatEncodeContext::compileCall()
{
    const std::u16string name = m_tokenizer.current().text;
    std::vector<std::u16string>& arguments = m_arguments;
    arguments.clear();
    // Arguments past the limit are still read, to find the end of the tag, but reported once for
    // each tag.
    bool tooMany = false;
    const TatToken& token = m_tokenizer.current();
    do
        m_tokenizer.nextToken();
    while (token.code == Code::LineEnd);
    while (token.code != Code::TagClose) {
        // This view points into the current token, so it must be copied into the list before the
        // next read.
        std::u16string_view argument;
        if (token.code == Code::Argument) {
            argument = token.text;
        } else if (token.code == Code::End) {
            reportError(kErrorUnexpectedEnd, &m_tokenizer, std::nullopt);
            throw tss_fatal_parse_error();
        } else if (token.code != Code::Comma) {
            reportError(kErrorMisplaced, &m_tokenizer, token.text);
            break;
        }
        // A comma where an argument is expected stands for an empty one.
        if (arguments.size() < kArgumentLimit) {
            // "< A , x >" gives an empty argument and "x", while "< A x , >" gives just "x",
            // because the closing token after the comma ends the loop.
            arguments.emplace_back(argument);
        } else if (!tooMany) {
            tooMany = true;
            reportError(kErrorTooManyArguments, &m_tokenizer, RStringUtil::format(u"%d", kArgumentLimit));
        }
        if (token.code == Code::Argument)
            m_tokenizer.nextToken();
        if (token.code != Code::Comma)
            break;
        do
            m_tokenizer.nextToken();
        while (token.code == Code::LineEnd);
    }
    // Noted even when errors stop the code below, so that a later label or file mark of the same
    // name is still refused.
    m_calledNames.insert(name);
    // After the first error no more calls are written, but reading goes on so that later errors
    // are reported too.
    if (m_diagnostics.errorCount() != 0)
        return;
    // The arguments are pushed from left to right and the function's name last, where the lookup
    // by name finds it on top. Operands in the code are big-endian, unlike the words of the
    // header.
    for (const std::u16string& argument : arguments) {
        if (argument.empty()) {
            writeOpcode(kOpPushEmptyString);
        } else {
            const uint32_t index = internString(argument);
            writeOpcode(kOpPushString);
            m_code.u32be(index);
        }
    }
    const uint32_t nameIndex = internString(name);
    writeOpcode(kOpPushString);
    m_code.u32be(nameIndex);
    writeOpcode(kOpFunctionByName);
    writeOpcode(kOpCall);
    // The count has one byte, so kArgumentLimit must not pass 255.
    m_code.u8(static_cast<uint8_t>(arguments.size()));
    m_code.u8(0);
}

void TatEncodeContext::defineLabel()
{
    m_tokenizer.nextToken();
    const std::u16string& name = m_tokenizer.current().text;
    if (m_calledNames.count(name) != 0) {
        reportError(kErrorNameInUse, &m_tokenizer, name);
    } else {
        const uint32_t nameIndex = internString(name);
        // Labels are matched by string index, which works because equal texts share one index.
        auto found = m_labelIndex.find(nameIndex);
        if (found == m_labelIndex.end()) {
            if (m_labels.size() >= kTableLimit)
                limitError(kErrorTooManyTagLabels);
            // The 0 is a placeholder; the line that sets codeOffset below serves new and repeated
            // names alike.
            m_labels.push_back({nameIndex, 0});
            found = m_labelIndex.emplace(nameIndex, m_labels.size() - 1).first;
        }
        // A name defined twice keeps the later place.
        m_labels[found->second].codeOffset = static_cast<uint32_t>(m_code.size());
        // A jump can land here, past whatever opcode came before. Forgetting that opcode makes
        // finishFunction write a return after a label at the very end of the code.
        m_lastOpcode = TatDataBuffer::kNoOpcode;
    }
    m_tokenizer.nextToken();
}

void TatEncodeContext::compileFileMark()
{
    m_tokenizer.nextToken();
    const std::u16string name = m_tokenizer.current().text;
    if (m_calledNames.count(name) != 0) {
        reportError(kErrorNameInUse, &m_tokenizer, name);
        m_tokenizer.nextToken();
        return;
    }
    const uint32_t nameIndex = internString(name);
    // A file named twice is listed once, but each of its marks still queues a jump.
    if (m_includeNames.count(nameIndex) == 0) {
        if (m_includes.size() >= kTableLimit)
            limitError(kErrorTooManyStrings);
        m_includes.push_back(nameIndex);
        m_includeNames.insert(nameIndex);
    }
    // The closing brace and the token after it are read over.
    m_tokenizer.nextToken();
    m_tokenizer.nextToken();
    queueTag(u"JumpFileR", {name});
    m_tokenizer.nextToken();
}

// Queues the tokens of < name a1 , a2 ... > to be read as the next statement.
void TatEncodeContext::queueTag(std::u16string_view name, std::initializer_list<std::u16string_view> arguments)
{
    // Pushed from the last token to the first, because the last one pushed is read first. The
    // current token does not change here, so callers read once more to reach the "<".
    m_tokenizer.pushBackToken(u">", Code::TagClose);
    for (auto it = arguments.end(); it != arguments.begin();) {
        --it;
        m_tokenizer.pushBackToken(std::u16string(*it), Code::Argument);
        if (it != arguments.begin())
            m_tokenizer.pushBackToken(u",", Code::Comma);
    }
    m_tokenizer.pushBackToken(u" ", Code::Blank);
    m_tokenizer.pushBackToken(std::u16string(name), Code::Command);
    m_tokenizer.pushBackToken(u"<", Code::TagOpen);
}

void TatEncodeContext::putBackCurrent()
{
    const TatToken& token = m_tokenizer.current();
    m_tokenizer.pushBackToken(token.text, token.code);
}

uint32_t TatEncodeContext::internString(std::u16string_view text)
{
    // One lookup both finds a known text and adds a new one, whose index is the present size of
    // m_strings.
    const auto [entry, added] = m_stringIndex.try_emplace(PoolKey{text}, static_cast<uint32_t>(m_strings.size()));
    if (!added)
        return entry->second;
    if (m_strings.size() >= kTableLimit) {
        // The new key still views the caller's text, so it must leave the index before the throw.
        m_stringIndex.erase(entry);
        limitError(kErrorTooManyStrings);
    }
    char16_t* copy = static_cast<char16_t*>(m_arena.allocate(text.size() * sizeof(char16_t), alignof(char16_t)));
    std::copy(text.begin(), text.end(), copy);
    // Moves the key from the caller's text to the arena's copy, which lasts as long as the index
    // needs it. The characters are the same, so the entry's hash still holds.
    entry->first.text = std::u16string_view(copy, text.size());
    m_strings.push_back(entry->first.text);
    return entry->second;
}

// Does not return: callers go on to add their entry without another check.
void TatEncodeContext::limitError(int32_t code)
{
    reportError(code, &m_tokenizer, RStringUtil::format(u"%d", kTableLimit));
    throw tss_encode_error();
}

void TatEncodeContext::reportError(int32_t code, const TatTokenizer* tokenizer,
                                   std::optional<std::u16string_view> argument)
{
    m_diagnostics.reportError(code, tokenizer ? std::optional<int32_t>(tokenizer->line()) : std::nullopt, argument);
}

void TatEncodeContext::writeOpcode(uint8_t opcode)
{
    // Opcodes have to go through here and operands must not, or an operand byte of 45 could pass
    // for a return.
    m_code.u8(opcode);
    m_lastOpcode = opcode;
}

void TatEncodeContext::beginFunction()
{
    // Enter with 0 parameters and the local count, known only at the end.
    writeOpcode(kOpEnter);
    m_code.u32be(0);
    // Remembers where the local count lies, at byte 5 after the opcode and the first word. The
    // code of the first statement starts at byte 9.
    m_localCountOperand = m_code.size();
    m_code.u32be(0);
}

void TatEncodeContext::finishFunction()
{
    if (m_lastOpcode != kOpReturn)
        writeOpcode(kOpReturn);
    // Taken after the return is written, so the length includes it.
    m_mainLength = static_cast<uint32_t>(m_code.size());
    // A scenario file has no locals.
    m_code.patchBE<uint32_t>(m_localCountOperand, 0);
}

void TatEncodeContext::emitImage(std::vector<uint8_t>& image) const
{
    RByteWriter out;
    out.u32(TatModuleHeader::kMagic);
    out.u32(TatModuleHeader::kCompilerTag);
    out.u32(TatModuleHeader::kVersion);
    out.u32(TatModuleHeader::kSize);
    // Six counts: strings, arrays, functions, globals, labels and includes. With the four words
    // before them they fill 40 bytes, which is where kTableOffsetsField starts.
    out.u32(static_cast<uint32_t>(m_strings.size()));
    out.u32(0);
    out.u32(1);
    out.u32(0);
    out.u32(static_cast<uint32_t>(m_labels.size()));
    out.u32(static_cast<uint32_t>(m_includes.size()));
    // Leaves zeros where the table offsets go; they are patched in once the tables are laid out.
    out.fill(0, TatModuleHeader::kNameOffset - out.size());
    const std::u16string name = RPathUtil::fileName(m_path);
    // A longer name is cut and a shorter one padded with zeros, so a name that fills the field has
    // no zero after it.
    for (size_t i = 0; i < TatModuleHeader::kNameUnits; ++i)
        out.u16(i < name.size() ? name[i] : 0);

    std::vector<uint32_t> offsets;
    offsets.push_back(static_cast<uint32_t>(out.size()));
    uint32_t textOffset = 0;
    for (std::u16string_view text : m_strings) {
        // The length leaves out the closing zero, but the next offset counts it: "" and "abc" lie
        // at 0 and 2, and a third text at 10. The offsets count from the start of the string data.
        const uint32_t bytes = static_cast<uint32_t>(text.size() * 2);
        out.u32(textOffset);
        out.u32(bytes);
        textOffset += bytes + 2;
    }
    // No arrays; the main function is the only one; no globals.
    offsets.push_back(static_cast<uint32_t>(out.size()));
    offsets.push_back(static_cast<uint32_t>(out.size()));
    out.u32(0);
    out.u32(0);
    out.u32(m_mainLength);
    offsets.push_back(static_cast<uint32_t>(out.size()));
    offsets.push_back(static_cast<uint32_t>(out.size()));
    for (const Label& label : m_labels) {
        out.u32(label.name);
        out.u32(label.codeOffset);
    }
    offsets.push_back(static_cast<uint32_t>(out.size()));
    for (uint32_t include : m_includes)
        out.u32(include);

    // Adds whole words, so what comes before must be a multiple of 4 bytes, or the size would
    // never reach a multiple of 16.
    while (out.size() % kAreaAlignment)
        out.u32(kStringDataFill);
    offsets.push_back(static_cast<uint32_t>(out.size()));
    for (std::u16string_view text : m_strings) {
        for (char16_t unit : text)
            out.u16(unit);
        out.u16(0);
    }
    out.align(kAreaAlignment);
    offsets.push_back(static_cast<uint32_t>(out.size()));
    offsets.push_back(static_cast<uint32_t>(out.size()));
    // The last field holds the length of the code, not an offset.
    offsets.push_back(static_cast<uint32_t>(m_code.size()));
    for (size_t i = 0; i < offsets.size(); ++i)
        out.patchLE<uint32_t>(kTableOffsetsField + 4 * i, offsets[i]);
    out.bytes(m_code.buffer().data(), m_code.size());
    image = std::move(out.buffer());
}
