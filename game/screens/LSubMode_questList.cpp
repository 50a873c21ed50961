/*
 * Shows a scrolling list of the quests whose open flag is set and leaves the player's choice in
 * s_result and LGameData. The list kind given to the constructor selects the id table, flag base,
 * title and panel animations. enter filters the ids and builds hidden layers; update then runs one
 * step per call unless wait is counting down. listInput moves the cursor, followCursor keeps it
 * inside the window starting at top, and updateRows redraws that window. Quests that are not
 * tutorials pass through a character selection before step 200 stores the choice, and 900 to 1000
 * close the screen.
 */
#include "game/screens/LSubMode_questList.h"

#include <algorithm>

#include "engine/core/RMathUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameAppServices.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LSubMode_opx3_buttonSetting.h"
#include "layout/LLayer.h"
#include "layout/LLayerBehavior.h"
#include "layout/LListUtil.h"

namespace {

// The guide bar labels it as the X button.
constexpr uint32_t kCharacterButton = RInputButton::kA;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeChime = 4;
constexpr int32_t kSeSelect = 135;
constexpr int32_t kGuideHidden = 1;
constexpr int32_t kGuideDefault = 6;
constexpr int32_t kGuideTimeAttack = 23;
constexpr int32_t kTutorialFlagBase = 32;
constexpr int32_t kTimeAttackFlagBase = 40;
constexpr int32_t kSelectQuestFlag = 7;
constexpr int32_t kSelectTimeAttackFlag = 10;
constexpr int32_t kPriority = 300;
constexpr uint16_t kFont = 2;
constexpr int16_t kLoopPlay = 2;
constexpr int16_t kOncePlay = 1;
// SS layer roles.
constexpr size_t kPanel = 0;
constexpr size_t kCursor = 1;
// Badges take the slots from 2 up to kSecondPanel at 12, one for each visible row, so there is
// room for ten rows at most.
constexpr size_t kFirstBadge = 2;
constexpr size_t kSecondPanel = 12;
constexpr size_t kTitle = 13;
constexpr size_t kArrows = 14;
// Indexed by the roles above and added to kPriority, so the panel ends up at 309 and the cursor at
// 307. It needs an entry for each element of ssLayers.
constexpr std::array<int32_t, 15> kSsPriorities{9, 7, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 4};
constexpr int16_t kArrowsFirstPage = 89;
constexpr int16_t kArrowsLastPage = 90;
constexpr int16_t kArrowsMiddle = 88;
constexpr float kRowY = 160.0f;
constexpr float kRowStep = 40.0f;
constexpr float kNameX = 218.0f;
constexpr float kBestCentreX = 922.0f;
constexpr float kTopRightX = 1158.0f;
constexpr float kGrey = 64.0f / 255.0f;
constexpr float kTimeBlue = 160.0f / 255.0f;
constexpr float kLight = 240.0f / 255.0f;
constexpr float kSelectionX = 540.0f;
constexpr float kSelectionY = 334.0f;
constexpr float kSelectionStep = 32.0f;
// Sizes the name, portrait and note tables. character counts from 1 while these tables count from
// 0, hence the conversions by one below.
constexpr int32_t kCharacters = 3;
constexpr std::array<const char16_t*, kCharacters> kCharacterNames{u"レニカ", u"ペレ", u"超・ラドナ"};
constexpr std::array<const char16_t*, kCharacters> kPortraitPaths{
    u"/spec_opx3/select_chr01.rtex", u"/spec_opx3/select_chr02.rtex", u"/spec_opx3/select_chr03.rtex"};
constexpr std::array<const char16_t*, kCharacters> kNotePaths{
    u"/spec_win/ssdata/sys_ui/tov_ui_quest_note01.rtex", u"/spec_win/ssdata/sys_ui/tov_ui_quest_note02.rtex",
    u"/spec_win/ssdata/sys_ui/tov_ui_quest_note04.rtex"};
constexpr std::array<const char16_t*, 2> kTitlePaths{u"/spec_win/ssdata/sys_ui/title_quest.rtex",
                                                     u"/spec_win/ssdata/sys_ui/title_timeattack.rtex"};

// The text comes back hidden, so whoever uses it must show it once it is filled and placed.
rs_ptr<LTextLayer> makeText(int32_t priority, int16_t letterSpacing, int16_t lineSpacing, float scale)
{
    rs_ptr<LTextLayer> text = new LTextLayer(0, priority, kFont, letterSpacing, lineSpacing);
    text->setScale(scale, scale);
    text->setVisible(false);
    return text;
}

rs_ptr<RTexture> load(const char16_t* path)
{
    return RResourceUtil::loadTexture(u"", path);
}

void setShown(LLayer* layer, bool shown)
{
    if (layer)
        layer->setVisible(shown);
}

// rebuild must come between setText and reading textWidth, or the position would use the width of
// the previous text. A width of 100 centred on 922 starts at x 872.
void placeCentred(LTextLayer& text, std::u16string_view value, float centreX, float y)
{
    text.setText(value);
    text.rebuild();
    text.setPosition(centreX - text.textWidth / 2.0f, y);
}

}

