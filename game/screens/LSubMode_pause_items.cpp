/*
 * Shows the player's items in tabbed lists and lets the selected one be eaten, drunk or made.
 * update drives a state machine, runStep, where step names the next state. For a tab, rebuildList
 * fills list, showList fits cursor and top to it, and redrawRows draws the visible rows and also
 * stores the selected item's facts: makeable, edible, ownedCount and canMakeNow. The action menu
 * and the confirmation work from those stored facts, so a change of cursor, list or inventory must
 * be followed by redrawRows.
 */
#include "game/screens/LSubMode_pause_items.h"

#include <algorithm>

#include "engine/core/RMathUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "engine/render/RGraphicContext.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/app/TovBackpack.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LSubMode_dialog.h"
#include "game/screens/LSubMode_library.h"
#include "game/screens/LSubMode_libraryCommon.h"
#include "layout/LLayerBehavior.h"
#include "layout/LListUtil.h"

namespace {

using namespace librarycommon;

constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeChime = 4;
constexpr int32_t kSeSelect = 135;
constexpr int32_t kGuideHidden = 1;
constexpr int32_t kGuideClose = 2;
constexpr int32_t kGuideConfirm = 3;
constexpr int32_t kGuideList = 9;
constexpr int32_t kGuideRecipe = 11;
constexpr int32_t kGamePlayMode = 6;
constexpr int32_t kNoCountGroup = 11;
// Item n uses flag kItemFlagBase + n, both in the system save data and as an index into seenFlags.
constexpr int32_t kItemFlagBase = LSubMode_library::kItemFlagBase;
constexpr int16_t kOncePlay = 1;
constexpr int16_t kLoopPlay = 2;
// The list and the empty tab close on either button. menuInput tests kCancel alone and closeResult
// tests kAccept alone, so Start does nothing in those states.
constexpr uint32_t kListCancel = RInputButton::kCancel | RInputButton::kStart;
// SS layer roles.
constexpr size_t kWindow = 0;
constexpr size_t kCursor = 1;
// Row r uses the mark layer kFirstMark + r. Indices 2 to 10 are free for marks, which allows nine
// visible rows; a tenth would land on kPanel.
constexpr size_t kFirstMark = 2;
constexpr size_t kPanel = 11;
constexpr size_t kTitle = 12;
constexpr size_t kScroll = 13;
constexpr size_t kResult = 14;
constexpr size_t kPressIcon = 15;
// Indexed by the layer roles above, from kWindow to kScroll. kResult and kPressIcon have no entry
// because buildLayers creates them separately, with other priorities.
constexpr std::array<int32_t, 14> kSsPriorities{309, 307, 304, 304, 304, 304, 304, 304, 304, 304, 304, 306, 306, 305};
// The order must match the tab numbers that rebuildList switches on, since tab t takes label t.
constexpr std::array<const char16_t*, LSubMode_pause_items::kTabs> kTabKeys{
    u"ITEM_LIST:TAB_ALL", u"ITEM_LIST:TAB_FOOD", u"ITEM_LIST:TAB_CUISINE", u"ITEM_LIST:TAB_ETC",
    u"ITEM_LIST:TAB_QUEST"};
using Actions = std::array<int32_t, 3>;
// Indexed by the result of chooseMenuKind. Kinds 0 and 1 show two rows, so their third entry is
// padding that showActionMenu does not read; kinds 2 and 3 hold the same three actions in a
// different order.
constexpr std::array<Actions, 4> kMenus{Actions{0, 2, 4}, Actions{1, 2, 4}, Actions{0, 1, 2}, Actions{1, 0, 2}};
constexpr float kRowStep = 40.0f;
constexpr float kLight = 240.0f / 255.0f;

// Drinks are recognised by item number, not by a table column. The result changes the action and
// its wording, while eatItem handles both cases, so a new drink has to be added here or it will be
// offered as food.
bool isDrink(int32_t item)
{
    return item == 6 || item == 9;
}

// Reports false when there is no application object, which also switches off eating, buffs and the
// quest limits in the list.
bool inGamePlay()
{
    GameApp* app = GameApp::instance();
    return app && app->modes().currentId() == kGamePlayMode;
}

// Without game data the count is 0, so nothing is treated as owned and recipes with a real
// ingredient requirement fail.
int32_t ownedCountOf(int32_t item)
{
    const LGameData* data = LGameData::instance();
    return data ? data->itemCount(item) : 0;
}

// The backpack keeps its own count beside itemCount. The stock tab lists and shows this one, and
// makeItem and eatItem adjust both.
int32_t stockOf(int32_t item)
{
    const LGameData* data = LGameData::instance();
    return data ? data->getBackpack()->getStock(item) : 0;
}

std::u16string actionLabel(int32_t action, bool dish)
{
    switch (action) {
    case LSubMode_pause_items::kEat:
        return TextTable::getUiText(u"ITEM_LIST:DIALOG_EAT");
    case LSubMode_pause_items::kMake:
        return TextTable::getUiText(dish ? u"ITEM_LIST:DIALOG_COCK" : u"ITEM_LIST:DIALOG_MAKE");
    case LSubMode_pause_items::kClose:
        return TextTable::getUiText(u"ITEM_LIST:DIALOG_CLOSE");
    default:
        return TextTable::getUiText(u"ITEM_LIST:DIALOG_DRINK");
    }
}

// The default branch stands for drinking. Closing does not reach it, because chooseAction asks for
// confirmation on eat, drink and make alone.
std::u16string confirmation(int32_t action, bool dish)
{
    switch (action) {
    case LSubMode_pause_items::kEat:
        return TextTable::getUiText(u"ITEM_LIST:CONFIRM_EAT");
    case LSubMode_pause_items::kMake:
        return TextTable::getUiText(dish ? u"ITEM_LIST:CONFIRM_COCK" : u"ITEM_LIST:CONFIRM_MAKE");
    default:
        return TextTable::getUiText(u"ITEM_LIST:CONFIRM_DRINK");
    }
}

}

