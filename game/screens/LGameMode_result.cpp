/*
 * Books the outcome of a finished quest and shows it on an animated board. enter() does all the
 * booking at once: best time, rewards, ranking record and save upload. The steps in runStep() then
 * only play the board, wait for the upload to settle and for a close button, fade out and ask for
 * the top menu. If the logo, the game data or the quest row is missing, enter() books nothing and
 * sets m_broken, and update() goes straight to the top menu.
 */
#include "game/screens/LGameMode_result.h"

#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameAppServices.h"
#include "game/app/GameCardScreens.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LMenuInput.h"
#include "game/screens/LSaveUpload.h"
#include "game/screens/LSubMode_restart_camp.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "layout/LLayerBehavior.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr uint32_t kCloseButtons = 0x80000001u;
constexpr int32_t kGuideClose = 2;
constexpr int32_t kFadeFrames = 30;
constexpr int32_t kMusicFadeMs = 30;
// Frames of the board animation from which animateBoard() shows the two times and, at 74, the
// rewards and the logo.
constexpr int32_t kTimesFrame = 54;
constexpr int32_t kRewardsFrame = 74;
constexpr int32_t kLogoFadeFrames = 20;
constexpr int32_t kBoardAnime = 173;
constexpr int32_t kRecordMarkAnime = 101;
constexpr int32_t kCategories = 3;
constexpr uint16_t kFont = 2;
constexpr float kLight = 240.0f / 255.0f;
constexpr float kDark = 32.0f / 255.0f;
// The first reward row starts here, or 56 lower when the bonus money takes this row.
constexpr float kRowsTop = 288.0f;
constexpr float kRowsTopWithBonus = 344.0f;
constexpr float kRowHeight = 32.0f;
constexpr float kLabelRight = 632.0f;
constexpr float kAmountRight = 780.0f;
constexpr const char16_t* kTimeFormat = u"%02d:%02d:%02d.%02d";
constexpr std::array<std::string_view, 4> kHiddenParts = {"tov_ui_result_txt_item", "tov_ui_result_txt_itembace",
                                                         "tov_ui_result_txtbace03", "tov_ui_result_txt_quest"};
constexpr GameModeId kTopMenuMode = 3;

enum Step : int32_t { kStart = 0, kBoard = 100, kUpload = 190, kWaitClose = 200, kLeave = 900, kTopMenu = 901 };

LGameMode* createResult()
{
    return new LGameMode_result();
}

// t counts 60ths of a second. For t = 12345 this gives 0 hours, 3 minutes, 25 seconds and 45
// left-over frames, 45 * 1.6667 = 75.0015, so "00:03:25.75". The largest remainder, 59, gives 98,
// so the last field never needs a third digit.
std::u16string timeText(int32_t t)
{
    const int32_t hundredths = int32_t(double(t % 60) * 1.6667);
    return RStringUtil::format(kTimeFormat, t / 216000, t % 216000 / 3600, t % 3600 / 60, hundredths);
}

// A UI text with its "%d" filled in; the text itself is never the format.
std::u16string withNumber(std::u16string_view key, int32_t n)
{
    return RStringUtil::replaceAll(TextTable::getUiText(key), u"%d", RStringUtil::format(u"%d", n));
}

// The layer starts hidden, and animateBoard() or showBoard() turns it on later. It is rebuilt here
// already because callers read textWidth to place it.
rs_ptr<LTextLayer> makeText(std::u16string_view text, float shade, float scale)
{
    rs_ptr<LTextLayer> layer = new LTextLayer(0, 300, kFont, 0, -4);
    layer->setColorRGBA(shade, shade, shade, 1.0f);
    layer->setScale(scale, scale);
    layer->setText(text);
    layer->rebuild();
    layer->setVisible(false);
    return layer;
}

// Needs a text that has been rebuilt, as its width sets x: a textWidth of 100 with the right edge
// at 780 gives x = 680.
void placeRight(LTextLayer& text, float right, float y)
{
    text.setPosition(right - text.textWidth, y);
}

// The glyph table must hold each character that timeText() writes: the digits, the colon and the
// dot. A change to kTimeFormat may need a change here.
rs_ptr<LAnimeTextLayer> makeTime(const rs_ptr<LAnimeData>& glyphs, int32_t t, float x, float y)
{
    rs_ptr<LAnimeTextLayer> layer = new LAnimeTextLayer(0, 300, glyphs);
    layer->setGlyphTable(u"0123456789 :.", 0);
    layer->setTextf(u"%ls", timeText(t));
    layer->setPosition(x, y);
    layer->setVisible(false);
    return layer;
}

// The bonus money layers are null when the quest paid none, so null is skipped.
void show(const rs_ptr<LTextLayer>& text)
{
    if (text)
        text->setVisible(true);
}

}

