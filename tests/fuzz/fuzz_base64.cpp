// Base64 text from outside data (the input read as UTF-16 units), and the
// encoder's round trip of the raw bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/data/RBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * 2);
    RBase64::decode(units.size(), units.data());

    const std::u16string text = RBase64::encode(data, size);
    const rs_ptr<RMemBlock> back = RBase64::decode(text.size(), text.data());
    if (!back || static_cast<size_t>(back->size()) != size || (size && std::memcmp(back->data(), data, size)))
        std::abort();
    return 0;
}