// seenFlags covers the library's whole flag range, not just the items, because it is indexed by
// the full flag number. The view mask pushed here is popped in the destructor, so the pair spans
// the object's lifetime.
LSubMode_pause_items::LSubMode_pause_items() : seenFlags(LSubMode_library::kFlagCount, false)
{
    pushViewMask(LSubMode_library::kViewMask);
}

LSubMode_pause_items::~LSubMode_pause_items()
{
    popViewMask();
}

// Puts the state back to the start and builds new layers, but leaves list alone: it is filled
// later, during the opening steps. visibleRows must be set before showList uses it for scrolling.
void LSubMode_pause_items::enter()
{
    step = 0;
    savedStep = 0;
    wait = 0;
    openCounter = 0;
    cursor = 0;
    top = 0;
    makeable = infoPageToggle = edible = canMakeNow = false;
    ownedCount = 0;
    selectedItem = 0;
    tab = 0;
    visibleRows = kVisibleRows;
    buildLayers();
    buildMenu();
    titlePicture = RResourceUtil::loadTexture(u"", u"/spec_win/ssdata/sys_ui/title_item.rtex");
    // The constructor sizes the vector and this clears it, so entering again does not carry over
    // items seen on an earlier visit.
    std::fill(seenFlags.begin(), seenFlags.end(), false);
}

void LSubMode_pause_items::buildLayers()
{
    rs_ptr<LAnimeData> cells;
    rs_ptr<LAnimeData> waitCells;
    if (GameApp* app = GameApp::instance()) {
        app->getAnimeData(cells, 6);
        app->getAnimeData(waitCells, 8);
    }
    for (size_t i = 0; i < kSsPriorities.size(); ++i)
        anims[i] = new LSsLayer(0, kSsPriorities[i], cells, 0);
    // These two use their own priorities and, for the icon, other animation data. They have to
    // exist before the next loop, which dereferences each entry of anims.
    anims[kResult] = new LSsLayer(0, 283, cells, 0);
    anims[kPressIcon] = new LSsLayer(0, 280, waitCells, 2);
    for (const rs_ptr<LSsLayer>& anim : anims) {
        anim->setOffset(640.0f, 360.0f);
        anim->setVisible(false);
    }
    anims[kCursor]->play(1, kLoopPlay);
    anims[kCursor]->setPartPriority("tov_ui_titlemenu_carsol", 285);
    anims[kCursor]->setOffset(0.0f, 800.0f);
    anims[kCursor]->setVisible(false);
    anims[kPressIcon]->play(0, kLoopPlay);
    anims[kPressIcon]->setOffset(1032.0f, 624.0f);
    anims[kPressIcon]->setVisible(false);
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        Row& row = rows[size_t(r)];
        row.name = makeText(kPriority, 0.76f, kRowGrey);
        row.count = makeText(kPriority, 0.6666f, kRowGrey);
        for (LTextLayer* text : {row.name.get(), row.count.get()})
            text->setColorRGBA(kRowGrey, kRowGrey, kBlue, 1.0f);
        LSsLayer& mark = *anims[kFirstMark + size_t(r)];
        mark.play(2, kLoopPlay);
        mark.setOffset(220.0f, 212.0f + kRowStep * float(r));
        mark.setPartVisible("tov_ui_newrecordicon", false);
        mark.setVisible(false);
    }
    nameHeader = makeText(kPriority, 0.5f, kDark);
    nameHeader->setText(TextTable::getUiText(u"ITEM_LIST:INFO_ItemName"));
    nameHeader->setPosition(224.0f, 158.0f);
    countHeader = makeText(kPriority, 0.5f, kDark);
    countHeader->setText(TextTable::getUiText(u"ITEM_LIST:INFO_ItemCount"));
    placeRight(*countHeader, 724.0f, 158.0f);
    for (int32_t t = 0; t < kTabs; ++t) {
        tabLabels[size_t(t)] = makeText(kPriority, 0.6666f, 1.0f);
        placeCentred(*tabLabels[size_t(t)], TextTable::getUiText(kTabKeys[size_t(t)]), 232.0f + 200.0f * float(t),
                     102.0f);
    }
    thumbnail = makeImage(kPriority, 840.0f, 180.0f);
    buffText = makeText(kPriority, 0.5f, kDark);
    buffText->setText(TextTable::getUiText(u"ITEM_INFO:Buff_Name"));
    buffText->setPosition(860.0f, 562.0f);
    buffIcon = makeImage(kPriority, 820.0f, 554.0f);
    if (const RGraphicContext* context = RGraphicContext::instance())
        buffIcon->setTexture(context->getWhiteTexture());
    buffIcon->setVisible(false);
    for (size_t k = 0; k < infoLeft.size(); ++k) {
        const float scale = k == 0 ? 0.45f : 0.5f;
        infoLeft[k] = makeText(kPriority, scale, kDark);
        infoLeft[k]->setPosition(840.0f, 408.0f + 24.0f * float(k));
        infoRight[k] = makeText(kPriority, scale, kDark);
        infoRight[k]->setPosition(1056.0f, 408.0f + 24.0f * float(k));
    }
    buildTags(tagImages, tagTexts);
    resultWindow = makeImage(281, 158.0f, 480.0f);
    resultWindow->setTexture(RResourceUtil::loadTexture(u"", u"/spec_win/ui/adv/result_text_window.rtex"));
    resultWindow->setSourceRect(0.0f, 200.0f, 928.0f, 184.0f);
    resultWindow->setVisible(false);
    resultText = makeText(280, 0.76f, kDark);
    resultText->setPosition(200.0f, 544.0f);
    // No action equals kNone, so the first showResult sees a change of kind and loads its
    // animation data.
    lastResultKind = kNone;
    pendingAction = kNone;
}

