/*
 * Looks words up in a hash set built from the name table on first use.
 */
#include "script/TatCommandNames.h"

#include <unordered_set>

bool isTatCommandName(std::u16string_view word)
{
    static const std::unordered_set<std::u16string_view> names(kTatCommandNames.begin(), kTatCommandNames.end());
    return names.count(word) != 0;
}
