/*
 * Holds the state of a play and moves it between the save data, the running game and the screen.
 * initialize loads the tables and icons, and resetPlay returns the fields of a single play to
 * their start values. Items and money are worked on in memory: loadItemsFromSave copies them in
 * and storeItemsToSave writes them back, while flags for things seen are set in the save data at
 * once. gamePlay is a plain pointer that may be null, so the functions here test it before use.
 */
#include "game/app/LGameData.h"

#include <algorithm>
#include <atomic>

#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RTexture.h"
#include "game/app/GameApp.h"
#include "game/app/GameDaemonService.h"
#include "game/app/GamePlayLink.h"
#include "game/app/GameSound.h"
#include "game/app/SystemSaveData.h"
#include "platform/arcade/ArcadeLibrary.h"

namespace {

std::atomic<LGameData*> s_instance{nullptr};

constexpr GameModeId kGameModeGamePlay = 6;

rs_ptr<RTexture> defaultTexture()
{
    RGraphicContext* context = RGraphicContext::instance();
    // Without a graphic context the result is null, so a buff icon can be null too.
    return context ? context->textureStages().defaultTexture() : rs_ptr<RTexture>();
}

}

// The backpack is made here, so initialize and resetPlay can use it without a null test.
LGameData::LGameData() : m_backpack(new GamePlay::TovBackpack()) {}

LGameData::~LGameData()
{
    LGameData* self = this;
    // The handle is cleared only if it still points to this object, so destroying an old instance
    // leaves a newer one registered. The exchange writes the value it found into its first
    // argument on failure, hence the local copy.
    s_instance.compare_exchange_strong(self, nullptr);
}

LGameData* LGameData::instance()
{
    return s_instance.load();
}

void LGameData::setInstance(LGameData* data)
{
    s_instance.store(data);
}

void LGameData::initialize()
{
    // Both tables are emptied before loading, so a repeated call keeps no rows from the last one.
    m_backpack->clearEnemyItemLists();
    m_backpack->loadEnemyItemList(RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, GamePlay::TovBackpack::kEnemyItemFile, 0));
    m_backpack->clearItemDetails();
    m_backpack->loadItemDetails(RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, GamePlay::TovBackpack::kItemDetailFile, 0));
    m_guideBar.reset();
    loadItemIcons();
    m_playTimer.show(false);
    m_startRequested = false;
    // The value is one frame short of 100 hours at 60 frames a second, and formatFrameTime shows
    // it as dashes.
    rankingScores.fill(kNoRecordTime);
    bestClearTimes.fill(kNoRecordTime);
}

// Ranking scores, best times, icons, the guide bar and the play timer are left alone, so they
// carry over from one play to the next.
void LGameData::resetPlay()
{
    playerName.clear();
    startPhase = 4;
    fieldNumber = entryNumber = areaId = currentItem = 0;
    nextFieldNumber = nextEntryNumber = nextFacing = 0;
    nextEntryX = nextEntryY = 0.0f;
    arrivalFlag = fieldChangeRequested = restoreFlag = questStarted = 0;
    gauges.fill(0.0f);
    bossLife = bossLifeShown = bossLifeMax = 0.0f;
    lightFloats.fill(0.0f);
    bossGaugeShown = 0;
    questClock = 0;
    moneyLimit = 9999999;
    money = 0;
    m_backpack->clearStock();
    itemCounts.fill(0);
    questIndex = 0;
    questRunning = 0;
    gamePlayState = 0;
    eventSkip = textAutoFeed = openingEvent = tutorialEvent = 0;
    playTimeLimitState = 0;
    questCounter = bossHudKind = 0;
    damageModeFlag = 0;
    goalA = goalB = goalC = -1;
    restartRecord = LGameRecord();
    campRecord = LGameRecord();
    questBonusMoney = questBonusItemCount = 0;
    questKind = 1;
    gamePlay = nullptr;
    questBonusItems.fill(0);
    questBonusAmounts.fill(0);
    for (auto& values : fieldTable)
        values.fill(0);
    tableExit = 0;
    bossIconIndex = 0;
    bossCleared = lastBossBeaten = 0;
    playerIconIndex = 0;
    longPlayTime = 0;
    startedFromTopMenu = 0;
}

void LGameData::addGauge(float points, int32_t gauge)
{
    if (gauge < 0 || gauge >= kGaugeCount)
        return;
    // Points are scaled by 12 and capped at 6000: 10 points add 120, and 500 fill an empty gauge.
    gauges[gauge] = std::min(gauges[gauge] + kGaugeScale * points, kGaugeMax);
}

void LGameData::raiseGaugesFor(int32_t item)
{
    const TovItemInfo* row = TovItemTable::row(item);
    // Items feed the gauges only while a quest is running.
    if (!questRunning || !row)
        return;
    for (int32_t g = 0; g < kGaugeCount; ++g)
        addGauge(row->gaugeGains[g], g);
}

void LGameData::markSeen(int32_t flag)
{
    // A flag that was clear also gets its new mark.
    SystemSaveData::setFlag(flag, true);
}

bool LGameData::addItem(int32_t item, int32_t count)
{
    if (!TovItemTable::row(item))
        return false;
    int32_t& held = itemCounts[item];
    // A negative count takes items away and stops at zero: 3 held and a count of -5 leave 0.
    held = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(held) + count));
    // The gauges rise once per call, whatever the count, and even when the stack is already full.
    raiseGaugesFor(item);
    // False here means that the limit was passed, not that nothing was added: 998 held and a count
    // of 5 leave 999. The seen flag is not set on this path.
    if (held > kMaxItemCount) {
        held = kMaxItemCount;
        return false;
    }
    markSeen(kItemFlagBase + item);
    return true;
}