void LGameMode_result::install()
{
    LGameMode::registerCreator(kModeId, createResult);
}

// Ids start at 1, with a block of kSlotsPerCategory for each character: character 1 at position 0
// gives 1, and character 2 at position 0 gives kSlotsPerCategory + 1. A negative position or a
// character outside 1 to 3 gives -1, which addRanking() takes as no ranking.
int32_t LGameMode_result::rankingId(int32_t character, int32_t position)
{
    if (position < 0 || character < 1 || character > kCategories)
        return -1;
    return int32_t(uint16_t((character - 1) * LGameData::kSlotsPerCategory + 1 + position));
}

// The order of the calls carries data: makeBoard() creates the text that keepBestTime() fills,
// keepBestTime() sets the m_bestTime that addRanking() sends, and payRewards() has to be done
// before the save is sent.
void LGameMode_result::enter()
{
    m_background = new LImageLayer(
        0, 309, RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, u"/spec_win/ui/result/result_bg.rtex"));
    const rs_ptr<RTexture> logo = RResourceUtil::loadTexture(u"/spec_opx3/", u"/spec_opx3/result_logo.rtex");
    LGameData* data = LGameData::instance();
    const TovQuestInfo* row = data ? TovQuestTable::row(data->questIndex) : nullptr;
    if (!logo || !data || !row) {
        m_broken = true;
        return;
    }
    m_logo = new LImageLayer(0, 299, logo);
    m_logo->setPosition(171.0f, 259.0f);
    // Alpha 0 is where the fade in showBoard() starts.
    m_logo->setColorRGBA(1.0f, 1.0f, 1.0f, 0.0f);
    m_logo->setVisible(false);

    makeBoard();
    // Type 1 quests use block 0 whatever questCounter is. Other types use the block of the
    // character, so questCounter 2 gives block 1.
    const int32_t block = row->questType == 1 ? 0 : data->questCounter - 1;
    const int32_t position = TovQuestTable::indexOfQuestId(data->questIndex);
    keepBestTime(*data, block, position);
    makeCounts(block * LSubMode_restart_camp::kQuestsPerCategory + data->questIndex);
    if (row->questType == 1 || row->questType == 3)
        payRewards(*data, *row);
    addRanking(*data, position);
    LSaveUpload::send(*data);
    LSubMode_saveData_confData::open();
    // Cleared for every quest type, and only after payRewards() has used them, so that a later
    // result does not pay the same bonus again.
    data->questBonusMoney = 0;
    data->questBonusItemCount = 0;
    data->questBonusItems.fill(0);
    data->questBonusAmounts.fill(0);
    m_boardPicture =
        RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, u"/spec_win/ssdata/sys_ui/title_result.rtex");
    if (GameOverlayService* overlays = GameOverlayServiceSlot::get())
        overlays->startPlayTimeLimit();
    m_steps.change(kStart);
}

// Builds the layers hidden. The best time starts as 0 and gets its real text from keepBestTime(),
// which needs the layer to exist.
void LGameMode_result::makeBoard()
{
    GameApp* app = GameApp::instance();
    rs_ptr<RMemBlock> block;
    rs_ptr<LAnimeData> cells;
    rs_ptr<LAnimeData> glyphs;
    if (app) {
        app->getSsData(block, 0);
        app->getAnimeData(cells, 6);
        app->getAnimeData(glyphs, 4);
    }
    // Indexed along with m_board, so a longer m_board needs more entries here.
    static constexpr std::array<int32_t, 4> kPriorities = {306, 305, 305, 305};
    for (size_t i = 0; i < m_board.size(); ++i) {
        m_board[i] = new LSsLayer(0, kPriorities[i], cells, block);
        m_board[i]->setOffset(640.0f, 360.0f);
        m_board[i]->setVisible(false);
    }
    const LGameData* data = LGameData::instance();
    m_clearTime = makeTime(glyphs, data ? data->questClock : 0, 454.0f, 177.0f);
    m_bestTimeText = makeTime(glyphs, 0, 454.0f, 121.0f);
}

// A quest without a stored slot is compared with kNoRecordTime: it can still show a new record,
// but nothing is written to the saved times.
void LGameMode_result::keepBestTime(LGameData& data, int32_t block, int32_t position)
{
    // Only a listed quest of a real character has a stored time.
    const bool stored = position >= 0 && position < LGameData::kSlotsPerCategory && block >= 0 &&
                        block < kCategories && data.questCounter >= 1 && data.questCounter <= kCategories;
    // Meaningless for a negative block or position, so it may be used only where stored is true.
    const size_t slot = size_t(block * LGameData::kSlotsPerCategory + position);
    m_bestTime = stored ? data.bestClearTimes[slot] : LGameData::kNoRecordTime;
    // An equal time is no record: with 4000 stored, a clock of 3600 replaces it and a clock of
    // 4000 does not. std::min keeps the new value from going above kNoRecordTime.
    if (data.questClock < m_bestTime) {
        m_bestTime = std::min(data.questClock, LGameData::kNoRecordTime);
        if (stored)
            data.bestClearTimes[slot] = m_bestTime;
        m_newRecord = true;
    }
    m_bestTimeText->setTextf(u"%ls", timeText(m_bestTime));
}