// Result of the last visit: 0 for no choice, 1 for a quest from the tutorial list, 2 for one from
// the time attack list. Being static, it can still be read after the screen is destroyed.
int32_t LSubMode_questList::s_result = 0;

const std::array<int32_t, 2> LSubMode_questList::kTutorialIds{52, kListEnd};

// The order here is the order on screen, since enter keeps it while filtering. The size counts the
// terminator: 78 ids and kListEnd.
const std::array<int32_t, 79> LSubMode_questList::kTimeAttackIds{
    142, 143, 144, 192, 145, 198, 146, 147, 149, 150, 190, 151, 152, 153, 154, 155, 232, 238, 156, 157,
    239, 158, 159, 160, 161, 233, 162, 240, 163, 164, 165, 167, 168, 169, 235, 242, 170, 236, 171, 172,
    173, 174, 237, 241, 175, 197, 176, 177, 178, 179, 180, 181, 182, 183, 234, 184, 185, 186, 187, 188,
    191, 189, 267, 268, 282, 274, 269, 279, 281, 275, 270, 283, 276, 271, 277, 272, 273, 278, kListEnd};

// Any kind other than time attack gets the tutorial table. The span refers to static arrays, so it
// stays valid for the whole run.
std::span<const int32_t> LSubMode_questList::idTable(int32_t listKind)
{
    if (listKind == kTimeAttackList)
        return kTimeAttackIds;
    return kTutorialIds;
}

// Each list has its own base: time attack id 142 uses flag 182, tutorial id 52 uses flag 84. enter
// tests this flag to list a quest, and updateRows uses it for the new badge.
int32_t LSubMode_questList::openFlag(int32_t listKind, int32_t id)
{
    return (listKind == kTimeAttackList ? kTimeAttackFlagBase : kTutorialFlagBase) + id;
}

LSubMode_questList::LSubMode_questList(int32_t listKind) : kind(listKind)
{
    // Balanced by the destructor, so the mask holds for the object's whole life.
    pushViewMask(kViewMask);
}

LSubMode_questList::~LSubMode_questList()
{
    popViewMask();
}

