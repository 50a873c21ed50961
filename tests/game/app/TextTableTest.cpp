/*
 * Looks up texts by key and language in the tables that TextTable gives out and compares them with
 * the known contents of the rows. uiText and storyText are handed the tables and the language,
 * while getUiText and getStoryText use the language set for the process. One test changes that
 * language and the language service of the layout and puts both back at its end; the last test
 * loads tables of its own from documents made with TextTableWriter.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "game/app/TextTable.h"
#include "layout/LTextLanguageService.h"
#include "tools/texttable/TextTableWriter.h"

namespace {

struct LanguageCase {
    int32_t language;
    const char16_t* yes;     // "COMMON_ITEM:Yes"
    const char16_t* marker;  // a missing cell
};

// Language 4 reads the Japanese column as 1 does, and 7 reads the English one as 0 does.
const LanguageCase kLanguages[] = {
    {0, u"EN:COMMON_ITEM:Yes", u"翻訳文章なし(英)"},
    {1, u"日:COMMON_ITEM:Yes", u"翻訳文章なし(日)"},
    {2, u"繁:COMMON_ITEM:Yes", u"翻訳文章なし(繁)"},
    {3, u"韓:COMMON_ITEM:Yes", u"翻訳文章なし(韓)"},
    {4, u"日:COMMON_ITEM:Yes", u"翻訳文章なし(日)"},
    {7, u"EN:COMMON_ITEM:Yes", u"翻訳文章なし(英)"},
};

TEST(TextTableTest, LanguagesPickTheirColumnAndMarkMissingCells)
{
    const TextTableData& tables = TextTable::tables();
    for (const LanguageCase& c : kLanguages) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(TextTable::uiText(tables, u"COMMON_ITEM:Yes", c.language), c.yes);
        EXPECT_EQ(TextTable::uiText(tables, u"OPTIONS:ITEM_UpkeyToGoal_PS4", c.language), c.marker);
        // A real empty text is not a missing one.
        EXPECT_EQ(TextTable::uiText(tables, u"COMMON_PARAM:NullItem", c.language), u"");
    }
    // Only Korean and Traditional Chinese are missing in this row.
    EXPECT_EQ(TextTable::uiText(tables, u"ONLINE_ROOM:INFO_ConnectToPSN", 1), u"日:ONLINE_ROOM:INFO_ConnectToPSN");
    EXPECT_EQ(TextTable::uiText(tables, u"ONLINE_ROOM:INFO_ConnectToPSN", 3), u"翻訳文章なし(韓)");
}

TEST(TextTableTest, AbsentKeysAndRepeatedKeys)
{
    const TextTableData& tables = TextTable::tables();
    // An absent UI key comes back behind the marker, while an absent story key gives a fixed text
    // without the key.
    EXPECT_EQ(TextTable::uiText(tables, u"COMMON_ITEM:Maybe", 0), u"定義名無し:COMMON_ITEM:Maybe");
    // Exact and case-sensitive.
    EXPECT_EQ(TextTable::uiText(tables, u"common_item:yes", 0), u"定義名無し:common_item:yes");
    EXPECT_EQ(TextTable::uiText(tables, u"_END_OF_DATA_", 0), u"定義名無し:_END_OF_DATA_");
    EXPECT_EQ(TextTable::storyText(tables, u"msg999999", 0), u"タグ名称なし");
    EXPECT_EQ(TextTable::uiText(tables, u"LIBRARY_LIST:INFO_COLLECTIONRATE", 0), u"EN:LIBRARY_LIST:INFO_COLLECTIONRATE");
    EXPECT_EQ(TextTable::storyText(tables, u"-", 0), u"EN:-");
    EXPECT_EQ(TextTable::storyText(tables, u"msg213801", 1), u"日:msg213801");
    // The double colon is part of the key and must not be split or tidied.
    EXPECT_EQ(TextTable::uiText(tables, u"BUTTON_SETTING::ITEM_JUMP", 0), u"EN:BUTTON_SETTING::ITEM_JUMP");
}

TEST(TextTableTest, TheIndexFindsTheFirstRowOfEveryKeyAsAScanDoes)
{
    const TextTableData& tables = TextTable::tables();
    // Plain scan from the top, the reference for the index: where a key is repeated, it returns
    // the earliest row.
    const auto firstByScan = [](std::span<const TextTableEntry> rows, std::u16string_view key) {
        for (const TextTableEntry& row : rows)
            if (row.columns[0] == key)
                return &row;
        return static_cast<const TextTableEntry*>(nullptr);
    };
    int32_t repeated = 0;
    for (const TextTableEntry& row : tables.uiRows()) {
        const TextTableEntry* first = firstByScan(tables.uiRows(), row.columns[0]);
        EXPECT_EQ(tables.findUi(row.columns[0]), first);
        // Adds 1 for a row whose key already stood further up, as the first match is then another
        // row.
        repeated += first != &row;
    }
    for (const TextTableEntry& row : tables.storyRows())
        EXPECT_EQ(tables.findStory(row.columns[0]), firstByScan(tables.storyRows(), row.columns[0]));
    // The table repeats keys, so first-match is what is checked.
    EXPECT_GT(repeated, 0);
    EXPECT_EQ(tables.findUi(u"_END_OF_DATA_"), nullptr);
}

TEST(TextTableTest, EmbeddedTablesHoldEveryRow)
{
    const TextTableData& tables = TextTable::tables();
    ASSERT_EQ(tables.uiRows().size(), 1382u);
    ASSERT_EQ(tables.storyRows().size(), 2173u);
    EXPECT_EQ(std::u16string(tables.uiRows().front().columns[0]), u"GAME_TITLE");
    EXPECT_EQ(std::u16string(tables.storyRows().front().columns[0]), u"name01");
    // Index 2170 of 2173, so rows near the end are in place too.
    EXPECT_EQ(std::u16string(tables.storyRows()[52 + 2118].columns[0]), u"msg213801");
    EXPECT_EQ(std::u16string(tables.uiRows().back().columns[0]), u"QUEST_DESC:CHALLENGE_030");
    // The unused column is always missing, the note in the first row only.
    int32_t notes = 0;
    for (const TextTableEntry& row : tables.uiRows()) {
        EXPECT_EQ(row.columns[4], TextTableData::kMissing);
        notes += row.columns[6] != TextTableData::kMissing;
    }
    EXPECT_EQ(notes, 1);
}

TEST(TextTableTest, ProcessLanguageReachesLookupsAndLayers)
{
    // Holds while no service is installed; the layout then reports 4.
    EXPECT_EQ(LTextLanguageService::current(), 4);
    TextTable::installLanguageService();
    TextTable::setTextLanguage(0);
    EXPECT_EQ(TextTable::getUiText(u"COMMON_ITEM:Yes"), u"EN:COMMON_ITEM:Yes");
    EXPECT_EQ(TextTable::getStoryText(u"name01"), u"EN:name01");
    EXPECT_EQ(LTextLanguageService::current(), 0);
    TextTable::setTextLanguage(3);
    EXPECT_EQ(LTextLanguageService::current(), 3);
    // Both settings are process-wide, so they are put back for the tests that follow.
    TextTable::setTextLanguage(TextTable::kLanguageBeforeSetUp);
    LTextLanguageService::install(nullptr);
}

TEST(TextTableTest, DocumentsThatAreNotTextTablesGiveEmptyTables)
{
    std::vector<TextTableWriter::Row> noEnd = TextTableWriter::uiRows();
    // Without its closing row the table still gives 1382 rows, so the end of the data also ends
    // it.
    noEnd.pop_back();
    std::vector<uint8_t> good = TextTableWriter::write(noEnd, {});
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<uint8_t> empty;
    const std::vector<uint8_t>* documents[] = {&good, &truncated, &empty};
    // The intact document keeps its rows; the one cut in half gives no rows at all rather than the
    // part before the cut.
    const size_t expected[] = {1382, 0, 0};
    for (size_t i = 0; i < std::size(documents); ++i) {
        SCOPED_TRACE(i);
        const TextTableData tables(rs_ptr<RMemBlock>(
            new RMemBlock_unsafe(documents[i]->data(), static_cast<int32_t>(documents[i]->size()))));
        EXPECT_EQ(tables.uiRows().size(), expected[i]);
        EXPECT_TRUE(tables.storyRows().empty());
        // Empty tables still answer a lookup, with the marker for an absent key.
        EXPECT_EQ(TextTable::uiText(tables, u"COMMON_ITEM:Yes", 0), i == 0 ? u"EN:COMMON_ITEM:Yes" : u"定義名無し:COMMON_ITEM:Yes");
    }
}

} // namespace
