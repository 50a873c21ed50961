#pragma once

#include <string>
#include <string_view>

namespace qx::sys {

// The conversions at the operating system's edge (file names, settings):
// UTF-8 there, UTF-16 in the program. Malformed input becomes U+FFFD (or
// '?' towards UTF-8), never a failure.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}
