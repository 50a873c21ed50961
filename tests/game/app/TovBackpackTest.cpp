/*
 * Checks the backpack that belongs to an LGameData: how its two JSON lists are read, how captures
 * raise the stock, the item counts and the quest goals, and how the item and buff icons load.
 * SetUp puts the lists and two small textures into the data tree before data.initialize() runs,
 * and takes the backpack from data afterwards. The tests work on that one pair, so a capture made
 * through the backpack is also seen in data, and resetPlay() is how a test gets back to an empty
 * stock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/render/RGraphicContext.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TovBackpack.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/anime/LAnimeDataWriter.h"

using GamePlay::TovBackpack;

namespace {

// Each row probes a reading rule, and three entries are expected to remain: 5, 9 and 11. The
// second row repeats EnemyID 5 and loses to the first, and item 161 is one past the last item row.
// Enemy 70000 does not fit 16 bits and is dropped rather than wrapped, since 4464 would make a
// fourth entry.
const char* kEnemyItems = R"([
    {"EnemyName": "kingyo", "EnemyID": 5, "ItmeName": "tomato", "ItmeID": 1, "Amount": 1},
    {"EnemyName": "second", "EnemyID": 5, "ItmeName": "egg", "ItmeID": 7, "Amount": 4},
    {"EnemyName": "camp", "EnemyID": 9, "ItmeID": 90, "Amount": 1},
    {"EnemyName": "far", "EnemyID": 10, "ItmeID": 161, "Amount": 1},
    {"EnemyName": "huge", "EnemyID": 70000, "ItmeID": 2, "Amount": 1},
    {"EnemyID": 11}
])";

// Item 21 comes twice and is read back with the later row's name and recipe. Item -1 is dropped,
// and item 3 has nothing but its name and number, so two entries remain.
const char* kItemDetails = R"([
    {"ItmeName": "first", "ItmeID": 21, "IsFood": true, "Category": [4, 16], "Recipe": [2, 1, 999]},
    {"ItmeName": "last", "ItmeID": 21, "CanCuisine": true, "Recipe": [2, 5], "OptionRecipe": [8],
     "HPRecover": 1.5, "HungerRecover": 2, "Description": "text"},
    {"ItmeName": "minus", "ItmeID": -1},
    {"ItmeName": "bare", "ItmeID": 3}
])";

std::string bytesOf(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class TovBackpackTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        SystemSaveData::reset();
        put("/spec_win/Backpack/ItemTableHash.json", kEnemyItems);
        put("/spec_win/Backpack/ItemDetailInfoList.json", kItemDetails);
        // A 2 by 2 opaque white picture is enough, because the tests ask only whether a texture
        // was loaded.
        const std::string rtex =
            bytesOf(qx::tools::LAnimeDataWriter::rtexAtlas(2, 2, [](int32_t, int32_t) { return 0xFFFFFFFFu; }));
        put("/spec_win/ui/item/thumb/item_01_tomato.rtex", rtex);
        put("/spec_win/ui/buffIcon/buffico_02.rtex", rtex);
        data.initialize();
        data.resetPlay();
        backpack = data.getBackpack();
    }

    LGameData data;
    rs_ptr<TovBackpack> backpack;
};

}

TEST_F(TovBackpackTest, ReadersKeepTheFirstEnemyAndTheLastItemDetail)
{
    ASSERT_EQ(backpack->enemyItems().size(), 3u);
    const TovBackpack::EnemyItem& kingyo = backpack->enemyItems().at(5);
    EXPECT_EQ(kingyo.enemyName, u"kingyo");
    EXPECT_EQ(kingyo.item, 1);
    EXPECT_EQ(backpack->enemyItems().at(11).item, 0) << "missing members read as 0";
    EXPECT_EQ(backpack->enemyItems().count(10), 0u) << "item 161 is refused";

    ASSERT_EQ(backpack->itemDetails().size(), 2u);
    const TovBackpack::ItemDetail& pizza = backpack->itemDetails().at(21);
    EXPECT_EQ(pizza.itemName, u"last");
    // Both flag bits are expected although the later row sets only CanCuisine; item 3, which names
    // neither, reads 0.
    EXPECT_EQ(pizza.flags, 3);
    EXPECT_EQ(pizza.recipe, (std::vector<uint16_t>{2, 5}));
    EXPECT_EQ(pizza.optionRecipe, (std::vector<uint16_t>{8}));
    EXPECT_EQ(pizza.hpRecover, 1.5f);
    EXPECT_EQ(pizza.hungerRecover, 2.0f);
    EXPECT_EQ(pizza.description, u"text");
    EXPECT_EQ(backpack->itemDetails().at(3).flags, 0);

    TovBackpack other;
    // An object in place of the list, a list cut off in the middle and a null block must each
    // leave the lists empty.
    other.loadEnemyItemList(blockOf({'{', '}'}));
    other.loadItemDetails(blockOf({'[', '1'}));
    other.loadEnemyItemList(rs_ptr<RMemBlock>());
    EXPECT_TRUE(other.enemyItems().empty());
    EXPECT_TRUE(other.itemDetails().empty());
}

TEST_F(TovBackpackTest, CapturesCountTowardsTheItemGoal)
{
    // Enemy 99 is not in the list, so nothing may be counted, not even under item 0.
    EXPECT_EQ(backpack->addCapturedEnemyItems(data, 99), 0);
    EXPECT_EQ(data.itemCount(0), 0);
    EXPECT_EQ(backpack->getStock(0), 0);

    EXPECT_EQ(backpack->addCapturedEnemyItems(data, 5), 0) << "no quest running";
    EXPECT_EQ(data.itemCount(1), 1);
    // A capture also sets the save flag at the item number plus 332, which is 333 for item 1.
    EXPECT_TRUE(SystemSaveData::getFlag(1 + 332));
    data.startQuest(1);
    data.questRunning = 1;
    EXPECT_EQ(backpack->addCapturedEnemyItems(data, 5), 0) << "the item is no goal of the quest";

    // The compiled rows carry no item goals yet: quest 1 here asks for 3
    // tomatoes, and the goal list ends at its first empty pair.
    std::vector<TovQuestInfo> quests(TovQuestTable::kRowCount);
    quests[1] = *TovQuestTable::row(1);
    // Each pair is an item and its amount. The tomato stands second, so the search has to pass
    // item 7, and the last {1, 1} lies behind the empty pair, where it must not complete the goal
    // on the first capture.
    quests[1].itemGoal = {{{7, 1}, {1, 3}, {0, 0}, {1, 1}}};
    TovQuestTable::setRows(quests);
    // Drops the two captures made above, so the final counts of 3 come from the loop alone.
    data.resetPlay();
    data.startQuest(1);
    data.questRunning = 1;
    std::vector<int32_t> results;
    for (int32_t capture = 0; capture < 3; ++capture)
        results.push_back(backpack->addCapturedEnemyItems(data, 5));
    // The rows are static and would outlast this test, so they are taken out again before the
    // results are compared.
    TovQuestTable::setRows({});
    // 1 is a capture that counts towards the goal and 2 the one that fulfils it: 1 of 3, 2 of 3,
    // then 3 of 3.
    EXPECT_EQ(results, (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(backpack->getStock(1), 3);
    EXPECT_EQ(data.itemCount(1), 3);
}

TEST_F(TovBackpackTest, StockDecrementsDownToZero)
{
    backpack->addCapturedEnemyItems(data, 5);
    EXPECT_EQ(backpack->getStock(1), 1);
    backpack->decrementStock(1);
    // The second call meets a stock of 0 and must leave it there instead of going below.
    backpack->decrementStock(1);
    EXPECT_EQ(backpack->getStock(1), 0);
    backpack->decrementStock(2);
    EXPECT_EQ(backpack->getStock(2), 0);
    EXPECT_EQ(backpack->getStock(161), 0);
    data.resetPlay();
    backpack->addCapturedEnemyItems(data, 5);
    EXPECT_EQ(backpack->getStock(1), 1) << "reset emptied the stock";
}

TEST_F(TovBackpackTest, IconsLoadFromTheDataTree)
{
    // Only item_01 and buffico_02 were put into the tree, so slot 2 of the items stays empty.
    EXPECT_TRUE(data.itemIcons[1]);
    EXPECT_FALSE(data.itemIcons[2]);
    EXPECT_TRUE(data.buffIcons[2]);

    RGraphicContext context;
    const rs_ptr<RTexture> fallback = data.buffIcons[2];
    // The icons are loaded a second time now that a default texture exists; buff icon 3 has no
    // file and falls back to it.
    context.textureStages().setDefaultTexture(fallback);
    data.loadItemIcons();
    EXPECT_EQ(data.buffIcons[3], fallback) << "a missing buff icon takes the default texture";
    EXPECT_TRUE(data.itemIcons[1]);
}
