#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"

class LGameData;
struct TovQuestInfo;

namespace GamePlay {

// The backpack's tables: the item a captured creature gives, the items'
// details for the backpack screen, and the stock gathered in this play.
class TovBackpack : public RObject {
public:
    struct EnemyItem {
        std::u16string enemyName;
        uint16_t enemyId = 0;
        std::u16string itemName;
        uint16_t item = 0;
        int32_t amount = 0;
    };

    struct ItemDetail {
        static constexpr int32_t kFood = 1;
        static constexpr int32_t kCuisine = 3;

        std::u16string itemName;
        uint16_t item = 0;
        int32_t flags = 0; // kFood, kCuisine and the categories ORed in
        std::vector<uint16_t> recipe;
        std::vector<uint16_t> optionRecipe;
        float hpRecover = 0.0f;
        float hungerRecover = 0.0f;
        float thirstRecover = 0.0f;
        float moistRecover = 0.0f;
        std::u16string description;
    };

    static constexpr const char16_t* kEnemyItemFile = u"/spec_win/Backpack/ItemTableHash.json";
    static constexpr const char16_t* kItemDetailFile = u"/spec_win/Backpack/ItemDetailInfoList.json";

    // Each reads a JSON array from the block (null: nothing). A repeated
    // enemy keeps its first entry, a repeated item its last; an entry whose
    // id is out of range is dropped.
    void loadEnemyItemList(rs_ptr<RMemBlock> block);
    void loadItemDetails(rs_ptr<RMemBlock> block);
    void clearEnemyItemLists() { m_enemyItems.clear(); }
    void clearItemDetails() { m_itemDetails.clear(); }
    void clearStock() { m_stock.clear(); }

    // The capture's items go to the play data and the stock: 0 when the
    // item is no goal of the running quest (or none runs), 1 while its goal
    // count is not reached, 2 once it is.
    int32_t addCapturedEnemyItems(LGameData& data, int32_t enemyId);
    // The same result for a stock of the item against the quest's goal.
    static int32_t goalProgress(const TovQuestInfo& quest, int32_t item, int32_t stock);
    int32_t getStock(int32_t item) const;
    void decrementStock(int32_t item);

    const std::map<uint16_t, EnemyItem>& enemyItems() const { return m_enemyItems; }
    const std::map<uint16_t, ItemDetail>& itemDetails() const { return m_itemDetails; }

private:
    std::map<uint16_t, EnemyItem> m_enemyItems;
    std::map<uint16_t, int32_t> m_stock;
    std::map<uint16_t, ItemDetail> m_itemDetails;
};

}
