/*
 * Looks up display texts by key or tag in the current text language. The get methods pass the
 * built-in tables and the process-wide language to uiText or storyText, which find the row and let
 * cellText choose the column. The language is an atomic that the layout service object reads
 * through as well, so both sides see the same setting.
 */
#include "game/app/TextTable.h"

#include <atomic>

#include "engine/core/RStringUtil.h"
#include "game/app/TextTableDocument.h"
#include "layout/LTextLanguageService.h"

namespace {

std::atomic<int32_t> s_textLanguage{TextTable::kLanguageBeforeSetUp};

class TextTableLanguage : public LTextLanguageService {
public:
    int32_t textLanguage() const override { return TextTable::textLanguage(); }
};

TextTableLanguage s_languageService;

// Language numbers and columns differ in order: language 2 reads column 3 and language 3 reads
// column 2. Language 0 and unknown numbers fall to English in column 5.
std::u16string cellText(const TextTableEntry& row, int32_t language)
{
    size_t column = 5;
    const char16_t* marker = u"翻訳文章なし(英)";
    switch (language) {
    case 1:
    case 4:
        column = 1;
        marker = u"翻訳文章なし(日)";
        break;
    case 2:
        column = 3;
        marker = u"翻訳文章なし(繁)";
        break;
    case 3:
        column = 2;
        marker = u"翻訳文章なし(韓)";
        break;
    default:
        break;
    }
    const char16_t* text = row.columns[column];
    // Compares addresses, not contents, so a cell that is present but empty gives an empty text
    // and no marker.
    return text == TextTableData::kMissing ? marker : text;
}

} // namespace

std::u16string TextTable::uiText(const TextTableData& tables, std::u16string_view key, int32_t language)
{
    const TextTableEntry* row = tables.findUi(key);
    // The key goes into the marker, so the text on screen tells which definition is absent.
    return row ? cellText(*row, language) : RStringUtil::format(u"定義名無し:%ls", key);
}

std::u16string TextTable::storyText(const TextTableData& tables, std::u16string_view tag, int32_t language)
{
    const TextTableEntry* row = tables.findStory(tag);
    return row ? cellText(*row, language) : u"タグ名称なし";
}

std::u16string TextTable::getUiText(std::u16string_view key)
{
    return uiText(tables(), key, textLanguage());
}

std::u16string TextTable::getStoryText(std::u16string_view tag)
{
    return storyText(tables(), tag, textLanguage());
}

int32_t TextTable::textLanguage()
{
    // Relaxed order is enough because no other data is published through this value.
    return s_textLanguage.load(std::memory_order_relaxed);
}

void TextTable::setTextLanguage(int32_t language)
{
    s_textLanguage.store(language, std::memory_order_relaxed);
}

void TextTable::installLanguageService()
{
    LTextLanguageService::install(&s_languageService);
}

const TextTableData& TextTable::tables()
{
    // Built on the first call and kept to the end of the program, so row pointers from the lookups
    // stay valid.
    static const TextTableData data(
        rs_ptr<RMemBlock>(new RMemBlock_unsafe(TextTableDocument::data(), TextTableDocument::size())));
    return data;
}
