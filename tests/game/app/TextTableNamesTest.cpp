/*
 * Checks that item, enemy and quest rows give the same text as a direct lookup of the key built
 * from their number, and that numbers without a row give the marker text.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/app/TextTable.h"

namespace {

bool isMarker(const std::u16string& text)
{
    return text.starts_with(u"定義名無し:");
}

}

TEST(TextTableNames, RowsLookUpTheirGroupsKeys)
{
    const struct {
        std::u16string text;
        const char16_t* key;
    } cases[] = {
        {TextTable::getItemName(0), u"ITEM_NAME:ITEM_0000"},
        {TextTable::getItemDesc(160), u"ITEM_DESC:ITEM_0160"},
        {TextTable::getEnemyName(199), u"ENEMY_NAME:ENEMY_0199"},
        {TextTable::getQuestName(1), u"QUEST_NAME:QUEST_001"},
        {TextTable::getQuestDesc(52), u"QUEST_DESC:QUEST_052"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, TextTable::getUiText(c.key));
        EXPECT_FALSE(isMarker(c.text));
    }
}

TEST(TextTableNames, GapsShowTheMarker)
{
    // Quest 0 lies below the first row, and 161 and 200 come right after the last item and enemy
    // tested above.
    for (const std::u16string& text :
         {TextTable::getQuestName(0), TextTable::getQuestName(53), TextTable::getQuestDesc(284),
          TextTable::getItemName(161), TextTable::getItemDesc(-1), TextTable::getEnemyName(200)})
        EXPECT_TRUE(isMarker(text));
}
