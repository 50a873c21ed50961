/*
 * Collects rows in two independent JSON arrays and turns either into bytes on request. Each add
 * call appends one row, in call order and without a check for duplicates, and the byte getters
 * leave the rows as they are, so a test can add more and ask again.
 */
#pragma once
// Builds the backpack's two tables, "ItemTableHash.json" (the item each
// creature gives) and "ItemDetailInfoList.json" (the items' details), as
// UTF-8 JSON text, keys spelled as the tables spell them.

#include <optional>
#include <string_view>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"
#include "engine/data/RJsonWriter.h"

namespace qx::test {

class BackpackTableBuilder {
public:
    BackpackTableBuilder()
    {
        // Made arrays at once, so that a table without rows is still written as a list.
        m_enemyItems.setArray();
        m_details.setArray();
    }

    void addEnemyItem(int32_t enemyId, std::u16string_view enemyName, int32_t item, std::u16string_view itemName,
                      int32_t amount)
    {
        RJsonValue entry;
        entry.setTable();
        entry.set(u"EnemyName", RJsonValue(enemyName));
        entry.set(u"EnemyID", RJsonValue(enemyId));
        entry.set(u"ItmeName", RJsonValue(itemName));
        entry.set(u"ItmeID", RJsonValue(item));
        entry.set(u"Amount", RJsonValue(amount));
        m_enemyItems.push(entry);
    }

    void addDetail(int32_t item, std::u16string_view itemName, bool food)
    {
        RJsonValue entry;
        entry.setTable();
        entry.set(u"ItmeName", RJsonValue(itemName));
        entry.set(u"ItmeID", RJsonValue(item));
        entry.set(u"IsFood", RJsonValue(food));
        m_details.push(entry);
    }

    rs_ptr<RMemBlock> enemyItemBytes() const { return text(m_enemyItems); }
    rs_ptr<RMemBlock> detailBytes() const { return text(m_details); }

private:
    static rs_ptr<RMemBlock> text(const RJsonValue& list)
    {
        // Writes the list as it stands at the time of the call; rows added later appear only in a
        // block requested afterwards.
        return RJsonWriter::writeFile(list, RTextEncoding::UTF8, false, u"\n", std::nullopt, false, false);
    }

    RJsonValue m_enemyItems;
    RJsonValue m_details;
};

} // namespace qx::test
