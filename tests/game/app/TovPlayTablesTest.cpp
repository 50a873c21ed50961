/*
 * Pins chosen rows of the play tables for items, quests, library enemies, buff icons and guide
 * keys, together with their answers at the edges. A row outside its table reads as null, a search
 * without a match gives -1, and a missing path or key is an empty string. The tests share no state
 * and need no set-up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/app/TovPlayTables.h"

TEST(TovPlayTables, ItemRowsFollowTheirRules)
{
    // Item rows run from 0 to 160, so these two indices lie just outside either end.
    ASSERT_EQ(TovItemTable::row(161), nullptr);
    ASSERT_EQ(TovItemTable::row(-1), nullptr);
    const TovItemInfo* pizza = TovItemTable::row(24);
    ASSERT_NE(pizza, nullptr);
    EXPECT_EQ(pizza->id, u"ITEM_0024");
    EXPECT_EQ(pizza->iconName, u"item_24_pizza_pescatora");
    EXPECT_EQ(pizza->gaugeGains, (std::array<int16_t, 5>{80, 35, 62, 10, 10}));
    EXPECT_EQ(pizza->ingredients[4], (std::array<uint8_t, 2>{58, 1}));
    EXPECT_EQ(pizza->buffKind, 4);

    struct Case {
        int32_t row;
        const char16_t* icon;
        uint8_t kind;
        uint8_t category;
        std::array<int32_t, 3> list;
    };
    // The number in an icon name need not be the row: row 70 uses item_62 and row 140 uses
    // item_128. In these samples the second and third list words are the row plus one, such as 13
    // for row 12, and 0 on the last row. The first is the row itself, 0, or 60 in the case of row
    // 90.
    const Case cases[] = {
        {0, u"", 0, 0, {0, 1, 1}},
        {12, u"item_12_fenrie", 0, 0, {0, 13, 13}},
        {70, u"item_62_boken", 3, 11, {70, 71, 71}},
        {90, u"item_90_campset", 4, 9, {60, 91, 91}},
        {108, u"item_108_fenrie_03", 3, 11, {108, 109, 109}},
        {140, u"item_128_recipe", 0, 10, {140, 141, 141}},
        {160, u"", 0, 0, {160, 0, 0}},
    };
    for (const Case& c : cases) {
        const TovItemInfo* item = TovItemTable::row(c.row);
        EXPECT_EQ(item->iconName, c.icon) << c.row;
        EXPECT_EQ(item->kind, c.kind) << c.row;
        EXPECT_EQ(item->category, c.category) << c.row;
        EXPECT_EQ(item->listWords, c.list) << c.row;
    }
}

TEST(TovPlayTables, QuestRowsBeyond52ReadNull)
{
    EXPECT_EQ(TovQuestTable::row(0)->id, u"QUEST_NON");
    const TovQuestInfo* boss = TovQuestTable::row(48);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->goalKey, u"quest48_goal_b");
    EXPECT_EQ(boss->startScript, u"/quest/quest_boss_01.txt");
    EXPECT_EQ(boss->endScript, u"/quest/quest_boss_01_end.txt");
    EXPECT_EQ(boss->defeatEnemy, 250);
    // Row 5 has its own number in the script path, but rows 48 and 52 do not, so a path cannot be
    // worked out from the row.
    EXPECT_EQ(TovQuestTable::row(5)->startScript, u"/quest/quest_005.txt");
    EXPECT_EQ(TovQuestTable::row(52)->startScript, u"/quest/tutorial_02.txt");
    EXPECT_EQ(TovQuestTable::row(52)->endScript, u"/quest/quest_null.txt");
    // 53 is the first row past the end; the larger numbers must read as null too.
    for (int32_t r : {-1, 53, 200, 283, 284})
        EXPECT_EQ(TovQuestTable::row(r), nullptr) << r;
}

TEST(TovPlayTables, IndexOfQuestId)
{
    struct Case {
        int32_t id;
        int32_t index;
    };
    // The ids have gaps, so the index is no plain subtraction: 142 is at 0 while 192 is already at
    // 3, and 148 between them is not listed.
    const Case cases[] = {{142, 0}, {192, 3}, {278, 77}, {284, -1}, {148, -1}, {0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(TovQuestTable::indexOfQuestId(c.id), c.index) << c.id;
}

TEST(TovPlayTables, LibraryRowsMatchIdsAndRanges)
{
    // Kind 0 is an unlisted row.
    const struct {
        uint16_t kind;
        int16_t id;
        // An end of 0 makes the row match its single id, so row 1 takes 12 but not 13. Otherwise
        // both ends belong to the range, as with 304 and 308 in row 3.
        int16_t end;
    } defs[] = {{0, 0, 0}, {1, 12, 0}, {0, 306, 0}, {1, 304, 308}, {2, 306, 0}};
    // The rows are built by hand, which lets findRow be tested apart from the game's own table.
    // Enemy 306 passes row 2 because its kind is 0, and stops at row 3 before the exact match in
    // row 4. Enemy 0 finds nothing although row 0 holds id 0.
    std::vector<TovLibraryEnemyInfo> rows(std::size(defs));
    for (size_t k = 0; k < rows.size(); ++k) {
        rows[k].kind = defs[k].kind;
        rows[k].enemyId = defs[k].id;
        rows[k].enemyIdEnd = defs[k].end;
    }
    const struct {
        int32_t enemy;
        int32_t row;
    } cases[] = {{12, 1}, {306, 3}, {304, 3}, {308, 3}, {309, -1}, {0, -1}, {13, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(TovLibraryEnemyTable::findRow(rows, c.enemy), c.row) << c.enemy;

    EXPECT_EQ(TovLibraryEnemyTable::row(199)->id, u"ENEMY_0199");
    EXPECT_EQ(TovLibraryEnemyTable::row(0)->name, u"エラー");
    EXPECT_EQ(TovLibraryEnemyTable::row(200), nullptr);
}

TEST(TovPlayTables, BuffIconsAndGuideKeys)
{
    EXPECT_EQ(TovBuffIconTable::path(0), u"/spec_win/ui/buffIcon/buffico_01.rtex");
    // The file number is no fixed offset from the index: 0 gives 01, but 13 gives 11 and 16 gives
    // 15.
    EXPECT_EQ(TovBuffIconTable::path(13), u"/spec_win/ui/buffIcon/buffico_11.rtex");
    EXPECT_EQ(TovBuffIconTable::path(16), u"/spec_win/ui/buffIcon/buffico_15.rtex");
    EXPECT_EQ(TovBuffIconTable::path(17), u"");
    EXPECT_EQ(TovGuideKeyTable::key(1), u"");
    EXPECT_EQ(TovGuideKeyTable::key(23), u"BTNGUIDE:TIMEATTACK");
    EXPECT_EQ(TovGuideKeyTable::key(24), u"");
}
