/*
 * Loads the backpack's JSON tables and tracks the stock gathered in play. The loaders turn each
 * list entry into a record keyed by enemy or item, reading members through helpers that put a
 * neutral value in place of a wrong type. A capture then looks up its enemy's record, adds the
 * item to the play data and the stock, and measures that stock against the running quest's goal.
 * Load the enemy list before captures are reported, since an enemy without a record gives nothing.
 */
#include "game/app/TovBackpack.h"

#include <algorithm>

#include "engine/data/RJsonParser.h"
#include "game/app/LGameData.h"
#include "game/app/TovPlayTables.h"

namespace GamePlay {

namespace {

constexpr int32_t kGoalCount = 1;
constexpr int32_t kGoalReached = 2;

// A null block or a document that is not an array gives an empty value, so the loaders need no
// error path of their own.
RJsonValue parseArray(const rs_ptr<RMemBlock>& block)
{
    if (!block)
        return {};
    RJsonValue document = RJsonParser::parseMemBlock(block, RTextEncoding::DETECT);
    return document.type() == RJsonValue::Array ? document : RJsonValue();
}

int32_t intMember(const RJsonValue& entry, std::u16string_view key)
{
    const RJsonValue value = entry.get(key);
    // A real number is not rounded: 5.0 reads as 0 here, as does a missing member.
    return value.type() == RJsonValue::Int ? value.toInt() : 0;
}

float realMember(const RJsonValue& entry, std::u16string_view key)
{
    const RJsonValue value = entry.get(key);
    // Whole numbers are accepted too, since JSON data may write 5 for 5.0.
    return value.type() == RJsonValue::Int || value.type() == RJsonValue::Real ? value.toReal() : 0.0f;
}

bool boolMember(const RJsonValue& entry, std::u16string_view key)
{
    const RJsonValue value = entry.get(key);
    return value.type() == RJsonValue::Bool && value.toBool();
}

std::u16string textMember(const RJsonValue& entry, std::u16string_view key)
{
    // Copied, so that the record does not depend on the parsed document.
    return std::u16string(entry.get(key).stringView());
}

std::vector<int32_t> intArrayMember(const RJsonValue& entry, std::u16string_view key)
{
    std::vector<int32_t> values;
    const RJsonValue array = entry.get(key);
    if (array.type() != RJsonValue::Array)
        return values;
    for (int32_t i = 0; i < array.count(); ++i) {
        const RJsonValue value = array.at(i);
        // Entries of another type are skipped, so later values move up: 4, "x", 7 gives 4, 7.
        if (value.type() == RJsonValue::Int)
            values.push_back(value.toInt());
    }
    return values;
}

// Recipe rows outside the item table name nothing the screens could show.
std::vector<uint16_t> itemRows(const std::vector<int32_t>& values)
{
    std::vector<uint16_t> rows;
    for (int32_t v : values) {
        if (TovItemTable::row(v))
            rows.push_back(static_cast<uint16_t>(v));
    }
    return rows;
}

// Ids become uint16_t map keys, and this range keeps the cast from wrapping: 65537 would otherwise
// be taken for enemy 1.
bool isEnemyId(int32_t id)
{
    return id >= 0 && id <= UINT16_MAX;
}

}

void TovBackpack::loadEnemyItemList(rs_ptr<RMemBlock> block)
{
    const RJsonValue list = parseArray(block);
    block.reset();
    for (int32_t i = 0; i < list.count(); ++i) {
        const RJsonValue entry = list.at(i);
        const int32_t enemyId = intMember(entry, u"EnemyID");
        // The lookup needs this exact spelling; changing it here alone would make the ids read as
        // 0.
        const int32_t item = intMember(entry, u"ItmeID");
        if (!isEnemyId(enemyId) || !TovItemTable::row(item))
            continue;
        EnemyItem record;
        record.enemyName = textMember(entry, u"EnemyName");
        record.enemyId = static_cast<uint16_t>(enemyId);
        record.itemName = textMember(entry, u"ItmeName");
        record.item = static_cast<uint16_t>(item);
        record.amount = intMember(entry, u"Amount");
        m_enemyItems.emplace(record.enemyId, std::move(record));
    }
}

void TovBackpack::loadItemDetails(rs_ptr<RMemBlock> block)
{
    const RJsonValue list = parseArray(block);
    block.reset();
    for (int32_t i = 0; i < list.count(); ++i) {
        const RJsonValue entry = list.at(i);
        const int32_t item = intMember(entry, u"ItmeID");
        if (!TovItemTable::row(item))
            continue;
        ItemDetail record;
        record.itemName = textMember(entry, u"ItmeName");
        record.item = static_cast<uint16_t>(item);
        if (boolMember(entry, u"IsFood"))
            record.flags |= ItemDetail::kFood;
        if (boolMember(entry, u"CanCuisine"))
            record.flags |= ItemDetail::kCuisine;
        for (int32_t category : intArrayMember(entry, u"Category"))
            record.flags |= category;
        record.recipe = itemRows(intArrayMember(entry, u"Recipe"));
        record.optionRecipe = itemRows(intArrayMember(entry, u"OptionRecipe"));
        record.hpRecover = realMember(entry, u"HPRecover");
        record.hungerRecover = realMember(entry, u"HungerRecover");
        record.thirstRecover = realMember(entry, u"ThirstRecover");
        record.moistRecover = realMember(entry, u"MoistRecover");
        record.description = textMember(entry, u"Description");
        // Moving the record leaves its integer item unchanged, so the key taken from it is still
        // right.
        m_itemDetails.insert_or_assign(record.item, std::move(record));
    }
}

// The item and the stock are booked before the quest is looked at, so a capture counts even when
// no quest runs and the result is 0.
int32_t TovBackpack::addCapturedEnemyItems(LGameData& data, int32_t enemyId)
{
    if (!isEnemyId(enemyId))
        return 0;
    const auto found = m_enemyItems.find(static_cast<uint16_t>(enemyId));
    if (found == m_enemyItems.end())
        return 0;
    const EnemyItem& record = found->second;
    data.addItem(record.item, record.amount);
    int32_t& stock = m_stock[record.item];
    // Added in 64 bits so that the sum cannot overflow, then floored: a stock of 2 and an amount
    // of -5 give 0.
    stock = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(stock) + record.amount));
    const TovQuestInfo* quest = data.questRow();
    if (!data.questRunning || !quest)
        return 0;
    const int32_t result = goalProgress(*quest, record.item, stock);
    if (record.item == TovItemTable::kCampSet)
        data.storeCampSetValues();
    return result;
}

// An item number of 0 ends the goal list early. With a goal count of 3, a stock of 2 gives 1 and a
// stock of 3 gives 2; if an item is listed twice, the later entry decides.
int32_t TovBackpack::goalProgress(const TovQuestInfo& quest, int32_t item, int32_t stock)
{
    int32_t result = 0;
    for (const auto& [goalItem, count] : quest.itemGoal) {
        if (goalItem == 0)
            break;
        if (goalItem == item)
            result = stock < count ? kGoalCount : kGoalReached;
    }
    return result;
}

int32_t TovBackpack::getStock(int32_t item) const
{
    // Checked before the cast to the 16-bit key, so a number outside the table cannot wrap onto
    // another item's stock.
    if (!TovItemTable::row(item))
        return 0;
    const auto found = m_stock.find(static_cast<uint16_t>(item));
    return found == m_stock.end() ? 0 : found->second;
}

// Stops at 0 and never creates an entry; an item used up stays in the map with 0.
void TovBackpack::decrementStock(int32_t item)
{
    if (!TovItemTable::row(item))
        return;
    const auto found = m_stock.find(static_cast<uint16_t>(item));
    if (found != m_stock.end() && found->second > 0)
        --found->second;
}

}