// The record words are not in screen order: word 0 is plays, 2 is clears and 1 is give-ups. The
// texts share the span from 200 to 780: the first starts at its left end, the second is centred on
// its middle, 490, and the third ends at its right end.
void LGameMode_result::makeCounts(int32_t record)
{
    m_counts[0] = makeText(withNumber(u"RESULT:INFO_PLAYCOUNT", SystemSaveData::getQuestRecordWord(record, 0)),
                           kLight, 0.5f);
    m_counts[0]->setPosition(200.0f, 604.0f);
    m_counts[1] = makeText(withNumber(u"RESULT:INFO_CLEARCOUNT", SystemSaveData::getQuestRecordWord(record, 2)),
                           kLight, 0.5f);
    m_counts[1]->setPosition(490.0f - m_counts[1]->textWidth / 2.0f, 604.0f);
    m_counts[2] = makeText(withNumber(u"RESULT:INFO_GIVEUPCOUNT", SystemSaveData::getQuestRecordWord(record, 1)),
                           kLight, 0.5f);
    placeRight(*m_counts[2], 780.0f, 604.0f);
}

// Adds the bonus to the game data and builds the rows that show it. The items are stored last, so
// that the save includes what was just added.
void LGameMode_result::payRewards(LGameData& data, const TovQuestInfo& row)
{
    if (row.questType == 3) {
        // A challenge keeps the money of its play but not its items.
        const int32_t money = data.money;
        // The reload has to come before the bonus items are added, or it would drop them too. The
        // money is held in a local because the load may replace it.
        data.loadItemsFromSave();
        data.money = money;
    }
    const int32_t bonus = data.questBonusMoney;
    if (bonus > 0) {
        m_bonusLabel = makeText(TextTable::getUiText(u"RESULT:INFO_BONUSMONEY"), kDark, 0.8f);
        placeRight(*m_bonusLabel, kLabelRight, kRowsTop);
        m_bonusAmount = makeText(RStringUtil::format(u"%dG", bonus), kDark, 0.8f);
        placeRight(*m_bonusAmount, kAmountRight, kRowsTop);
        data.money += bonus;
    }
    // A negative count gives no rows. The upper limit bounds the index into the bonus arrays and
    // applies to the items paid as well as to the rows shown.
    m_rewardCount = std::clamp<int32_t>(data.questBonusItemCount, 0, kMaxRewards);
    const float top = bonus > 0 ? kRowsTopWithBonus : kRowsTop;
    for (int32_t i = 0; i < m_rewardCount; ++i) {
        const int32_t item = data.questBonusItems[size_t(i)];
        const int32_t count = data.questBonusAmounts[size_t(i)];
        // The third item (i = 2) sits at 288 + 64 = 352, or at 344 + 64 = 408 below a bonus money
        // row.
        const float y = top + kRowHeight * float(i);
        m_rewardNames.push_back(makeText(TextTable::getItemName(item), kDark, 0.8f));
        placeRight(*m_rewardNames.back(), kLabelRight, y);
        m_rewardCounts.push_back(makeText(RStringUtil::format(u"x %d", count), kDark, 0.8f));
        placeRight(*m_rewardCounts.back(), kAmountRight, y);
        data.addItem(item, count);
    }
    data.storeItemsToSave();
}

// Sends the best time and not the clock of this play, so a slower clear sends the old record.
// Nothing is sent outside online play or without a valid id.
void LGameMode_result::addRanking(const LGameData& data, int32_t position) const
{
    const int32_t id = rankingId(data.questCounter, position);
    GameCardScreens* cards = GameCardScreensSlot::get();
    if (id < 0 || !cards || !cards->isOnlinePlay())
        return;
    cards->addRankingRecord(id, m_bestTime, data.questCounter - 1, position, LGameData::formatFrameTime(m_bestTime));
}

