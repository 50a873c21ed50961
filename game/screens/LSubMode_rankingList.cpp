/*
 * Runs a scrolling leaderboard table as a step machine: enter builds the layers hidden, and update
 * then handles one step per call, with wait holding it back while the slide animation runs. The
 * usual path is 0, 10, 99, 100, 900, 901, 1000; without records, 99 goes to 105 and from there to
 * 900. cursor, top and recordCount are the shared state: listInput moves cursor, followCursor
 * derives top from it, and updateRows refills ten reused text rows starting at record top. enter
 * has to run before update, because the steps use the layers without checking that they exist.
 */
#include "game/screens/LSubMode_rankingList.h"

#include <algorithm>

#include "engine/core/RMathUtil.h"
#include "engine/core/RRandomUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "engine/render/RGraphicContext.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/TextTable.h"
#include "game/screens/LListCursor.h"
#include "layout/LScreenText.h"
#include "game/screens/LSubMode_dialog.h"
#include "layout/LLayer.h"
#include "layout/LLayerBehavior.h"
#include "layout/LListUtil.h"

namespace {

using screentext::placeCentred;
using screentext::placeRight;

constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeSelect = 135;
constexpr int32_t kGuideHidden = 1;
constexpr int32_t kGuideSelectBack = 19;
// Has to stay within the 128 entries of records, since makeOfflineDummyRecords indexes the store
// without a check of its own.
constexpr int32_t kMaxDummies = 50;
constexpr int32_t kMaxShownRank = 100;
constexpr int32_t kSlideSteps = 15;
constexpr float kVeilAlpha = 0.5f;
constexpr uint16_t kFont = 2;
constexpr int16_t kStopped = 4;
constexpr int16_t kLoopPlay = 2;
constexpr int16_t kArrowsFirstPage = 89;
constexpr int16_t kArrowsLastPage = 90;
constexpr int16_t kArrowsMiddle = 88;
constexpr float kRankRight = 232.0f;
constexpr float kNameX = 296.0f;
constexpr float kTimeCentreX = 968.0f;
constexpr float kFirstRowY = 196.0f;
constexpr float kRowStep = 40.0f;
constexpr float kGrey = 64.0f / 255.0f;
constexpr float kBlue = 160.0f / 255.0f;
constexpr uint32_t kLeaveButtons = RInputButton::kR | RInputButton::kCancel;
// Indexed by character - 1, so the order follows the character numbers 1 to 3; the third path ends
// in 04, not 03.
constexpr std::array<const char16_t*, 3> kIconPaths{u"/spec_win/ssdata/sys_ui/tov_ui_syscg_player_icon_01.rtex",
                                                    u"/spec_win/ssdata/sys_ui/tov_ui_syscg_player_icon_02.rtex",
                                                    u"/spec_win/ssdata/sys_ui/tov_ui_syscg_player_icon_04.rtex"};

// Texts start hidden; update shows them at step 99, once the background has stopped moving.
rs_ptr<LTextLayer> makeText(int16_t letterSpacing, int16_t lineSpacing, float scale)
{
    rs_ptr<LTextLayer> text = new LTextLayer(0, 280, kFont, letterSpacing, lineSpacing);
    text->setScale(scale, scale);
    text->setVisible(false);
    return text;
}

void showRow(const LSubMode_rankingList::RowTexts& texts, bool shown)
{
    for (LTextLayer* text : {texts.rank.get(), texts.name.get(), texts.time.get()})
        text->setVisible(shown);
}

void setShown(LLayer* layer, bool shown)
{
    if (layer)
        layer->setVisible(shown);
}

}

LSubMode_rankingList::LSubMode_rankingList(int32_t questId_, int32_t character_)
    : questId(questId_), character(character_)
{
    // Pushed for the object's whole lifetime; the destructor's pop is the matching half, so
    // neither may be moved or skipped alone.
    pushViewMask(kViewMask);
}

LSubMode_rankingList::~LSubMode_rankingList()
{
    popViewMask();
}

