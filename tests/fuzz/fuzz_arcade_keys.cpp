// Outside bytes as the keys file and as "arcade.ini": a key that parses is
// always 32 bytes, and a refused one leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/arcade/ArcadeSettings.h"
#include "platform/arcade/ArcadeTitleKey.h"

using namespace qx::arcadelib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> key;
    const bool parsed = ArcadeTitleKey::parse(text, key);
    if (parsed != (key.size() == ArcadeTitleKey::kKeyBytes) || (!parsed && !key.empty()))
        std::abort();
    ArcadeSettings settings;
    settings.parse(text);
    if (settings.has(""))
        std::abort();
    return 0;
}