void LSubMode_pause_items::buildMenu()
{
    menuAnchorX = 0.0f;
    menuAnchorY = 800.0f;
    menuKind = kNoMenu;
    for (rs_ptr<LTextLayer>& text : menuTexts) {
        text = makeText(280, 0.6666f, kLight);
        text->setColorRGBA(kLight, kLight, kLight, 1.0f);
    }
    rs_ptr<LAnimeData> frames;
    rs_ptr<LAnimeData> common;
    if (GameApp* app = GameApp::instance()) {
        app->getAnimeData(frames, 1);
        app->getAnimeData(common, 0);
    }
    menuFrame = new LFrameLayer(0, 282, frames);
    menuFrame->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    // showActionMenu and menuTop are laid out for this 400 by 160 frame: the frame is placed by
    // its centre, hence the offsets of 200 and 80 there. Changing the size means changing those
    // numbers and menuRowOffset as well.
    menuFrame->width = 400.0f;
    menuFrame->height = 160.0f;
    menuFrame->setPositionZ(-6.0f);
    menuFrame->setVisible(false);
    menuCursorFrame = new LFrameLayer(0, 281, common);
    menuCursorFrame->setLeftEdge(0, 21);
    menuCursorFrame->setRightEdge(0, 23);
    menuCursorFrame->width = 320.0f;
    menuCursorFrame->height = 32.0f;
    menuCursorFrame->setColorRGBA(135.0f / 255.0f, 206.0f / 255.0f, 250.0f / 255.0f, 1.0f);
    menuCursorFrame->setPositionZ(-6.0f);
    menuCursorFrame->setVisible(false);
}

// Refills list for the current tab and resets the cursor to the first row. It draws no rows and
// does not touch top, so callers go through afterRebuild, which does both in the right order.
void LSubMode_pause_items::rebuildList()
{
    list.clear();
    // The stock tab goes by the backpack count alone and keeps plain item order; collected flags,
    // sort keys and quest limits play no part in it.
    if (tab == kStockTab) {
        for (int32_t item = 1; item < TovItemTable::kCount; ++item) {
            if (TovItemTable::row(item)->kind != 0 && stockOf(item) != 0)
                list.push_back(item);
        }
    } else {
        // One key per item, with item 0 included, so that the row indices returned by sortedRows
        // are item numbers. Item 0 means no item and is skipped in the loop.
        std::vector<uint16_t> keys(size_t(TovItemTable::kCount), 0);
        for (int32_t item = 0; item < TovItemTable::kCount; ++item)
            keys[size_t(item)] = TovItemTable::row(item)->sortKey;
        const LGameData* data = LGameData::instance();
        const bool questLimits = data && data->questRunning && inGamePlay() && data->questKind != 1;
        for (const int32_t item : LSubMode_library::sortedRows(keys)) {
            if (item == 0)
                continue;
            const TovItemInfo& row = *TovItemTable::row(item);
            const bool owned = ownedCountOf(item) > 0;
            const bool cookable = row.cookable == 1;
            const bool collected = SystemSaveData::getFlag(kItemFlagBase + item);
            // A cookable item that has been collected stays listed with a count of 0, so that it
            // can be made again. The dish tab is stricter: it asks for the collected flag even
            // when the dish is owned.
            const bool held = owned || (cookable && collected);
            bool admitted = false;
            switch (tab) {
            case 0:
                admitted = row.kind != 0 && held;
                break;
            case 1:
                admitted = row.kind == 1 && held;
                break;
            case kDishTab:
                admitted = row.kind == 2 && collected;
                break;
            default:
                admitted = (row.kind == 3 || row.kind == 4) && held;
                break;
            }
            // During such a quest the list narrows to owned items and drops cookable dishes even
            // if owned. For example, a cookable item of kind 3 that is collected but has a count
            // of 0 is held and would be admitted, yet is removed here.
            if (questLimits && ((row.kind == 2 && cookable) || !owned))
                admitted = false;
            if (admitted)
                list.push_back(item);
        }
    }
    selectTabPart(*anims[kWindow], tab);
    cursor = 0;
}

