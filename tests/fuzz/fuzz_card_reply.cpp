// Reply texts from the network as the card manager reads them: a reply
// taken as a user is about the user asked for and leaves a save-data
// table; any other reply changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "arcade/PyneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static arcade::PyneManager pyne;
    constexpr int32_t kAsked = 1201;
    const std::string text(reinterpret_cast<const char*>(data), size);
    pyne.clearUser();
    // Twice: a new user, then a merge into it.
    for (int32_t pass = 0; pass < 2; ++pass) {
        const int32_t before = pyne.loadedUserId();
        const bool taken = pyne.parseUser(text, kAsked);
        if (taken && (pyne.loadedUserId() != kAsked ||
                      pyne.loadedUser().get(u"savedata").type() != RJsonValue::Table))
            __builtin_trap();
        if (!taken && pyne.loadedUserId() != before)
            __builtin_trap();
    }
    arcade::PyneManager::parseOnlineFlags(text);
    pyne.parseRankings(text);
    return 0;
}