void LSubMode_questList::enter()
{
    step = 0;
    wait = 0;
    cursor = 0;
    top = 0;
    LGameData* data = LGameData::instance();
    // A stored 0 means no character was picked yet and becomes 1, because character counts from 1.
    character = data && data->questCounter != 0 ? data->questCounter : 1;

    rs_ptr<LAnimeData> cells;
    GameApp* app = GameApp::instance();
    if (app)
        app->getAnimeData(cells, 6);
    for (size_t i = 0; i < ssLayers.size(); ++i) {
        ssLayers[i] = new LSsLayer(0, kPriority + kSsPriorities[i], cells, 0);
        ssLayers[i]->setPosition(640.0f, 360.0f);
        ssLayers[i]->setVisible(false);
    }
    LSsLayer& cursorLayer = *ssLayers[kCursor];
    cursorLayer.play(0, kLoopPlay);
    cursorLayer.setPartPriority("tov_ui_titlemenu_carsol", kPriority + 4);
    cursorLayer.setOffset(0.0f, 800.0f);
    // Playing shows a layer; the cursor waits for the panels' intro.
    cursorLayer.setVisible(false);

    ids.clear();
    for (int32_t id : idTable(kind)) {
        if (id == kListEnd)
            break;
        // An id needs both a table row and its open flag. ids can therefore end up empty, which
        // step 99 handles apart.
        if (TovQuestTable::row(id) && SystemSaveData::getFlag(openFlag(kind, id)))
            ids.push_back(id);
    }
    // The bool serves as the index: false loads the quest title, true the time attack title.
    m_title = load(kTitlePaths[size_t(isTimeAttack())]);
    // Puts the cursor back on the quest chosen last in this list. If it is not listed, the cursor
    // stays at 0. top is adjusted later, in step 99.
    const auto chosen = std::ranges::find(ids, SystemSaveData::getLastChosenQuest(kind));
    if (chosen != ids.end())
        cursor = static_cast<int32_t>(chosen - ids.begin());
    buildLayers();

    // Cleared on entry so that leaving without a choice does not report the one from an earlier
    // visit.
    s_result = 0;
    if (data)
        data->questIndex = 0;
    if (GameOverlayService* overlays = GameOverlayServiceSlot::get())
        overlays->startPlayTimeLimit();
}

// Builds the three texts of a line. The header uses it too, and buildLayers then overrides its
// colours.
void LSubMode_questList::buildRowText(Row& row, float nameScale, float timeScale)
{
    row.name = makeText(kPriority, -1, -2, nameScale);
    row.best = makeText(kPriority, -1, -2, timeScale);
    row.top = makeText(kPriority, -1, -2, timeScale);
    row.name->setColorRGBA(kGrey, kGrey, kGrey, 1.0f);
    row.best->setColorRGBA(kGrey, kGrey, kTimeBlue, 1.0f);
    row.top->setColorRGBA(kGrey, kGrey, kTimeBlue, 1.0f);
}

void LSubMode_questList::buildLayers()
{
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        LSsLayer& badge = *ssLayers[kFirstBadge + size_t(r)];
        badge.play(2, kLoopPlay);
        badge.setOffset(216.0f, 162.0f + kRowStep * static_cast<float>(r));
        badge.setPartVisible("tov_ui_newrecordicon", false);
        badge.setVisible(false);
        buildRowText(rows[size_t(r)], 0.76f, 0.6f);
    }
    buildRowText(header, 0.5f, 0.5f);
    // Replaces the 0.5 just set with 0.2 for this much longer caption.
    header.top->setScale(0.4f * 0.5f, 0.4f * 0.5f);
    for (LTextLayer* text : {header.name.get(), header.best.get(), header.top.get()})
        text->setColorRGBA(kGrey, kGrey, kGrey, 1.0f);
    header.name->setText(TextTable::getUiText(u"QUEST_MENU:INFO_QuestName"));
    header.name->setPosition(218.0f, 112.0f);
    placeCentred(*header.best, TextTable::getUiText(u"QUEST_MENU:INFO_BestTime"), kBestCentreX, 112.0f);
    header.top->setText(u"ランキングトップタイム");
    header.top->rebuild();
    // Right-aligned: the text ends at kTopRightX, like the times that updateRows puts below it.
    header.top->setPosition(kTopRightX - header.top->textWidth, 112.0f);

    thumbnail = new LImageLayer(0, kPriority, nullptr);
    thumbnail->setPosition(968.0f, 553.0f);
    thumbnail->setVisible(false);
    description = makeText(kPriority, 0, -4, 0.6f);
    description->setPosition(265.0f, 598.0f);
    note = new LImageLayer(0, kPriority + 5, nullptr);
    note->setPosition(113.0f, 516.0f);
    note->setVisible(false);
    // The character selection uses priorities 250 to 252 while the list uses 300 and above, so the
    // two groups never interleave.
    portrait = new LImageLayer(0, 250, nullptr);
    portrait->setPosition(358.0f, 317.0f);
    portrait->setVisible(false);

    rs_ptr<LAnimeData> frames;
    rs_ptr<LAnimeData> common;
    if (GameApp* app = GameApp::instance()) {
        app->getAnimeData(frames, 1);
        app->getAnimeData(common, 0);
    }
    selectionFrame = new LFrameLayer(0, 252, frames);
    selectionFrame->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    selectionFrame->width = 680.0f;
    selectionFrame->height = 280.0f;
    selectionFrame->setPosition(640.0f, 360.0f, -6.0f);
    selectionFrame->setColorRGBA(1.0f, 1.0f, 1.0f, 224.0f / 255.0f);
    selectionFrame->setVisible(false);
    selectionBar = new LFrameLayer(0, 251, common);
    selectionBar->setBarParts(0, 21, 22, 23);
    selectionBar->width = 400.0f;
    selectionBar->height = 32.0f;
    selectionBar->setPositionZ(-6.0f);
    selectionBar->setColorRGBA(135.0f / 255.0f, 206.0f / 255.0f, 250.0f / 255.0f, 1.0f);
    selectionBar->setVisible(false);
    for (int32_t c = 0; c < kCharacters; ++c) {
        names[size_t(c)] = makeText(250, 0, -4, 0.6666f);
        names[size_t(c)]->setColorRGBA(kLight, kLight, kLight, 1.0f);
        placeCentred(*names[size_t(c)], kCharacterNames[size_t(c)], 740.0f, 335.0f + 32.0f * float(c));
    }
    instruction = makeText(250, 0, -4, 0.8f);
    instruction->setColorRGBA(kLight, kLight, kLight, 1.0f);
    placeCentred(*instruction, u"プレイするキャラクターを選択してください", 640.0f, 270.0f);
    // Loaded once here, so changing the character later just swaps textures.
    for (int32_t c = 0; c < kCharacters; ++c) {
        m_notes[size_t(c)] = load(kNotePaths[size_t(c)]);
        m_portraits[size_t(c)] = load(kPortraitPaths[size_t(c)]);
    }
}

