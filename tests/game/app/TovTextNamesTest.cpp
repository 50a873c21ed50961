/*
 * Checks that item, enemy and quest rows turn into the UI text stored under their group and id,
 * and that a row without a text gives a marker instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/app/TextTable.h"
#include "game/app/TovTextNames.h"

namespace {

bool isMarker(const std::u16string& text)
{
    return text.starts_with(u"定義名無し:");
}

}

TEST(TovTextNames, RowsLookUpTheirGroupsKeys)
{
    const struct {
        std::u16string text;
        const char16_t* key;
    } cases[] = {
        {TovTextNames::getItemName(0), u"ITEM_NAME:ITEM_0000"},
        {TovTextNames::getItemDesc(160), u"ITEM_DESC:ITEM_0160"},
        {TovTextNames::getEnemyName(199), u"ENEMY_NAME:ENEMY_0199"},
        {TovTextNames::getQuestName(1), u"QUEST_NAME:QUEST_001"},
        {TovTextNames::getQuestDesc(52), u"QUEST_DESC:QUEST_052"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, TextTable::getUiText(c.key));
        // If both sides gave the marker, the comparison above would still hold, so the text must
        // also be a real one.
        EXPECT_FALSE(isMarker(c.text));
    }
}

TEST(TovTextNames, GapsShowTheMarker)
{
    // Quest 0 does have a table row, QUEST_NON, yet it shows the marker like the rows out of
    // range.
    for (const std::u16string& text :
         {TovTextNames::getQuestName(0), TovTextNames::getQuestName(53), TovTextNames::getQuestDesc(284),
          TovTextNames::getItemName(161), TovTextNames::getItemDesc(-1), TovTextNames::getEnemyName(200)})
        EXPECT_TRUE(isMarker(text));
}