std::u16string LSubMode_rankingList::formatTime(int32_t t)
{
    // 216000 frames make an hour, 3600 a minute and 60 a second; the leftover frames times 1.6667
    // become hundredths, cut down to an integer. For example, 223530 gives 1 hour, 2 minutes, 5
    // seconds and 30 frames, shown as 01:02:05.50. The largest leftover, 59 frames, gives 98, so
    // the last field stays at two digits.
    return RStringUtil::format(u"%02d:%02d:%02d.%02d", t / 216000, (t % 216000) / 3600, (t % 3600) / 60,
                               static_cast<int32_t>(static_cast<double>(t % 60) * 1.6667));
}

void LSubMode_rankingList::buildRowTexts(RowTexts& texts)
{
    texts.rank = makeText(-1, -2, 0.6f);
    texts.rank->setSubColorRGBA(kGrey, kGrey, kBlue, 1.0f);
    texts.name = makeText(-1, -2, 0.76f);
    texts.name->setSubColorRGBA(kGrey, kGrey, kGrey, 1.0f);
    texts.time = makeText(-1, -2, 0.6f);
    texts.time->setSubColorRGBA(kGrey, kGrey, kBlue, 1.0f);
}

void LSubMode_rankingList::enter()
{
    step = 0;
    wait = 0;
    cursor = 0;
    top = 0;
    recordCount = 0;
    visibleRows = kVisibleRows;
    // Any number outside 1 to 3 falls back to 1, because kIconPaths is indexed with character - 1
    // further down.
    if (character < 1 || character > 3)
        character = 1;

    rs_ptr<LAnimeData> cells;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(cells, 6);
    cursorLayer = new LSsLayer(0, 287, cells, 0);
    cursorLayer->setVisible(false);
    if (!cursorLayer->isEmpty()) {
        cursorLayer->playRange(0, kLoopPlay);
        cursorLayer->setPartPriority("tov_ui_titlemenu_carsol", 284);
    }
    // Parks the cursor at y 800 until updateRows finds the row that holds it and moves it there.
    cursorLayer->setOffset(0.0f, 800.0f);
    arrowLayer = new LSsLayer(0, 284, cells, 0);
    arrowLayer->setVisible(false);
    arrowLayer->setOffset(640.0f, 360.0f);
    background = new LImageLayer(0, 288, RResourceUtil::loadTexture(u"", u"/spec_win/ui/leaderbord_bg.rtex"));
    background->setPosition(0.0f, 0.0f);
    background->setVisible(false);

    for (RowTexts& row : rows)
        buildRowTexts(row);
    buildRowTexts(header);
    // The header shares the row builder, then overrides its scales and colours, so this loop must
    // come after buildRowTexts.
    for (LTextLayer* text : {header.rank.get(), header.name.get(), header.time.get()}) {
        text->setScale(0.5f, 0.5f);
        text->setSubColorRGBA(kGrey, kGrey, kGrey, 1.0f);
    }
    header.rank->setText(TextTable::getUiText(u"ONLINE:MESSAGE_ITEM_RankNo"));
    placeRight(*header.rank, kRankRight, 152.0f);
    header.name->setText(TextTable::getUiText(u"ONLINE:MESSAGE_ITEM_PlayerName"));
    header.name->setPosition(kNameX, 152.0f);
    header.time->setText(TextTable::getUiText(u"ONLINE:MESSAGE_ITEM_ClearTime"));
    placeCentred(*header.time, kTimeCentreX, 152.0f);

    title = makeText(0, -4, 0.8f);
    title->setSubColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    title->setTextf(u"%ls：%ls", TextTable::getUiText(u"QUEST_MENU:INFO_QuestName").c_str(),
                    TextTable::getQuestName(questId).c_str());
    placeCentred(*title, 640.0f, 90.0f);

    selfRank = makeText(0, -4, 0.666f);
    selfRank->setSubColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    selfRank->setPosition(160.0f, 620.0f);
    characterIcon =
        new LImageLayer(0, 285, RResourceUtil::loadTexture(u"", kIconPaths[size_t(character - 1)]));
    characterIcon->setPosition(1076.0f, 530.0f);
    characterIcon->setVisible(false);

    const RGraphicContext* context = RGraphicContext::instance();
    veil = new LImageLayer(0, 290, context ? context->getBlackTexture() : nullptr);
    veil->usePivot();
    veil->setScale(81.0f, 46.0f);
    veil->setPosition(-8.0f, -8.0f);
    // The veil starts fully transparent; slide raises its alpha to 0.5 on the way in and lowers it
    // again on the way out.
    veil->setSubColorRGBA(1.0f, 1.0f, 1.0f, 0.0f);
    veil->setVisible(false);
}