// Hides everything that depends on the selection or the scroll position. redrawRows starts with it
// and then shows only what applies, so unused rows and absent tags, icons or pictures need no
// handling of their own.
void LSubMode_pause_items::clearRows()
{
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        for (LTextLayer* text : {rows[size_t(r)].name.get(), rows[size_t(r)].count.get()}) {
            text->clearText();
            text->setVisible(false);
        }
        anims[kFirstMark + size_t(r)]->setVisible(false);
    }
    for (size_t k = 0; k < infoLeft.size(); ++k) {
        for (LTextLayer* text : {infoLeft[k].get(), infoRight[k].get()}) {
            text->clearText();
            text->setVisible(false);
        }
    }
    buffText->clearText();
    for (LLayer* layer : {static_cast<LLayer*>(thumbnail.get()), static_cast<LLayer*>(buffText.get()),
                          static_cast<LLayer*>(buffIcon.get()), static_cast<LLayer*>(tagImages[0].get()),
                          static_cast<LLayer*>(tagImages[1].get()), static_cast<LLayer*>(tagTexts[0].get()),
                          static_cast<LLayer*>(tagTexts[1].get())})
        layer->setVisible(false);
}

// Draws the rows from top onwards and, on the row under the cursor, fills the detail panel and the
// stored facts about the item. With an empty list the loop does not run and the facts of the last
// item remain, which is why an empty list goes to step 110, where no action can be chosen.
void LSubMode_pause_items::redrawRows()
{
    clearRows();
    const LGameData* data = LGameData::instance();
    const int32_t count = static_cast<int32_t>(list.size());
    // Only the selected row can set this again, so an empty list leaves it false.
    canMakeNow = false;
    for (int32_t r = 0; r < kVisibleRows && top + r < count; ++r) {
        const int32_t i = top + r;
        const int32_t item = list[size_t(i)];
        const TovItemInfo& row = *TovItemTable::row(item);
        Row& texts = rows[size_t(r)];
        texts.name->setText(TextTable::getItemName(item));
        texts.name->setPosition(224.0f, 202.0f + kRowStep * float(r));
        texts.name->setVisible(true);
        anims[kFirstMark + size_t(r)]->setVisible(SystemSaveData::isFlagNew(kItemFlagBase + item));
        // Items in this category show a name without a number. For the others the stock tab shows
        // the backpack count instead of the total owned.
        if (row.category != kNoCountGroup) {
            texts.count->setTextf(u"%d", tab == kStockTab ? stockOf(item) : ownedCountOf(item));
            placeRight(*texts.count, 724.0f, 206.0f + kRowStep * float(r));
            texts.count->setVisible(true);
        }
        if (i != cursor)
            continue;
        makeable = row.cookable == 1;
        edible = row.edible == 1;
        selectedItem = item;
        ownedCount = ownedCountOf(item);
        // Records that the item was selected without touching its saved new flag. The mark
        // therefore stays while the screen is open; the collected entries are handed over in step
        // 901.
        seenFlags[size_t(kItemFlagBase + item)] = true;
        bool namePage = true;
        if (makeable) {
            setGuide(kGuideRecipe);
            // For a makeable item the toggle picks the page: false shows the recipe, true the name
            // and description. Other items keep the name page whatever the toggle says.
            namePage = infoPageToggle;
            tagImages[0]->setVisible(true);
            tagTexts[0]->setVisible(true);
        } else {
            setGuide(kGuideList);
        }
        if (edible) {
            placeCentred(*tagTexts[1], LSubMode_library::edibleTagText(item), 956.0f, 168.0f);
            tagImages[1]->setVisible(true);
            tagTexts[1]->setVisible(true);
        }
        menuAnchorX = 217.0f;
        // The menu hangs from this anchor, so it follows the selected row. Visible row 3 gives 210
        // + 40 * 3 = 330.
        menuAnchorY = 210.0f + kRowStep * float(r);
        anims[kCursor]->setOffset(menuAnchorX, menuAnchorY);
        anims[kCursor]->setVisible(true);
        if (row.buffKind != 0) {
            buffText->setText(LSubMode_library::buffText(row.buffKind, row.secondBuffKind));
            buffText->setVisible(true);
            // The stop-all kind has text but no icon, and the size check keeps a kind beyond the
            // loaded icons from indexing past the end.
            if (row.buffKind != LSubMode_library::kBuffStopAll && data &&
                row.buffKind < int32_t(data->buffIcons.size())) {
                buffIcon->setTexture(data->buffIcons[size_t(row.buffKind)]);
                buffIcon->setVisible(true);
            }
        }
        if (namePage) {
            infoLeft[0]->setPosition(868.0f, 408.0f);
            infoLeft[0]->setColorRGBA(kLabel, kLabel, kLabel, 1.0f);
            infoLeft[0]->setTextf(u"%ls：%ls", TextTable::getUiText(u"ITEM_LIST:INFO_ItemName").c_str(),
                                  TextTable::getItemName(item).c_str());
            infoLeft[1]->setText(TextTable::getItemDesc(item));
            infoLeft[0]->setVisible(true);
            infoLeft[1]->setVisible(true);
        } else {
            drawRecipe(infoLeft, infoRight, row);
        }
        // An ingredient number of 0 is an empty slot and counts as satisfied. A slot asking for 2
        // of an item fails with 1 owned, which makes chooseAction show a message instead of the
        // confirmation.
        canMakeNow = makeable && std::ranges::all_of(row.ingredients, [](const auto& pair) {
                         return pair[0] == 0 || ownedCountOf(pair[0]) >= pair[1];
                     });
        const std::u16string picture = u"/spec_win/ui/item/small/" + row.iconName + u".rtex";
        if (RResourceUtil::exists(u"", picture)) {
            thumbnail->setTexture(RResourceUtil::loadTexture(u"", picture));
            thumbnail->setVisible(true);
        }
    }
    playScrollMarks(*anims[kScroll], top, count, kVisibleRows, {75, 76, 74});
}

