/*
 * Builds the item, quest and library enemy tables in memory on first use and answers row look-ups
 * from them. Items and quests are filled from the constant lists in TovPlayTableData plus rules by
 * row number; enemy rows are numbered by rule alone. Each of these tables also has a span that
 * setRows fills with replacement rows, tested on each look-up, so a swap takes effect at the next
 * call. The span only refers to the caller's rows, which must stay alive while set. Buff icon
 * paths and guide keys are bounds-checked reads of constant lists.
 */
#include "game/app/TovPlayTables.h"

#include <algorithm>
#include <vector>

#include "engine/core/RStringUtil.h"
#include "game/app/TovPlayTableData.h"

namespace {

using namespace TovPlayTableData;

// Gives row k itself followed by the next row twice, so row 5 yields {5, 6, 6}. Rows 12 and 90 put
// 0 and 60 in the first word instead of their own number. The last row, 160, has no successor and
// gets zeros, since 161 is outside the table.
std::array<int32_t, 3> itemListWords(int32_t k)
{
    if (k == 12)
        return {0, 13, 13};
    if (k == TovItemTable::kCampSet)
        return {60, 91, 91};
    if (k == TovItemTable::kCount - 1)
        return {k, 0, 0};
    return {k, k + 1, k + 1};
}

std::vector<TovItemInfo> makeItems()
{
    std::vector<TovItemInfo> items(TovItemTable::kCount);
    for (int32_t k = 0; k < TovItemTable::kCount; ++k) {
        items[k].id = RStringUtil::format(u"ITEM_%04d", k);
        items[k].listWords = itemListWords(k);
    }
    // Ranges, inclusive at both ends, go first so that the single rows below can overwrite icon,
    // kind and category; swapping the two loops would let a range undo them.
    for (const ItemPictureRange& range : kItemPictureRanges) {
        for (int32_t k = range.first; k <= range.last; ++k) {
            items[k].iconName = range.icon;
            items[k].kind = range.kind;
            items[k].category = range.category;
        }
    }
    for (const ItemDataRow& data : kItemDataRows) {
        TovItemInfo& item = items[data.row];
        item.iconName = data.icon;
        item.kind = data.kind;
        item.category = data.category;
        item.gaugeGains = data.gains;
        item.edible = data.edible;
        item.cookable = data.cookable;
        item.ingredients = data.ingredients;
        item.buffKind = data.buffKind;
        item.buffKeepsTimer0 = data.buffKeepsTimer0;
        item.shopValue = data.shopValue;
        item.shopFlag = data.shopFlag;
    }
    return items;
}

std::u16string questGoalKey(int32_t r)
{
    if (r == 48)
        return u"quest48_goal_b";
    if (r == 51 || r == 52)
        return u"quest0_goal";
    return RStringUtil::format(u"quest%d_goal", r);
}

std::u16string questScript(int32_t r, bool end)
{
    const char16_t* tail = end ? u"_end.txt" : u".txt";
    if (r == 47)
        return std::u16string(u"/quest/quest_boss_last") + tail;
    if (r == 48)
        return std::u16string(u"/quest/quest_boss_01") + tail;
    // Row 51 starts with tutorial_01.txt and row 52 with tutorial_02.txt; both end with the same
    // script.
    if (r == 51 || r == 52)
        return end ? u"/quest/quest_null.txt" : RStringUtil::format(u"/quest/tutorial_%02d.txt", r - 50);
    return RStringUtil::format(u"/quest/quest_%03d%ls", r, tail);
}

// Rows from 53 up keep an empty id, which TovQuestTable::row treats as no data and answers with
// null.
constexpr int32_t kDefinedQuests = 53;

std::vector<TovQuestInfo> makeQuests()
{
    std::vector<TovQuestInfo> quests(TovQuestTable::kRowCount);
    quests[0].id = u"QUEST_NON";
    for (int32_t r = 0; r < kDefinedQuests; ++r) {
        TovQuestInfo& q = quests[r];
        q.questType = (r == 51 || r == 52) ? 4 : 1;
        q.kind = (r == 1 || r == 2 || r == 50) ? 2 : 1;
        q.questCounter = 1;
        // Row 0 keeps the id QUEST_NON and the three fields set above, without goal key, scripts
        // or gauges.
        if (r == 0)
            continue;
        q.id = RStringUtil::format(u"QUEST_%03d", r);
        q.goalKey = questGoalKey(r);
        q.startScript = questScript(r, false);
        q.endScript = questScript(r, true);
        q.value = 1;
        q.value2 = r <= 50 ? 15 : 0;
        const bool half = std::ranges::find(kHalfGaugeQuests, r) != kHalfGaugeQuests.end();
        q.startGauges = half ? std::array<int16_t, 5>{6000, 3000, 0, 3000, 0}
                             : std::array<int16_t, 5>{6000, 6000, 6000, 6000, 6000};
        for (const auto& [row, enemy] : kDefeatQuests) {
            if (row == r) {
                q.defeatTarget = 0;
                q.defeatEnemy = enemy;
            }
        }
    }
    return quests;
}

std::vector<TovLibraryEnemyInfo> makeEnemies()
{
    std::vector<TovLibraryEnemyInfo> enemies(TovLibraryEnemyTable::kCount);
    for (int32_t k = 0; k < TovLibraryEnemyTable::kCount; ++k) {
        TovLibraryEnemyInfo& e = enemies[k];
        e.number = static_cast<uint16_t>(k);
        e.id = RStringUtil::format(u"ENEMY_%04d", k);
        e.order = k;
        e.next = k + 1 < TovLibraryEnemyTable::kCount ? k + 1 : 0;
    }
    enemies[0].name = u"エラー";
    return enemies;
}

std::span<const TovItemInfo> s_itemRows;

std::span<const TovItemInfo> items()
{
    static const std::vector<TovItemInfo> table = makeItems();
    // Replacement rows count only when there are exactly 161; any other size, including empty,
    // falls back to the compiled table. The kCount check in TovItemTable::row is therefore enough
    // to bound the index.
    return s_itemRows.size() == size_t(TovItemTable::kCount) ? s_itemRows : std::span(table);
}

std::span<const TovQuestInfo> s_questRows;

const std::vector<TovQuestInfo>& quests()
{
    static const std::vector<TovQuestInfo> table = makeQuests();
    return table;
}

std::span<const TovLibraryEnemyInfo> s_enemyRows;

std::span<const TovLibraryEnemyInfo> enemies()
{
    static const std::vector<TovLibraryEnemyInfo> table = makeEnemies();
    return s_enemyRows.size() == size_t(TovLibraryEnemyTable::kCount) ? s_enemyRows : std::span(table);
}

}