// Turns the character into an index, clamped to the table, and hides the note if its texture is
// null.
void LSubMode_questList::showNote()
{
    const int32_t c = std::clamp(character, 1, kCharacters) - 1;
    note->setTexture(m_notes[size_t(c)]);
    note->setVisible(m_notes[size_t(c)] != nullptr);
}

// Rewrites the whole window from top, cursor and character, so it must run after any of them
// changes. The cursor has to lie inside the window: the cursor layer, thumbnail and description
// are updated when its row is reached.
void LSubMode_questList::updateRows()
{
    const LGameData* data = LGameData::instance();
    const int32_t count = static_cast<int32_t>(ids.size());
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        Row& row = rows[size_t(r)];
        LSsLayer& badge = *ssLayers[kFirstBadge + size_t(r)];
        const int32_t i = top + r;
        const float y = kRowY + kRowStep * static_cast<float>(r);
        // The row layers are reused while scrolling, so text of the quest shown before must go
        // first.
        for (LTextLayer* text : {row.name.get(), row.best.get(), row.top.get()})
            text->clearText();
        if (i >= count) {
            for (LTextLayer* text : {row.name.get(), row.best.get(), row.top.get()})
                text->setVisible(false);
            badge.setVisible(false);
            continue;
        }
        const int32_t id = ids[size_t(i)];
        const TovQuestInfo* quest = TovQuestTable::row(id);
        row.name->setText(TextTable::getQuestName(id));
        row.name->setPosition(kNameX, y - 4.0f);
        row.name->setVisible(true);
        const bool timed = quest && quest->questType != kTutorialKind;
        if (timed) {
            // Type 1 quests keep their records in the first category whatever the character; the
            // others use the current character's. Character 3 gives c = 2, so the slot is two
            // whole categories plus the quest's position p.
            const int32_t c = quest->questType == 1 ? 0 : character - 1;
            const int32_t p = TovQuestTable::indexOfQuestId(id);
            int32_t best = LGameData::kNoRecordTime;
            int32_t ranking = LGameData::kNoRecordTime;
            // If a check fails, both times keep kNoRecordTime and the arrays are not read.
            if (data && c >= 0 && c < kCharacters && p >= 0) {
                const size_t slot = size_t(c * LGameData::kSlotsPerCategory + p);
                best = data->bestClearTimes[slot];
                ranking = data->rankingScores[slot];
            }
            placeCentred(*row.best, LGameData::formatFrameTime(best), kBestCentreX, y);
            row.top->setText(LGameData::formatFrameTime(ranking));
            row.top->rebuild();
            row.top->setPosition(kTopRightX - row.top->textWidth, y);
        }
        row.best->setVisible(timed);
        row.top->setVisible(timed);
        badge.setVisible(SystemSaveData::isFlagNew(openFlag(kind, id)));
        // What follows belongs to the selected row alone.
        if (i != cursor)
            continue;
        ssLayers[kCursor]->setOffset(213.0f, y - 2.0f);
        const std::u16string thumb = quest ? RStringUtil::format(u"%ls%ls.rtex", u"/spec_win/ui/stageThumb/",
                                                                 quest->goalKey.c_str())
                                           : std::u16string();
        // A quest without a table row or without an image file hides the thumbnail instead of
        // keeping the previous one.
        if (!thumb.empty() && RResourceUtil::exists(u"", thumb)) {
            thumbnail->setTexture(load(thumb.c_str()));
            thumbnail->setVisible(true);
        } else {
            thumbnail->setVisible(false);
        }
        description->setText(TextTable::getQuestDesc(id));
        description->setVisible(true);
        if (!isTimeAttack() && quest) {
            // In the tutorial list the quest dictates the character, so it changes with the
            // cursor. Step 200 later stores this value.
            character = std::clamp<int32_t>(quest->questCounter, 1, kCharacters);
            showNote();
        }
    }
    LSsLayer& arrows = *ssLayers[kArrows];
    if (count < kVisibleRows) {
        arrows.stop();
        arrows.setVisible(false);
        // No animation has this number, so the next one chosen counts as a change and is played.
        m_arrowAnime = -1;
        return;
    }
    // The last possible top is count - kVisibleRows; a list of 30 with 10 rows would end at top
    // 20.
    const int16_t anime = top == 0 ? kArrowsFirstPage : top == count - kVisibleRows ? kArrowsLastPage : kArrowsMiddle;
    // Restarting the loop on each redraw would make the arrows jump, so play is called just when
    // the animation changes.
    if (anime != m_arrowAnime) {
        arrows.play(anime, kLoopPlay);
        m_arrowAnime = anime;
    }
    arrows.setVisible(true);
}