// Clamps the cursor to the list, giving 0 when the list is empty, and derives top from it.
// previous is the cursor before the move, which calcScrollTop takes into account.
void LSubMode_pause_items::showList(int32_t previous)
{
    const int32_t count = static_cast<int32_t>(list.size());
    cursor = RMathUtil::clampi(cursor, 0, std::max(count - 1, 0));
    top = LListUtil::calcScrollTop(cursor, top, visibleRows, count, previous);
}

void LSubMode_pause_items::afterRebuild()
{
    rebuildList();
    showList(cursor);
    redrawRows();
    // redrawRows moves the cursor only when it draws a selected row, so with no rows it must be
    // hidden here.
    if (list.empty()) {
        anims[kCursor]->setOffset(0.0f, 800.0f);
        anims[kCursor]->setVisible(false);
    }
}

void LSubMode_pause_items::setGuideForItem()
{
    setGuide(makeable ? kGuideRecipe : kGuideList);
}

bool LSubMode_pause_items::changeTab(int32_t player)
{
    const int32_t next = pressedTab(player, tab, kTabs);
    if (next == tab)
        return false;
    tab = next;
    GameSound::playSe(kSeSelect, false);
    // The rebuild waits for the next update. Until then list still belongs to the old tab.
    step = 99;
    return true;
}

void LSubMode_pause_items::listInput(int32_t player)
{
    const int32_t count = static_cast<int32_t>(list.size());
    const int32_t previous = cursor;
    cursor = movedCursor(player, cursor, count, kVisibleRows);
    // Leaves before drawing, because tab has changed but list has not. Accept and cancel pressed
    // in the same update are ignored, and the cursor moved above is reset by rebuildList.
    if (changeTab(player))
        return;
    showList(previous);
    if (cursor != previous) {
        GameSound::playSe(kSeSelect, false);
        redrawRows();
    } else if (makeable && RInputUtil::isTriggered(player, RInputButton::kX)) {
        infoPageToggle = !infoPageToggle;
        GameSound::playSe(kSeSelect, false);
        redrawRows();
    }
    if (RInputUtil::isTriggered(player, RInputButton::kAccept)) {
        step = 200;
    } else if (RInputUtil::isTriggered(player, kListCancel)) {
        GameSound::playSe(kSeCancel, false);
        step = 900;
    }
}

// Picks the menu from the facts stored by redrawRows. Eating needs game play and at least one unit
// owned, while making is offered even when ingredients are short, because chooseAction deals with
// that. An item that is neither gives kNoMenu, and step 200 then just plays a chime.
int32_t LSubMode_pause_items::chooseMenuKind() const
{
    const bool eatable = inGamePlay() && edible && ownedCount > 0;
    if (eatable && !makeable)
        return 0;
    if (makeable && !eatable)
        return 1;
    if (eatable && makeable)
        return tab == kDishTab ? 3 : 2;
    return kNoMenu;
}

// Centres rows of 32 in the 160-high frame: two rows leave (160 - 64) / 2 = 48 above them, three
// leave (160 - 96) / 2 = 32.
int32_t LSubMode_pause_items::menuRowOffset() const
{
    return menuKind == 0 || menuKind == 1 ? 48 : 32;
}

// Opens the menu below the row, or above it for rows low in the list. Row 6 has its anchor at 450
// and the menu starts at 466; row 7 at 490 would run too low, so the menu starts at 336.
float LSubMode_pause_items::menuTop() const
{
    return menuAnchorY <= 480.0f ? menuAnchorY + 16.0f : menuAnchorY - 154.0f;
}

