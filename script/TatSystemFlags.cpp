/*
 * Resolves a script's text to a system flag row by comparing it with the tail of each row's name,
 * lowest row first.
 */
#include "script/TatSystemFlags.h"

#include <string>

#include "game/app/SystemSaveData.h"

namespace {

constexpr int32_t kNamedFlags = 732;
constexpr int32_t kAliasRow = 2;
constexpr std::string_view kAlias = "SYSTEMFLAG_ENABLE_FENRIE";

// The flag names are ASCII, so a text with any other unit ends none of them.
bool endsWith(std::string_view name, std::u16string_view text)
{
    if (text.size() > name.size())
        return false;
    // For kAlias, 24 characters long, the text "FENRIE" is compared from index 18.
    const size_t from = name.size() - text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        if (char16_t(static_cast<unsigned char>(name[from + i])) != text[i])
            return false;
    }
    return true;
}

}

int32_t findSystemFlag(std::u16string_view text)
{
    // Without this, row 0 would match, since any name ends with an empty text.
    if (text.empty())
        return -1;
    for (int32_t row = 0; row < kNamedFlags; ++row) {
        if (endsWith(SystemSaveData::flagName(row), text) || (row == kAliasRow && endsWith(kAlias, text)))
            return row;
    }
    return -1;
}
