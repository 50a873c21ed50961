#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/TextTableData.h"

// The game's texts: the UI table by "GROUP:KEY" keys and the story table by
// the story scripts' tags, in the process-wide text language. A missing
// translation and an absent key give visible marker texts.
class TextTable {
public:
    static constexpr int32_t kLanguageBeforeSetUp = 4;

    static std::u16string getUiText(std::u16string_view key);
    static std::u16string getStoryText(std::u16string_view tag);

    // 0 English, 1 Japanese, 2 Traditional Chinese, 3 Korean; 4 before set-up,
    // read as Japanese.
    static int32_t textLanguage();
    static void setTextLanguage(int32_t language);
    // Makes the text language the one the layout layers read.
    static void installLanguageService();

    // The built-in tables.
    static const TextTableData& tables();

    // The lookups over any tables, in a given language.
    static std::u16string uiText(const TextTableData& tables, std::u16string_view key, int32_t language);
    static std::u16string storyText(const TextTableData& tables, std::u16string_view tag, int32_t language);
};
