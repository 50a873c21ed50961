#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/data/RJsonValue.h"

#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "game/app/LGameGuideBar.h"
#include "game/app/LGamePlayTimer.h"
#include "game/app/LGameRecord.h"
#include "game/app/TovBackpack.h"
#include "game/app/TovPlayTables.h"

class GamePlayLink;
class RTexture;

// The one game-wide play data: items, gauges, money, the running quest with
// its goals, the camp records, the quest clock, the boss gauge, the
// cabinet's remaining time, best times and ranking scores, and the guide
// bar. Every access to the system save data's words and flags takes its
// lock.
class LGameData : public RObject {
public:
    static constexpr int32_t kGaugeCount = 5;
    static constexpr float kGaugeMax = 6000.0f;
    static constexpr float kGaugeScale = 12.0f;
    static constexpr int32_t kMaxItemCount = 999;
    static constexpr int32_t kFieldCount = 32;
    static constexpr int32_t kFieldValues = 16;
    static constexpr int32_t kItemFlagBase = 332;
    static constexpr int32_t kLibraryFlagBase = 532;
    static constexpr int32_t kSlotCount = 240;
    static constexpr int32_t kSlotsPerCategory = 80;
    static constexpr int32_t kNoRecordTime = 21599999;
    static constexpr int32_t kQuestClockLimit = 21596400;

    LGameData();
    ~LGameData() override;

    // The process-wide handle, or null.
    static LGameData* instance();
    static void setInstance(LGameData* data);

    // The backpack tables, the guide bar, the icons and the remaining-time
    // panel; START cleared, every ranking score and best time to no record.
    void initialize();
    void resetPlay();

    rs_ptr<GamePlay::TovBackpack> getBackpack() const { return m_backpack; }
    // A thumbnail per item row (null without its file) and an icon per buff
    // kind (the default texture without its file).
    void loadItemIcons();

    bool addItem(int32_t item, int32_t count);
    bool consumeItem(int32_t item);
    void addGauge(float points, int32_t gauge);
    bool registerEnemySeen(int32_t enemyId);
    // The same over other library rows than the compiled table's.
    bool registerEnemySeen(std::span<const TovLibraryEnemyInfo> rows, int32_t enemyId);
    void loadItemsFromSave();
    void storeItemsToSave();

    // Nothing for a row without data.
    void startQuest(int32_t questIndex);
    // The quest of that index as the row describes it.
    void startQuest(int32_t questIndex, const TovQuestInfo& row);
    bool isQuestCleared() const;
    void reportEnemyDefeated(int32_t area, int32_t enemyId);
    // Whether the capture is the row's defeat goal: its enemy in the area of
    // its target pair, a target inside the area list.
    static bool completesDefeatGoal(const TovQuestInfo& row, int32_t area, int32_t enemyId);
    // The running quest's row, or null.
    const TovQuestInfo* questRow() const;
    // The running quest's record in the system save data: its category
    // (0 for a story quest, else the selected character's; a character
    // outside 1 to 3 counts as the first) x 300 + its number; -1 without a
    // row or for a number past its category's 300 records.
    int32_t questRecord() const;
    // A new attempt at quest questIndex from its start: the quest started,
    // its start field and entry, one more play in its record, the item
    // counts by kind (time attack and challenge start empty, the others
    // from the save), no stock and no restart point. False without a row.
    bool beginQuestAttempt(int32_t questIndex);

    void updateGamePlayHud();
    void applyItemBuff(int32_t item);
    // Stores the camp-set factories' values for the current field.
    void storeCampSetValues();

    void clearRestartPoint();
    int32_t getRestartCamp() const;
    void restoreRestartPoint();

    LGameGuideBar& guideBar() { return m_guideBar; }
    void resetGuideBar() { m_guideBar.reset(); }

    void showPlayTimer(bool shown);
    void updatePlayTimer();
    LGamePlayTimer& playTimer() { return m_playTimer; }

    void setStartRequested(bool requested);
    bool isStartRequested() const { return m_startRequested; }

    int32_t itemCount(int32_t item) const;
    int16_t fieldValue(int32_t field, int32_t index) const;

    // The online save body and ranking download.
    static int32_t jsonGetInt(const RJsonValue& table, std::u16string_view key);
    static int32_t jsonGetIntOrMinus1(const RJsonValue& table, std::u16string_view key);
    static std::u16string formatFrameTime(int32_t frames);
    RJsonValue makeUserDataKeyList() const;
    RJsonValue makeUserSaveData() const;
    void readUserSaveData(const RJsonValue& document);
    void parseRankingRecords(const RJsonValue& document);

    int32_t startPhase = 4;
    int32_t fieldNumber = 0;
    int32_t entryNumber = 0;
    int32_t areaId = 0;
    int32_t currentItem = 0;
    int32_t nextFieldNumber = 0;
    int32_t nextEntryNumber = 0;
    float nextEntryX = 0.0f;
    float nextEntryY = 0.0f;
    int32_t nextFacing = 0;
    uint8_t arrivalFlag = 0;
    uint8_t fieldChangeRequested = 0;
    uint8_t restoreFlag = 0;
    uint8_t questStarted = 0;
    uint8_t damageModeFlag = 0;
    int32_t questClock = 0;
    int32_t moneyLimit = 9999999;
    int32_t money = 0;
    std::array<float, 3> lightFloats{};
    std::array<float, kGaugeCount> gauges{};
    float bossLife = 0.0f;
    float bossLifeShown = 0.0f;
    float bossLifeMax = 0.0f;
    GamePlayLink* gamePlay = nullptr;
    std::u16string playerName;
    uint8_t bossGaugeShown = 0;
    // The selected character, 1..3.
    int32_t questCounter = 0;
    int32_t bossHudKind = 0;
    std::array<int32_t, TovItemTable::kCount> itemCounts{};
    std::array<rs_ptr<RTexture>, TovItemTable::kCount> itemIcons;
    std::array<rs_ptr<RTexture>, 17> buffIcons;
    std::array<std::array<int16_t, kFieldValues>, kFieldCount> fieldTable{};
    int32_t questIndex = 0;
    uint8_t questRunning = 0;
    int32_t goalA = -1;
    int32_t goalB = -1;
    int32_t goalC = -1;
    uint8_t eventSkip = 0;
    uint8_t textAutoFeed = 0;
    uint8_t openingEvent = 0;
    uint8_t tutorialEvent = 0;
    uint8_t playTimeLimitState = 0;
    int16_t questBonusMoney = 0;
    int16_t questBonusItemCount = 0;
    std::array<int16_t, 16> questBonusItems{};
    std::array<int16_t, 16> questBonusAmounts{};
    int32_t gamePlayState = 0;
    LGameRecord restartRecord;
    LGameRecord campRecord;
    uint8_t questKind = 1;
    // Read by the other pieces of the play.
    uint8_t tableExit = 0;
    int32_t bossIconIndex = 0;
    uint8_t bossCleared = 0;
    uint8_t lastBossBeaten = 0;
    int32_t playerIconIndex = 0;
    uint8_t longPlayTime = 0;
    uint8_t startedFromTopMenu = 0;
    std::array<int32_t, kSlotCount> rankingScores{};
    std::array<int32_t, kSlotCount> bestClearTimes{};

private:
    void raiseGaugesFor(int32_t item);
    void markSeen(int32_t flag);

    rs_ptr<GamePlay::TovBackpack> m_backpack;
    LGameGuideBar m_guideBar;
    LGamePlayTimer m_playTimer;
    bool m_startRequested = false;
};