// Hides and replaces parts before the board becomes visible, so their first state is not seen. It
// also starts m_counter, which decides when animateBoard() ends.
void LGameMode_result::startBoard()
{
    LSsLayer& board = *m_board[0];
    board.play(kBoardAnime, 1);
    for (const std::string_view part : kHiddenParts)
        board.setPartVisible(part, false);
    board.setPartOverride(1, m_boardPicture);
    const LGameData* data = LGameData::instance();
    const int32_t character = data ? data->questCounter : 1;
    // Characters 2 and 3 put their own picture on part 21; character 1, or missing game data,
    // keeps what the animation has there.
    if (character == 2 || character == 3) {
        const std::u16string path = character == 2 ? u"/spec_win/ssdata/sys_ui/tov_ui_syscg_resultpic02.rtex"
                                                   : u"/spec_win/ssdata/sys_ui/tov_ui_syscg_resultpic04.rtex";
        board.setPartOverride(21, RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, path));
    }
    board.setVisible(true);
    // The record mark starts playing along with the board but stays hidden until animateBoard()
    // finds m_newRecord set.
    m_board[1]->play(kRecordMarkAnime, 2);
    m_board[1]->setVisible(false);
    GameApp* app = GameApp::instance();
    if (app)
        app->fadeIn(0, kFadeFrames);
    GameSound::playBgm(kMusicId, 0, true);
    m_counter = kBoardFrames;
    if (app)
        app->playTransitionIn(1);
    m_steps.change(kBoard);
}

// Called again on each frame once the rewards are due, so m_logoShown keeps the fade from being
// linked twice. logoFade is false when the counter has run out, and the logo then appears at full
// alpha at once.
void LGameMode_result::showBoard(bool logoFade)
{
    show(m_bonusLabel);
    show(m_bonusAmount);
    for (size_t i = 0; i < m_rewardNames.size(); ++i) {
        show(m_rewardNames[i]);
        show(m_rewardCounts[i]);
    }
    if (!m_logoShown) {
        m_logoShown = true;
        if (logoFade) {
            LLayerBehavior::link(new LLayerBehavior_changeAlpha(m_logo, kLogoFadeFrames, 0.0f, 1.0f));
        } else {
            m_logo->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        }
        m_logo->setVisible(true);
    }
}

// Each group appears at its animation frame or when m_counter runs out, whichever comes first, so
// the board is complete at the end even if the animation is behind. With the counter still
// running, frame 60 shows the times but not yet the rewards.
void LGameMode_result::animateBoard()
{
    --m_counter;
    const int32_t frame = int32_t(m_board[0]->framePosition());
    if (frame >= kTimesFrame || m_counter <= 0) {
        m_clearTime->setVisible(true);
        m_bestTimeText->setVisible(true);
        if (m_newRecord)
            m_board[1]->setVisible(true);
    }
    if (frame >= kRewardsFrame || m_counter <= 0)
        showBoard(m_counter > 0);
    if (m_counter > 0)
        return;
    // Reached once, as the change to kUpload below ends this step.
    for (const rs_ptr<LTextLayer>& count : m_counts)
        count->setVisible(true);
    if (LGameData* data = LGameData::instance())
        data->guideBar().set(kGuideClose);
    m_steps.change(kUpload);
}

// Only kLeave needs the entering flag; kStart runs once because startBoard() itself moves on to
// kBoard.
int32_t LGameMode_result::runStep(bool entering)
{
    GameApp* app = GameApp::instance();
    switch (m_steps.step()) {
    case kStart:
        startBoard();
        break;
    case kBoard:
        animateBoard();
        break;
    // The close button is not read until the upload has settled, so the player cannot leave while
    // it is under way.
    case kUpload:
        if (LSaveUpload::settled())
            m_steps.change(kWaitClose);
        break;
    case kWaitClose:
        if (RInputUtil::isTriggered(RInputUtil::getActivePlayer(), kCloseButtons)) {
            GameSound::playSe(menuinput::kSeEnter, false);
            m_steps.change(kLeave);
        }
        break;
    // The fade and the music stop begin on entry, and later runs wait for the fade. Without an app
    // there is no fade to wait for and the step moves on.
    case kLeave:
        if (entering) {
            if (app)
                app->fadeOutBlack(1, kFadeFrames);
            GameSound::stopBgm(kMusicFadeMs);
            if (LGameData* data = LGameData::instance())
                data->resetGuideBar();
        } else if (!app || !app->isFading(0)) {
            m_steps.change(kTopMenu);
        }
        break;
    case kTopMenu:
        if (app)
            app->requestChangeMode(kTopMenuMode);
        return 1;
    default:
        break;
    }
    return 0;
}

int32_t LGameMode_result::update()
{
    if (exitRequested)
        return 1;
    // After a broken enter() the board and text layers were never made, and the steps use them
    // unchecked, so runStep() must not be reached.
    if (m_broken) {
        if (GameApp* app = GameApp::instance())
            app->requestChangeMode(kTopMenuMode);
        return 1;
    }
    return runStep(m_steps.takeEntry());
}