// Must run after the cursor moves and before updateRows. previous is the cursor before the move
// and helps calcScrollTop place the window.
void LSubMode_questList::followCursor(int32_t previous)
{
    const int32_t count = static_cast<int32_t>(ids.size());
    cursor = RMathUtil::clampi(cursor, 0, count - 1);
    top = LListUtil::calcScrollTop(cursor, top, visibleRows, count, previous);
}

// Needs a list that is not empty, because the wrap divides by count; step 99 sends empty lists to
// 105 instead.
void LSubMode_questList::listInput(int32_t player)
{
    const int32_t count = static_cast<int32_t>(ids.size());
    const int32_t previous = cursor;
    if (RInputUtil::isRepeated(player, RInputButton::kUp))
        cursor = (cursor - 1 + count) % count;
    else if (RInputUtil::isRepeated(player, RInputButton::kDown))
        cursor = (cursor + 1) % count;
    else if (RInputUtil::isRepeated(player, RInputButton::kRight))
        cursor = std::min(cursor + kVisibleRows, count - 1);
    else if (RInputUtil::isRepeated(player, RInputButton::kLeft))
        cursor = std::max(cursor - kVisibleRows, 0);
    if (isTimeAttack() && RInputUtil::isTriggered(player, kCharacterButton)) {
        // Cycles 1, 2, 3 and back to 1, since 3 % 3 + 1 is 1.
        character = character % kCharacters + 1;
        GameSound::playSe(kSeSelect, false);
        showNote();
        // A move in the same step must not leave the cursor outside the window.
        followCursor(previous);
        // The times depend on the character, so the rows are redrawn even if the cursor did not
        // move.
        updateRows();
        return;
    }
    followCursor(previous);
    if (cursor != previous) {
        GameSound::playSe(kSeSelect, false);
        updateRows();
    }
}