void LSubMode_rankingList::makeOfflineDummyRecords()
{
    recordCount = RRandomUtil::range(1, kMaxDummies);
    for (int32_t i = 0; i < recordCount; ++i) {
        RankingRecord& record = records[size_t(i)];
        record.rank = i + 1;
        record.time = RRandomUtil::range(0, kMaxTime);
        record.name = RStringUtil::format(u"オフラインダミーレコード%d", RRandomUtil::range(0, 999));
    }
    // A default record has time -1, which updateSelfRank reads as having no ranking.
    ownRecord = RankingRecord{};
}

void LSubMode_rankingList::updateRows()
{
    // Row r shows record top + r at y 196 + 40 * r, so with top 5 the third row (r = 2) shows
    // record 7 at y 276. The same text layers are reused while scrolling, which is why each is
    // cleared before it is refilled or hidden.
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        const RowTexts& row = rows[size_t(r)];
        const int32_t i = top + r;
        const float y = kFirstRowY + kRowStep * static_cast<float>(r);
        for (LTextLayer* text : {row.rank.get(), row.name.get(), row.time.get()})
            text->clearText();
        // The range tests come first so that records is not read outside the filled part; a time
        // of -1 hides the row like a missing record.
        if (i < 0 || i >= recordCount || records[size_t(i)].time == -1) {
            showRow(row, false);
            continue;
        }
        const RankingRecord& record = records[size_t(i)];
        // Ranks outside 0 to 100 are displayed as 100.
        const int32_t rank = record.rank >= 0 && record.rank <= kMaxShownRank ? record.rank : kMaxShownRank;
        row.rank->setTextf(u"%d", rank);
        placeRight(*row.rank, kRankRight, y + 4.0f);
        row.name->setText(record.name);
        row.name->setPosition(kNameX, y);
        // The upper limit of 21599999 frames is one frame short of 100 hours and prints as
        // 99:59:59.98, which keeps the hours at two digits.
        row.time->setText(formatTime(std::clamp(record.time, 0, kMaxTime)));
        placeCentred(*row.time, kTimeCentreX, y + 4.0f);
        showRow(row, true);
        // The cursor layer moves only when its record is among the rows drawn, so followCursor
        // must have brought top up to date before this runs.
        if (i == cursor)
            cursorLayer->setOffset(213.0f, y + 2.0f);
    }
    if (recordCount < kVisibleRows) {
        arrowLayer->stop();
        return;
    }
    // With 30 records, top 0 selects 89, top 20 selects 90 and anything between selects 88.
    const int16_t anime = top == 0                          ? kArrowsFirstPage
                          : top == recordCount - kVisibleRows ? kArrowsLastPage
                                                              : kArrowsMiddle;
    // A stopped layer counts as -1, which matches no arrow animation, so it is started again even
    // if its last animation was the wanted one. Otherwise play is called only on a change, and a
    // running loop is not restarted by each redraw.
    const int16_t current = arrowLayer->getPlayState() == kStopped ? -1 : arrowLayer->anime();
    if (anime != current) {
        arrowLayer->play(anime, kLoopPlay);
        arrowLayer->setOffset(800.0f, 392.0f);
    }
}

void LSubMode_rankingList::updateSelfRank()
{
    if (ownRecord.time < 1) {
        selfRank->setText(TextTable::getUiText(u"ONLINE:MESSAGE_NoRanking"));
        return;
    }
    selfRank->setTextf(u"%ls：%d　　%ls：%ls", TextTable::getUiText(u"ONLINE:MESSAGE_SelfRanking").c_str(),
                       ownRecord.rank, TextTable::getUiText(u"QUEST_MENU:INFO_BestTime").c_str(),
                       formatTime(ownRecord.time).c_str());
}

