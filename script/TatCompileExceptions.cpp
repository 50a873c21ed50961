#include "script/TatCompileExceptions.h"

#include <string>

#include "engine/core/RTextConverter.h"

namespace {

// The text is kept in Shift_JIS, as the exception's narrow message; nothing shows it.
std::string fatalEncodeText()
{
    static const std::string text = [] {
        const std::u16string wide = u"致命的なエンコードエラー";
        std::string bytes;
        RTextConverter::toStdString(bytes, wide.data(), wide.size(), RTextEncoding::SHIFT_JIS);
        return bytes;
    }();
    return text;
}

}

tss_encode_error::tss_encode_error()
    : std::runtime_error(fatalEncodeText())
{
}