bool LGameData::consumeItem(int32_t item)
{
    // The row test comes first because the item number is then used as an index into itemCounts.
    if (!TovItemTable::row(item) || itemCounts[item] < 1)
        return false;
    --itemCounts[item];
    return true;
}

bool LGameData::registerEnemySeen(int32_t enemyId)
{
    const int32_t row = TovLibraryEnemyTable::findRow(TovLibraryEnemyTable::rows(), enemyId);
    if (row < 0)
        return false;
    // The flag follows the enemy's row in the library table, not its id: row 3 sets flag 535.
    markSeen(kLibraryFlagBase + row);
    return true;
}

void LGameData::loadItemsFromSave()
{
    for (int32_t k = 0; k < TovItemTable::kCount; ++k)
        itemCounts[k] = SystemSaveData::getItemCount(k);
    money = SystemSaveData::getMoney();
}

void LGameData::storeItemsToSave()
{
    for (int32_t k = 0; k < TovItemTable::kCount; ++k)
        SystemSaveData::setItemCount(k, itemCounts[k]);
    SystemSaveData::setMoney(money);
}

int32_t LGameData::itemCount(int32_t item) const
{
    return TovItemTable::row(item) ? itemCounts[item] : 0;
}

int16_t LGameData::fieldValue(int32_t field, int32_t index) const
{
    if (field < 0 || field >= kFieldCount || index < 0 || index >= kFieldValues)
        return 0;
    return fieldTable[field][index];
}

void LGameData::updateGamePlayHud()
{
    GameApp* app = GameApp::instance();
    // A set pointer is not enough; the HUD is updated only while the game play mode is the current
    // one.
    if (gamePlay && app && app->modes().currentId() == kGameModeGamePlay)
        gamePlay->updateHud();
}

void LGameData::applyItemBuff(int32_t item)
{
    const TovItemInfo* row = TovItemTable::row(item);
    if (!gamePlay || !row)
        return;
    constexpr int16_t kClearAll = 17;
    // Kind 0 forgets the current item but leaves the player's running timers as they are.
    if (row->buffKind == 0) {
        currentItem = 0;
        return;
    }
    currentItem = item;
    // The old timers go before the new one is set, so the effects of two items do not add up.
    // Kinds from 17 up stop after this clearing and leave no current item.
    gamePlay->clearPlayerTimers();
    if (row->buffKind >= kClearAll) {
        currentItem = 0;
        return;
    }
    gamePlay->setPlayerTimer(row->buffKind, -1);
    if (row->buffKeepsTimer0 == 0)
        gamePlay->setPlayerTimer(0, -1);
}

void LGameData::storeCampSetValues()
{
    GameApp* app = GameApp::instance();
    if (!gamePlay || !app || app->modes().currentId() != kGameModeGamePlay)
        return;
    if (fieldNumber < 0 || fieldNumber >= kFieldCount)
        return;
    const std::vector<int16_t> values = gamePlay->factoryValues(u"jisei_campset");
    // At most 16 values fit a field's row; a shorter list overwrites only the front and leaves the
    // rest.
    const size_t count = std::min<size_t>(values.size(), kFieldValues);
    std::copy_n(values.begin(), count, fieldTable[fieldNumber].begin());
}

void LGameData::setStartRequested(bool requested)
{
    GameApp* app = GameApp::instance();
    // On the credit screen a request stands only with the daemon service present and either free
    // play or a credit left. A refused request is stored as false, so it also cancels an earlier
    // one; elsewhere the value is taken as given.
    if (requested && app && app->isCreditScreen()) {
        requested = GameDaemonService::get() &&
                    (qx::arcadelib::Credit_isFreePlay() || qx::arcadelib::Credit_getCredit() > 0);
    }
    m_startRequested = requested;
}

void LGameData::showPlayTimer(bool shown)
{
    m_playTimer.show(shown);
    // Only hiding goes on to reset the countdown, the time limit state and the tutorial event.
    if (shown)
        return;
    if (GameApp* app = GameApp::instance()) {
        GameCountdown& countdown = app->countdown();
        countdown.counter = 0;
        countdown.x = 0.0f;
        countdown.y = 0.0f;
    }
    playTimeLimitState = 0;
    tutorialEvent = 0;
}

void LGameData::updatePlayTimer()
{
    constexpr GameModeId kGameModeGameOver = 12;
    GameApp* app = GameApp::instance();
    bool running = true;
    if (app) {
        const GameModeId mode = app->modes().currentId();
        // The time stands still while a countdown is above zero and in the game over, boot logo
        // and init modes. The timer is stepped even then, with running false, and without an app
        // it counts as running.
        running = app->countdown().counter < 1 && mode != kGameModeGameOver && mode != kGameModeBootLogo &&
                  mode != kGameModeInit;
    }
    if (m_playTimer.step(running))
        GameSound::playSe(LGamePlayTimer::kChimeSe, false);
}

void LGameData::loadItemIcons()
{
    // The row is used without a null test, so each index below kCount must have one.
    for (int32_t k = 0; k < TovItemTable::kCount; ++k) {
        const std::u16string path =
            RStringUtil::format(u"%ls%ls.rtex", u"/spec_win/ui/item/thumb/", TovItemTable::row(k)->iconName);
        itemIcons[k] = RResourceUtil::exists(RResourceUtil::kSpecPrefix, path)
                           ? RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, path)
                           : rs_ptr<RTexture>();
    }
    for (int32_t kind = 0; kind < TovBuffIconTable::kCount; ++kind) {
        const std::u16string path = TovBuffIconTable::path(kind);
        if (RResourceUtil::exists(RResourceUtil::kSpecPrefix, path))
            buffIcons[kind] = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, path);
        else
            buffIcons[kind] = defaultTexture();
    }
}
