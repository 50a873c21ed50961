#include "script/TatCompileDiagnostics.h"

#include <cstdio>
#include <utility>

#include "engine/core/RStringUtil.h"
#include "engine/core/RTextConverter.h"
#include "script/TatCompileExceptions.h"
#include "script/TatCompileMessages.h"

namespace {

// One write of a report; each is formatted (and cut) on its own.
void write(std::u16string_view text)
{
    std::string bytes;
    RTextConverter::toStdString(bytes, text.data(), text.size(), RTextEncoding::UTF8);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

}

TatCompileDiagnostics::TatCompileDiagnostics(std::u16string path)
    : m_path(std::move(path))
{
}

void TatCompileDiagnostics::reportError(int32_t code, std::optional<int32_t> line,
                                        std::optional<std::u16string_view> argument)
{
    ++m_errorCount;
    writeError(code, line, argument);
    if (m_errorCount >= kErrorStop) {
        // The closing report is not counted, so it cannot trigger itself again.
        writeError(0, line, std::nullopt);
        throw tss_fatal_parse_error();
    }
}

void TatCompileDiagnostics::writeError(int32_t code, std::optional<int32_t> line,
                                       std::optional<std::u16string_view> argument) const
{
    write(line ? RStringUtil::format(u"%ls(%d) エラー：", m_path, *line) : std::u16string(u"エラー："));
    const char16_t* format = tatCompileErrorFormat(code);
    // Source words are only ever arguments of the table's format, never a format themselves.
    write(format ? RStringUtil::format(format, argument.value_or(std::u16string_view())) : u"未定義のエラー");
    write(u"\n");
}

void TatCompileDiagnostics::reportWarning(int32_t code, int32_t line)
{
    ++m_warningCount;
    write(RStringUtil::format(u"警告 (%d行目)：", line));
    const char16_t* text = tatCompileWarningText(code);
    write(text ? RStringUtil::format(text, std::u16string_view()) : u"未定義の警告");
    write(u"\n");
}