void LSubMode_rankingList::followCursor(int32_t previous)
{
    // With no records the upper bound becomes 0 instead of -1, so cursor rests at 0.
    cursor = RMathUtil::clampi(cursor, 0, std::max(recordCount - 1, 0));
    top = LListUtil::calcScrollTop(cursor, top, kVisibleRows, recordCount, previous);
}

void LSubMode_rankingList::listInput(int32_t player)
{
    const int32_t previous = cursor;
    // The list step is only reached with records; the guard keeps the
    // wrap-around from dividing by an empty store.
    cursor = listcursor::move(player, cursor, std::max(recordCount, 1), kVisibleRows);
    // The old cursor is passed along because the scroll calculation takes the previous position as
    // well as the new one.
    followCursor(previous);
    if (cursor != previous) {
        GameSound::playSe(kSeSelect, false);
        updateRows();
    }
    // Tested after the movement, so a press that does both in one update still moves the cursor
    // before step 900 starts the exit.
    if (RInputUtil::isTriggered(player, kLeaveButtons)) {
        GameSound::playSe(kSeCancel, false);
        step = 900;
    }
}

void LSubMode_rankingList::slide(bool in)
{
    const float from = in ? -720.0f : 0.0f;
    const float to = in ? 0.0f : -720.0f;
    // Only the background and the veil are animated. The texts stay where they are, so update
    // shows them after the slide in and hides them before the slide out.
    LLayerBehavior::link(new LLayerBehavior_moveOffset(background, 0.0f, from, 0.0f, 0.0f, to, 0.0f, kSlideSteps));
    LLayerBehavior::link(
        new LLayerBehavior_changeAlpha(veil, kSlideSteps, in ? 0.0f : kVeilAlpha, in ? kVeilAlpha : 0.0f));
}

void LSubMode_rankingList::setGuide(int32_t id)
{
    if (LGameData* data = LGameData::instance())
        data->guideBar().set(id);
}

int32_t LSubMode_rankingList::update()
{
    if (exitRequested)
        return 1;
    // A wait of 15 uses up fifteen calls that do nothing else; the sixteenth runs the step that
    // was set along with it.
    if (wait != 0) {
        --wait;
        return 0;
    }
    GameApp* app = GameApp::instance();
    switch (step) {
    case 0:
        if (app)
            app->showLoadingIcon(2);
        makeOfflineDummyRecords();
        step = 10;
        break;
    case 10:
        if (app && app->loadingIcon().layer)
            app->loadingIcon().layer->stop();
        wait = kSlideSteps;
        veil->setVisible(true);
        background->setVisible(true);
        slide(true);
        step = 99;
        break;
    case 99:
        // Settles cursor and top against the new recordCount before the first draw; passing cursor
        // as its own previous value means no movement.
        followCursor(cursor);
        if (recordCount > 0) {
            updateRows();
            setGuide(kGuideSelectBack);
            step = 100;
        } else {
            LSubMode_dialog::openMessage(2, TextTable::getUiText(u"ONLINE:MESSAGE_NoRankingList"), 0);
            step = 105;
        }
        showRow(header, true);
        updateSelfRank();
        selfRank->setVisible(true);
        characterIcon->setVisible(true);
        title->setVisible(true);
        break;
    case 100:
        listInput(RInputUtil::getActivePlayer());
        break;
    case 105:
        step = 900;
        break;
    case 900:
        setGuide(kGuideHidden);
        cursorLayer->stop();
        arrowLayer->stop();
        slide(false);
        for (const RowTexts& row : rows)
            showRow(row, false);
        showRow(header, false);
        for (LLayer* layer : {static_cast<LLayer*>(selfRank.get()), static_cast<LLayer*>(title.get()),
                              static_cast<LLayer*>(characterIcon.get())})
            setShown(layer, false);
        wait = kSlideSteps;
        step = 901;
        break;
    case 901:
        // Reached once the slide out has used up its wait; the next call, at step 1000, reports
        // the end by returning 1.
        step = 1000;
        break;
    case 1000:
        return 1;
    default:
        break;
    }
    return 0;
}