// Hides the whole menu first and then shows it again for menuKind, so setting kNoMenu and calling
// this is how the menu is closed. menuAnchorX, menuAnchorY and selectedItem must be current from
// redrawRows.
void LSubMode_pause_items::showActionMenu()
{
    menuFrame->setVisible(false);
    menuCursorFrame->setVisible(false);
    for (const rs_ptr<LTextLayer>& text : menuTexts) {
        text->clearText();
        text->setVisible(false);
    }
    menuActions = menuKind == kNoMenu ? Actions{kNone, kNone, kNone} : kMenus[size_t(menuKind)];
    if (menuKind == kNoMenu)
        return;
    const bool dish = TovItemTable::row(selectedItem)->kind == 2;
    const float x0 = menuAnchorX + 200.0f;
    const float y0 = menuTop();
    const float offset = float(menuRowOffset());
    menuCount = menuKind == 0 || menuKind == 1 ? 2 : 3;
    menuFrame->setPosition(x0 + 200.0f, y0 + 80.0f);
    menuFrame->setVisible(true);
    menuCursorFrame->setPosition(x0 + 40.0f + menuCursorFrame->width / 2.0f,
                                 y0 + offset + menuCursorFrame->height / 2.0f);
    menuCursorFrame->setVisible(true);
    for (int32_t row = 0; row < menuCount; ++row) {
        // A reference into menuActions, which is a copy of the kMenus row, so turning eat into
        // drink affects this menu alone and chooseAction later reads the changed action.
        int32_t& action = menuActions[size_t(row)];
        if (action == kEat && isDrink(selectedItem))
            action = kDrink;
        LTextLayer& text = *menuTexts[size_t(row)];
        placeCentred(text, actionLabel(action, dish), x0 + 200.0f, y0 + offset + 32.0f * float(row));
        text.setVisible(true);
    }
    menuCursor = 0;
    // Old behaviours are removed before a new blink is linked; otherwise they would pile up on the
    // frame each time the menu opens.
    LLayerBehavior::removeAllForLayer(menuCursorFrame);
    LLayerBehavior::link(new LLayerBehavior_blinkAlpha(menuCursorFrame, 60, 0.75f, 0.25f));
}

void LSubMode_pause_items::menuInput(int32_t player)
{
    if (RInputUtil::isTriggered(player, RInputButton::kUp | RInputButton::kDown)) {
        // Up adds menuCount - 1 instead of subtracting 1, so the remainder stays non-negative and
        // wraps: with three rows, up from row 0 gives (0 + 2) % 3 = 2. Up wins if both are
        // pressed.
        const int32_t delta = RInputUtil::isTriggered(player, RInputButton::kUp) ? menuCount - 1 : 1;
        menuCursor = (menuCursor + delta) % menuCount;
        GameSound::playSe(kSeSelect, false);
        // Sets the top left corner, whereas showActionMenu sets the centre. Both come to
        // menuAnchorX + 240 and the same row height, so the two formulas must change together.
        menuCursorFrame->setTopLeft(menuAnchorX + 240.0f, 32.0f * float(menuCursor) + float(menuRowOffset()) + menuTop());
    } else if (RInputUtil::isTriggered(player, RInputButton::kAccept)) {
        step = 202;
    } else if (RInputUtil::isTriggered(player, RInputButton::kCancel)) {
        GameSound::playSe(kSeCancel, false);
        menuKind = kNoMenu;
        showActionMenu();
        step = 100;
    }
}

// Carries out the chosen menu row. Eating, drinking and a possible making go to the confirmation,
// a making with short ingredients shows the recipe and a message, and closing returns to the list.
// The menu is closed in each case.
void LSubMode_pause_items::chooseAction()
{
    const int32_t action = menuActions[size_t(menuCursor)];
    const bool dish = TovItemTable::row(selectedItem)->kind == 2;
    step = 100;
    if (action == kEat || action == kDrink || (action == kMake && canMakeNow)) {
        GameSound::playSe(kSeEnter, false);
        // Cleared before the dialog opens, so that a dialog ending without a yes is taken as a
        // refusal in step 210.
        answer = false;
        // This push is matched by one pop: in step 210 when the answer is no, or in closeResult
        // after a yes. A new way out of these steps needs its own pop.
        if (LGameData* data = LGameData::instance())
            data->guideBar().push();
        setGuide(kGuideHidden);
        LSubMode_dialog::openYesNo(this, confirmation(action, dish), 0);
        pendingAction = action;
        step = 210;
    } else if (action == kMake) {
        GameSound::playSe(kSeChime, false);
        infoPageToggle = false;
        redrawRows();
        LSubMode_dialog::openMessage(LSubMode_dialog::kStandard,
                                     TextTable::getUiText(u"ITEM_LIST:GUIDE_NOTCOCK"), 0);
    } else {
        GameSound::playSe(kSeEnter, false);
    }
    menuKind = kNoMenu;
    showActionMenu();
}

