// The text converter over outside bytes: the first byte picks the source and
// target encodings, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/RTextConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto source = static_cast<RTextEncoding>(data[0] % 6);
    const auto target = static_cast<RTextEncoding>((data[0] / 6) % 6);
    const uint8_t* text = data + 1;
    const size_t length = size - 1;

    RTextEncoding detected = RTextEncoding::DETECT;
    const size_t skip = RTextConverter::detectBom(detected, text, length);
    std::u16string wide;
    RTextConverter::toWString(wide, text + skip, length - skip, detected);
    RTextConverter::toWString(wide, text, length, source);
    std::string narrow;
    RTextConverter::toStdString(narrow, wide.data(), wide.size(), target);
    RTextConverter::convert(source, text, length, target);
    return 0;
}
