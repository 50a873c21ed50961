#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The compiled-in tables of the play: items, quests, library enemies, buff
// icons and guide keys. Row look-ups return null outside the table.

struct TovItemInfo {
    std::u16string id;       // "ITEM_0001"; key of the item's texts
    std::u16string iconName; // thumbnail name; empty without a picture
    uint8_t kind = 0;        // 0 none, 1 ingredient, 2 dish, 3 key item, 4 camp set
    uint8_t category = 0;
    std::array<int16_t, 5> gaugeGains{};
    uint8_t edible = 0;
    uint8_t cookable = 0;
    std::array<std::array<uint8_t, 2>, 5> ingredients{}; // (item row, count)
    int16_t buffKind = 0; // 0 none, 1..16 a buff, 17 clears all
    int16_t buffKeepsTimer0 = 0;
    int16_t shopValue = 0;
    int16_t shopFlag = 0;
    std::array<int32_t, 3> listWords{};
    int16_t secondBuffKind = 0;
    uint16_t sortKey = 0; // the screens' list order
};

namespace TovItemTable {
inline constexpr int32_t kCount = 161;
inline constexpr int32_t kCampSet = 90;
const TovItemInfo* row(int32_t item);
// Rows that stand in for the compiled table (tests); empty restores it.
void setRows(std::span<const TovItemInfo> rows);
}

// Pair n of a quest's area list: the field matched by the defeat and
// action-area goals, and the music played there.
struct TovQuestArea {
    uint16_t fieldId = 0;
    uint16_t reserved = 0;
    uint32_t musicId = 0;
};

struct TovQuestInfo {
    std::u16string id; // "QUEST_001"; empty for a row without data
    std::u16string goalKey;
    std::u16string startScript;
    std::u16string endScript;
    std::array<uint8_t, 2> restartBytes{};
    uint8_t value = 0;
    uint8_t questType = 0; // 1..4; the quest kind of a started quest
    uint8_t kind = 0;
    std::array<int16_t, 3> values{};
    int16_t value2 = 0;
    std::array<int16_t, 5> startGauges{};
    std::array<std::array<int16_t, 2>, 5> itemGoal{}; // (item row, count)
    std::array<int16_t, 2> goalB{-1, -1};              // area-list index, action area
    int16_t defeatTarget = -1;                         // area-list index
    int16_t defeatEnemy = 0;
    int16_t questCounter = 0;
    int16_t value3 = 0;
    std::array<TovQuestArea, 32> areas{};
};

namespace TovQuestTable {
// Rows 0..283; 284 only ends a list.
inline constexpr int32_t kRowCount = 284;
// Null outside 0..283 and for a row without data.
const TovQuestInfo* row(int32_t row);
// Rows that stand in for the compiled ones while set: tests put quests here
// with data the compiled rows lack. An empty span brings the compiled rows back.
void setRows(std::span<const TovQuestInfo> rows);
// The quest-id list in list order.
std::span<const int32_t> questIds();
// The id's position in the quest-id list, or -1.
int32_t indexOfQuestId(int32_t id);
}

struct TovLibraryEnemyInfo {
    uint16_t number = 0;
    uint16_t kind = 0; // 0 not listed, 1 creature, 2 plant or fruit
    int16_t enemyId = 0;
    int16_t enemyIdEnd = 0; // last id of a range; 0 = one id
    std::u16string id;      // "ENEMY_0001"
    std::u16string name;
    std::u16string description;
    std::u16string picture;
    int32_t order = 0;
    int32_t next = 0;
};

namespace TovLibraryEnemyTable {
inline constexpr int32_t kCount = 200;
const TovLibraryEnemyInfo* row(int32_t row);
std::span<const TovLibraryEnemyInfo> rows();
// Rows that stand in for the compiled table (tests); empty restores it.
void setRows(std::span<const TovLibraryEnemyInfo> rows);
// The first listed row of 1.. whose id or id range holds the enemy, or -1.
int32_t findRow(std::span<const TovLibraryEnemyInfo> rows, int32_t enemyId);
}

namespace TovBuffIconTable {
inline constexpr int32_t kCount = 17;
// "/spec_win/ui/buffIcon/buffico_NN.rtex" of the kind; empty outside 0..16.
std::u16string path(int32_t buffKind);
}

namespace TovGuideKeyTable {
inline constexpr int32_t kCount = 24;
// The guide id's text key; empty for 0, 1 and outside 0..23.
std::u16string key(int32_t guideId);
}