void LSubMode_pause_items::showResult()
{
    GameApp* app = GameApp::instance();
    const bool make = pendingAction == kMake;
    LSsLayer& result = *anims[kResult];
    // The animation data is reloaded only when the action differs from the last one shown;
    // repeated makings reuse what is already set.
    if (pendingAction != lastResultKind && app) {
        lastResultKind = pendingAction;
        rs_ptr<LAnimeData> cells;
        rs_ptr<RMemBlock> data;
        app->getAnimeData(cells, make ? 13 : 14);
        app->getSsData(data, make ? 7 : 8);
        result.setData(cells, data);
    }
    const TovItemInfo& row = *TovItemTable::row(selectedItem);
    const std::u16string name = TextTable::getItemName(selectedItem);
    int16_t anime = 0;
    if (make) {
        const std::u16string picture = u"/spec_win/ui/item/" + row.iconName + u".rtex";
        if (RResourceUtil::exists(u"", picture))
            result.setPartOverride(1, RResourceUtil::loadTexture(u"", picture));
        resultText->setTextf(TextTable::getUiText(u"ITEM_LIST:GUIDE_COCK"), name.c_str());
        anime = 1;
    } else {
        std::u16string text = RStringUtil::format(
            TextTable::getUiText(isDrink(selectedItem) ? u"ITEM_LIST:GUIDE_DRINK" : u"ITEM_LIST:GUIDE_EAT"),
            name.c_str());
        const LGameData* data = LGameData::instance();
        // The second buff is looked at only when the first is set. The stop-all text is added only
        // if an item effect is current, judged by currentItem.
        if (row.buffKind != 0) {
            text += u"\n";
            if (row.buffKind == LSubMode_library::kBuffStopAll) {
                if (data && data->currentItem != 0)
                    text += TextTable::getUiText(u"ITEM_LIST:GUIDE_BUFF_STOP");
            } else {
                text += RStringUtil::format(TextTable::getUiText(u"ITEM_LIST:GUIDE_BUFF"),
                                            LSubMode_library::buffText(row.buffKind, 0).c_str());
            }
            if (row.secondBuffKind != 0) {
                text += u"\n" + RStringUtil::format(TextTable::getUiText(u"ITEM_LIST:GUIDE_BUFF"),
                                                    LSubMode_library::buffText(row.secondBuffKind, 0).c_str());
            }
        }
        resultText->setText(text);
        const int32_t character = data ? data->questCounter : 1;
        anime = character == 2 ? 1 : character == 3 ? 2 : 0;
    }
    result.setOffset(640.0f, 360.0f);
    result.play(anime, kOncePlay);
}

// Jumps to the last frame, so the picture is the same whether the animation ran out or the player
// skipped it.
void LSubMode_pause_items::revealResult()
{
    LSsLayer& result = *anims[kResult];
    result.setStillFrame(-1, float(result.getLastFrame(result.anime())));
    resultWindow->setVisible(true);
    resultText->setVisible(true);
    anims[kPressIcon]->setVisible(true);
    setGuide(kGuideClose);
}

void LSubMode_pause_items::closeResult(int32_t player)
{
    if (!RInputUtil::isTriggered(player, RInputButton::kAccept))
        return;
    anims[kResult]->stop();
    anims[kResult]->setVisible(false);
    resultWindow->setVisible(false);
    resultText->setVisible(false);
    anims[kPressIcon]->setVisible(false);
    if (LGameData* data = LGameData::instance())
        data->guideBar().pop();
    GameSound::playSe(kSeEnter, false);
    // The inventory changes only now, after the result window is closed; until this point nothing
    // has been consumed.
    step = pendingAction == kMake ? 220 : 230;
}

void LSubMode_pause_items::makeItem()
{
    // Set first, so that the early returns below also lead back to the list.
    step = 100;
    LGameData* data = LGameData::instance();
    if (!data)
        return;
    const TovItemInfo& row = *TovItemTable::row(selectedItem);
    // Every ingredient is checked before any is used, so a short one never
    // costs the others.
    const bool enough = std::ranges::all_of(row.ingredients, [data](const auto& pair) {
        return pair[0] == 0 || data->itemCount(pair[0]) >= pair[1];
    });
    if (!enough) {
        redrawRows();
        return;
    }
    GamePlay::TovBackpack& backpack = *data->getBackpack();
    for (const auto& [ingredient, required] : row.ingredients) {
        if (ingredient == 0)
            continue;
        for (int32_t n = 0; n < required; ++n) {
            // Units gathered in this play are used last.
            const int32_t owned = data->itemCount(ingredient);
            const int32_t stock = backpack.getStock(ingredient);
            data->consumeItem(ingredient);
            // The stock is part of the owned total, so it has to fall once nothing else is left.
            // With 5 owned and 2 in stock, three units go without touching the stock; then 2
            // equals 2 and both counts drop together. The counts are read before consumeItem for
            // this comparison.
            if (owned == stock)
                backpack.decrementStock(ingredient);
        }
    }
    data->addItem(selectedItem, 1);
    redrawRows();
}