void LSubMode_questList::showSelection(bool shown)
{
    for (const rs_ptr<LTextLayer>& name : names)
        name->setVisible(shown);
    setShown(selectionFrame.get(), shown);
    setShown(instruction.get(), shown);
    setShown(selectionBar.get(), shown);
    setShown(portrait.get(), shown);
    if (!shown)
        LLayerBehavior::removeAllForLayer(selectionBar);
}

void LSubMode_questList::placeSelection()
{
    // The bar sits one unit above the name it marks: index 2 gives 334 + 64 = 398, with the name
    // at 399.
    selectionBar->setTopLeft(kSelectionX, kSelectionY + kSelectionStep * static_cast<float>(selectionCursor));
    portrait->setTexture(m_portraits[size_t(selectionCursor)]);
}

void LSubMode_questList::setGuide(int32_t id)
{
    if (LGameData* data = LGameData::instance())
        data->guideBar().set(id);
}

// Starts the closing animations of the panels and title and hides everything else on the list.
// Those three layers stay visible so that the animations can be seen during the wait set at the
// end.
void LSubMode_questList::leave()
{
    setGuide(kGuideHidden);
    const bool ta = isTimeAttack();
    ssLayers[kPanel]->play(ta ? 158 : 92, kOncePlay);
    ssLayers[kSecondPanel]->play(ta ? 160 : 94, kOncePlay);
    ssLayers[kTitle]->play(67, kOncePlay);
    for (size_t layer : {kCursor, kArrows}) {
        ssLayers[layer]->stop();
        ssLayers[layer]->setVisible(false);
    }
    m_arrowAnime = -1;
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        Row& row = rows[size_t(r)];
        for (LLayer* layer : {static_cast<LLayer*>(row.name.get()), static_cast<LLayer*>(row.best.get()),
                              static_cast<LLayer*>(row.top.get()),
                              static_cast<LLayer*>(ssLayers[kFirstBadge + size_t(r)].get())})
            layer->setVisible(false);
    }
    for (LLayer* layer : {static_cast<LLayer*>(header.name.get()), static_cast<LLayer*>(header.best.get()),
                          static_cast<LLayer*>(header.top.get()), static_cast<LLayer*>(description.get()),
                          static_cast<LLayer*>(thumbnail.get()), static_cast<LLayer*>(note.get())})
        layer->setVisible(false);
    wait = 15;
}