const TovItemInfo* TovItemTable::row(int32_t item)
{
    if (item < 0 || item >= kCount)
        return nullptr;
    return &items()[item];
}

const TovQuestInfo* TovQuestTable::row(int32_t row)
{
    // Unlike items and enemies, replacement quests may have any nonzero length, so the index is
    // checked against the real size as well as kRowCount, and before table[row] is read.
    const std::span<const TovQuestInfo> table = s_questRows.empty() ? std::span(quests()) : s_questRows;
    if (row < 0 || row >= kRowCount || static_cast<size_t>(row) >= table.size() || table[row].id.empty())
        return nullptr;
    return &table[row];
}

void TovItemTable::setRows(std::span<const TovItemInfo> rows)
{
    s_itemRows = rows;
}

void TovQuestTable::setRows(std::span<const TovQuestInfo> rows)
{
    s_questRows = rows;
}

std::span<const int32_t> TovQuestTable::questIds()
{
    return kQuestIds;
}

int32_t TovQuestTable::indexOfQuestId(int32_t id)
{
    // Positions from 80 on would overrun the 80 quest slots of a category.
    constexpr size_t kSlots = 80;
    const auto* found = std::ranges::find(kQuestIds, id);
    if (found == kQuestIds.end() || static_cast<size_t>(found - kQuestIds.begin()) >= kSlots)
        return -1;
    return static_cast<int32_t>(found - kQuestIds.begin());
}

const TovLibraryEnemyInfo* TovLibraryEnemyTable::row(int32_t row)
{
    if (row < 0 || row >= kCount)
        return nullptr;
    return &enemies()[row];
}

std::span<const TovLibraryEnemyInfo> TovLibraryEnemyTable::rows()
{
    return enemies();
}

void TovLibraryEnemyTable::setRows(std::span<const TovLibraryEnemyInfo> rows)
{
    s_enemyRows = rows;
}

int32_t TovLibraryEnemyTable::findRow(std::span<const TovLibraryEnemyInfo> rows, int32_t enemyId)
{
    // Unlisted rows hold no enemy, so their zero ids must not match.
    for (size_t k = 1; k < rows.size(); ++k) {
        const TovLibraryEnemyInfo& e = rows[k];
        if (e.kind == 0)
            continue;
        // Either the first id matches or the id lies in the inclusive range: with enemyId 10 and
        // enemyIdEnd 12, ids 10, 11 and 12 match. When rows overlap, the lowest row wins.
        if (e.enemyId == enemyId || (e.enemyIdEnd != 0 && e.enemyId <= enemyId && enemyId <= e.enemyIdEnd))
            return static_cast<int32_t>(k);
    }
    return -1;
}

std::u16string TovBuffIconTable::path(int32_t buffKind)
{
    // Kind 17, which clears all buffs, is already outside kCount and so gets an empty path.
    if (buffKind < 0 || buffKind >= kCount)
        return {};
    return RStringUtil::format(u"/spec_win/ui/buffIcon/buffico_%02d.rtex", kBuffIconNumbers[buffKind]);
}

std::u16string TovGuideKeyTable::key(int32_t guideId)
{
    if (guideId < 0 || guideId >= kCount)
        return {};
    return kGuideKeys[guideId];
}
