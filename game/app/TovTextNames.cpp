/*
 * Turns a row number into a UI text by finding the row's id and asking TextTable for the key
 * "group:id"; the name of item 5 uses ITEM_NAME:ITEM_0005.
 */
#include "game/app/TovTextNames.h"

#include "engine/core/RStringUtil.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"

namespace {

// A null id becomes an empty string, so a row that was not found still asks for a key such as
// "ITEM_NAME:" and leaves the result to TextTable.
std::u16string rowText(const char16_t* group, const std::u16string* id)
{
    return TextTable::getUiText(RStringUtil::format(u"%ls:%ls", group, id ? *id : std::u16string()));
}

const std::u16string* itemId(int32_t item)
{
    const TovItemInfo* row = TovItemTable::row(item);
    return row ? &row->id : nullptr;
}

const std::u16string* questId(int32_t quest)
{
    const TovQuestInfo* row = TovQuestTable::row(quest);
    return row ? &row->id : nullptr;
}

}

std::u16string TovTextNames::getItemName(int32_t item)
{
    return rowText(u"ITEM_NAME", itemId(item));
}

std::u16string TovTextNames::getItemDesc(int32_t item)
{
    return rowText(u"ITEM_DESC", itemId(item));
}

std::u16string TovTextNames::getEnemyName(int32_t row)
{
    const TovLibraryEnemyInfo* enemy = TovLibraryEnemyTable::row(row);
    return rowText(u"ENEMY_NAME", enemy ? &enemy->id : nullptr);
}

std::u16string TovTextNames::getQuestName(int32_t row)
{
    return rowText(u"QUEST_NAME", questId(row));
}

std::u16string TovTextNames::getQuestDesc(int32_t row)
{
    return rowText(u"QUEST_DESC", questId(row));
}