// Applies eating and drinking alike: takes one unit, adds the gauge gains and, during game play,
// applies the buff and refreshes the display.
void LSubMode_pause_items::eatItem()
{
    step = 100;
    LGameData* data = LGameData::instance();
    if (!data)
        return;
    data->consumeItem(selectedItem);
    if (tab == kStockTab) {
        data->getBackpack()->decrementStock(selectedItem);
        // The last stocked unit is gone, so the row no longer belongs on this tab and step 99
        // rebuilds the list. Otherwise the list is kept and the cursor stays where it is.
        if (data->getBackpack()->getStock(selectedItem) == 0)
            step = 99;
    }
    redrawRows();
    const TovItemInfo& row = *TovItemTable::row(selectedItem);
    for (int32_t g = 0; g < LGameData::kGaugeCount; ++g)
        data->addGauge(float(row.gaugeGains[size_t(g)]), g);
    if (row.buffKind != 0 && inGamePlay())
        data->applyItemBuff(selectedItem);
    if (inGamePlay())
        data->updateGamePlayHud();
}

void LSubMode_pause_items::beginLeaving()
{
    setGuide(kGuideHidden);
    closePanels(*anims[kWindow], *anims[kPanel], *anims[kTitle], {78, 80}, *anims[kCursor], *anims[kScroll]);
    clearRows();
    for (const rs_ptr<LTextLayer>& label : tabLabels)
        label->setVisible(false);
    nameHeader->setVisible(false);
    countHeader->setVisible(false);
    // update counts this down before it runs step 901, which gives the closing animation 14
    // updates.
    wait = 14;
}

// Runs one state per call. Steps 0 and 1 open the screen, 99 to 110 handle the list, 200 to 202
// the menu, 210 to 230 the confirmation, result and effect, 300 and 301 the first visit event, and
// 900 to 1000 the closing.
void LSubMode_pause_items::runStep(int32_t player)
{
    switch (step) {
    case 0:
        openCounter = 0;
        openPanels(*anims[kWindow], *anims[kPanel], *anims[kTitle], titlePicture, {77, 79}, 285);
        step = 1;
        break;
    case 1: {
        ++openCounter;
        revealTabLabels(tabLabels, openCounter);
        // The list is filled while the panels are still opening, so by count 35 it is known
        // whether to continue with step 100 or with 110 for an empty tab.
        if (openCounter == 20) {
            afterRebuild();
            nameHeader->setVisible(true);
            countHeader->setVisible(true);
        }
        if (openCounter < 35)
            break;
        const int32_t next = list.empty() ? 110 : 100;
        if (SystemSaveData::isFlagNew(kFirstVisitFlag)) {
            // Cleared before the event starts, so it plays once; savedStep keeps where to resume
            // afterwards.
            SystemSaveData::clearFlagNew(kFirstVisitFlag);
            savedStep = next;
            setGuide(kGuideHidden);
            step = 300;
        } else {
            setGuideForItem();
            step = next;
        }
        break;
    }
    case 99:
        afterRebuild();
        step = list.empty() ? 110 : 100;
        break;
    case 100:
        listInput(player);
        break;
    // An empty tab accepts only a change of tab or leaving, since there is no selected item to act
    // on.
    case 110:
        if (changeTab(player))
            break;
        if (RInputUtil::isTriggered(player, kListCancel)) {
            GameSound::playSe(kSeCancel, false);
            step = 900;
        }
        break;
    case 200:
        menuKind = chooseMenuKind();
        if (menuKind == kNoMenu) {
            GameSound::playSe(kSeChime, false);
            step = 100;
        } else {
            showActionMenu();
            GameSound::playSe(kSeEnter, false);
            step = 201;
        }
        break;
    case 201:
        menuInput(player);
        break;
    case 202:
        chooseAction();
        break;
    case 210:
        // This step does not wait by itself: it takes answer as it stands on the first update
        // after the dialog was opened.
        if (answer) {
            setGuide(kGuideConfirm);
            step = 215;
        } else {
            if (LGameData* data = LGameData::instance())
                data->guideBar().pop();
            step = 100;
        }
        break;
    case 215:
        showResult();
        step = 216;
        break;
    case 216: {
        const bool pressed = RInputUtil::isTriggered(player, RInputButton::kAccept);
        // Goes on when the animation is no longer playing or when accept skips it. The press is
        // used up here, and closing the result takes another one in step 217.
        if (anims[kResult]->getPlayState() != 1 || pressed) {
            if (pressed)
                GameSound::playSe(kSeEnter, false);
            revealResult();
            step = 217;
        }
        break;
    }
    case 217:
        closeResult(player);
        break;
    case 220:
        makeItem();
        break;
    case 230:
        eatItem();
        break;
    case 300:
        startFirstVisitEvent(u"sub/firstaction_items.txt");
        step = 301;
        break;
    case 301:
        step = savedStep;
        setGuideForItem();
        break;
    case 900:
        beginLeaving();
        step = 901;
        break;
    case 901:
        clearSeenNewFlags(seenFlags);
        step = 1000;
        break;
    default:
        break;
    }
}

// Returns 1 once the screen is finished and 0 while it runs. An exit request is tested first, so
// it skips the closing animation and the handling of seen flags in step 901.
int32_t LSubMode_pause_items::update()
{
    if (exitRequested)
        return 1;
    if (wait > 0) {
        --wait;
        return 0;
    }
    if (step == 1000)
        return 1;
    runStep(RInputUtil::getActivePlayer());
    return 0;
}