// Steps 0 and 99 open the screen, 100 is the list, 105 the empty list, 150 and 151 the button
// settings, 800 to 819 the character selection, 200 stores the choice, and 900 onward closes.
void LSubMode_questList::runStep(int32_t player)
{
    switch (step) {
    case 0: {
        // Holds step 99 back for 20 calls, so the texts and rows appear after the opening
        // animations have had time to run.
        wait = 20;
        const bool ta = isTimeAttack();
        ssLayers[kPanel]->play(ta ? 157 : 91, kOncePlay);
        ssLayers[kSecondPanel]->play(ta ? 159 : 93, kOncePlay);
        // Puts the picture for this list into the title animation before it starts, so no other
        // title shows first.
        ssLayers[kTitle]->setPartOverride(1, m_title);
        ssLayers[kTitle]->play(66, kOncePlay);
        for (size_t layer : {kPanel, kSecondPanel, kTitle, kCursor})
            ssLayers[layer]->setVisible(true);
        step = 99;
        break;
    }
    case 99:
        // There is no earlier cursor on the first placement, hence -1. It brings the restored
        // cursor into the window before updateRows draws it.
        followCursor(-1);
        for (LTextLayer* text : {header.name.get(), header.best.get(), header.top.get()})
            text->setVisible(true);
        if (isTimeAttack())
            showNote();
        // Opening the list is enough to clear its new mark, even when it turns out to be empty.
        SystemSaveData::clearFlagNew(isTimeAttack() ? kSelectTimeAttackFlag : kSelectQuestFlag);
        setGuide(isTimeAttack() ? kGuideTimeAttack : kGuideDefault);
        if (ids.empty()) {
            step = 105;
        } else {
            updateRows();
            step = 100;
        }
        break;
    case 100:
        // Runs before the accept test, so an accept in the same call takes the row the cursor has
        // just reached.
        listInput(player);
        if (RInputUtil::isTriggered(player, RInputButton::kAccept)) {
            GameSound::playSe(kSeEnter, false);
            const TovQuestInfo* quest = TovQuestTable::row(ids[size_t(cursor)]);
            // A tutorial quest already has its character and goes straight to storing; the others
            // ask for one first.
            step = quest && quest->questType == kTutorialKind ? 200 : 800;
        } else if (RInputUtil::isTriggered(player, RInputButton::kStart)) {
            GameSound::playSe(kSeChime, false);
            step = 150;
        }
        break;
    // With nothing to select, the one thing possible is to leave, with s_result at 0.
    case 105:
        if (RInputUtil::isTriggered(player, RInputButton::kCancel | RInputButton::kStart)) {
            GameSound::playSe(kSeCancel, false);
            s_result = 0;
            step = 900;
        }
        break;
    case 150:
        if (GameApp* app = GameApp::instance())
            app->pushSubMode(new LSubMode_opx3_buttonSetting());
        step = 151;
        break;
    case 151:
        setGuide(kGuideTimeAttack);
        step = 100;
        break;
    case 800:
        showSelection(true);
        LLayerBehavior::link(new LLayerBehavior_blinkAlpha(selectionBar, 60, 0.75f, 0.25f));
        // The selection opens on the current character; character 2 gives index 1.
        selectionCursor = std::clamp(character, 1, kCharacters) - 1;
        setGuide(kGuideDefault);
        placeSelection();
        step = 801;
        break;
    case 801:
        if (RInputUtil::isTriggered(player, RInputButton::kUp | RInputButton::kDown)) {
            // Up adds 2 modulo 3, which is one step back: 0 becomes 2. If both directions are
            // triggered together, up wins.
            const int32_t delta = RInputUtil::isTriggered(player, RInputButton::kUp) ? kCharacters - 1 : 1;
            selectionCursor = (selectionCursor + delta) % kCharacters;
            GameSound::playSe(kSeSelect, false);
            placeSelection();
        } else if (RInputUtil::isTriggered(player, RInputButton::kAccept)) {
            // character is written on accept alone, so cancelling the selection keeps the one the
            // list was showing.
            character = selectionCursor + 1;
            showSelection(false);
            GameSound::playSe(kSeEnter, false);
            step = 200;
        } else if (RInputUtil::isTriggered(player, RInputButton::kCancel)) {
            GameSound::playSe(kSeCancel, false);
            step = 819;
        }
        break;
    case 819:
        showSelection(false);
        setGuide(kGuideTimeAttack);
        step = 100;
        break;
    case 200: {
        // cursor still points at the accepted quest, because the steps in between do not move it.
        const int32_t id = ids[size_t(cursor)];
        if (LGameData* data = LGameData::instance()) {
            data->questIndex = id;
            // enter reads this back on the next visit, so the list opens with the same character.
            data->questCounter = character;
        }
        s_result = isTimeAttack() ? 2 : 1;
        // Stored per list kind, so each list remembers its own position.
        SystemSaveData::setLastChosenQuest(kind, id);
        step = 900;
        break;
    }
    case 900:
        leave();
        step = 901;
        break;
    // Reached after the 15 idle calls that leave sets. It moves on to 1000, and the call after
    // that makes update return 1.
    case 901:
        step = 1000;
        break;
    default:
        break;
    }
}

int32_t LSubMode_questList::update()
{
    // Ends the screen at once, ahead of any countdown and without the closing animations.
    if (exitRequested)
        return 1;
    // No input is read while this counts down, so presses during the opening and closing
    // animations have no effect.
    if (wait != 0) {
        --wait;
        return 0;
    }
    if (step == 1000)
        return 1;
    runStep(RInputUtil::getActivePlayer());
    return 0;
}
