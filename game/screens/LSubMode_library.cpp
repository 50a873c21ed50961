/*
 * Runs the library screen as a numbered step machine that update advances. Steps 0 and 1 play the
 * opening, 99 rebuilds the list for a new tab, 100 browses, 110 waits on an empty tab, 300 and 301
 * handle the first-visit event, and 900, 901 and 1000 close the screen. buildList turns the tables
 * into the rows of the current tab, and drawList redraws the visible window plus the details of
 * the entry under the cursor. Drawing also records that entry in seenBits, which step 901 uses to
 * clear NEW marks.
 */
#include "game/screens/LSubMode_library.h"

#include <algorithm>
#include <cstring>

#include "engine/core/RHeapTable.h"
#include "engine/core/RMathUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/fs/RSortUtil.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"
#include "game/screens/LSubMode_libraryCommon.h"
#include "layout/LListUtil.h"

namespace {

using namespace librarycommon;

constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeSelect = 135;
constexpr int32_t kGuideHidden = 1;
constexpr int32_t kGuideBrowse = 10;
constexpr int32_t kGuideRecipe = 12;
constexpr int16_t kLoopPlay = 2;
constexpr uint32_t kLeave = RInputButton::kCancel | RInputButton::kStart;
// SS layer roles.
constexpr size_t kTabPanel = 0;
constexpr size_t kCursor = 1;
// The marks take one layer per visible row, indices 2 to 10, so kPanel has to equal kFirstMark +
// kVisibleRows. A different row count means moving the later indices and resizing ssLayers and
// kSsPriorities.
constexpr size_t kFirstMark = 2;
constexpr size_t kPanel = 11;
constexpr size_t kTitle = 12;
constexpr size_t kScroll = 13;
// One priority per layer, in index order: tab panel, cursor, nine marks, panel, title, scroll
// marks.
constexpr std::array<int32_t, 14> kSsPriorities{309, 307, 304, 304, 304, 304, 304, 304, 304, 304, 304, 306, 306, 305};
// Tabs 0 and 1 list enemies and tabs 2 to 4 list items, so this order is tied to isEnemyTab and
// tabAdmitsItem.
constexpr std::array<const char16_t*, LSubMode_library::kTabs> kTabKeys{
    u"LIBRARY_LIST:TAB_CREAT", u"LIBRARY_LIST:TAB_PLANT", u"LIBRARY_LIST:TAB_FOOD", u"LIBRARY_LIST:TAB_CUISINE",
    u"LIBRARY_LIST:TAB_TREASURE"};
// Buff kinds start at 1, so kind k uses element k - 1 and kBuffStopAll, 17, uses the last one.
constexpr std::array<const char16_t*, 17> kBuffKeys{
    u"ITEM_INFO:Buff_HalfDamage",      u"ITEM_INFO:Buff_NotBounceOff",   u"ITEM_INFO:Buff_NoPiyo",
    u"ITEM_INFO:Buff_OxygenGauge_1_2", u"ITEM_INFO:Buff_NormalyUnderwater", u"ITEM_INFO:Buff_JumpUpPower",
    u"ITEM_INFO:Buff_WalkingSpeedUp",  u"ITEM_INFO:Buff_ClimbSpeedUp2",  u"ITEM_INFO:Buff_2StepJump",
    u"ITEM_INFO:Buff_TrappingSpeed",   u"ITEM_INFO:Buff_RopeLength",     u"ITEM_INFO:Buff_LureSpeed",
    u"ITEM_INFO:Buff_RopeLureDouble",  u"ITEM_INFO:Buff_RopeLureHalf",   u"ITEM_INFO:Buff_SpeedUpAll",
    u"ITEM_INFO:Buff_RideEnemy",       u"ITEM_INFO:Buff_StopAll"};
constexpr float kRowStep = 40.0f;
constexpr float kLockedAlpha = 128.0f / 255.0f;

// Pairs a sort key with its table row so that the row number survives the sort. The 16-bit row
// limits a table to 65536 rows.
struct SortEntry {
    uint16_t key;
    uint16_t row;
};

// A row that fails this test is left out of both the total and the collected count of the rate.
bool isCountableItem(const TovItemInfo& item)
{
    return !item.iconName.empty() && item.kind != 0;
}

bool isCountableEnemy(const TovLibraryEnemyInfo& enemy)
{
    return !enemy.name.empty() && enemy.kind != 0;
}

// Tab 2 takes kind 1, tab 3 kind 2 and tab 4 both kinds 3 and 4. buildList calls it for item tabs
// only, so the default case stands for tab 4.
bool tabAdmitsItem(int32_t tab, const TovItemInfo& item)
{
    if (item.iconName.empty())
        return false;
    switch (tab) {
    case 2:
        return item.kind == 1;
    case 3:
        return item.kind == 2;
    default:
        return item.kind == 3 || item.kind == 4;
    }
}

}

// Enemy flags start at 532, so the 732 elements of seenBits leave room for enemy rows 0 to 199.
LSubMode_library::LSubMode_library() : seenBits(kFlagCount, false)
{
    // Balanced by the popViewMask in the destructor.
    pushViewMask(kViewMask);
}

LSubMode_library::~LSubMode_library()
{
    popViewMask();
}

int32_t LSubMode_library::compareSortKey(const void* a, const void* b)
{
    // The sorter passes untyped pointers, so the entries are copied out rather than cast.
    SortEntry first{};
    SortEntry second{};
    std::memcpy(&first, a, sizeof first);
    std::memcpy(&second, b, sizeof second);
    // Both keys are 16 bits wide, so the 32-bit difference cannot overflow. Keys 5 and 3 give 2,
    // which puts the first after the second.
    return int32_t(first.key) - int32_t(second.key);
}

// The position in keys becomes the row number, so a caller must pass a key for each table row,
// including rows it drops afterwards.
std::vector<int32_t> LSubMode_library::sortedRows(std::span<const uint16_t> keys)
{
    std::vector<SortEntry> entries(keys.size());
    for (size_t row = 0; row < keys.size(); ++row)
        entries[row] = {keys[row], static_cast<uint16_t>(row)};
    // Without a scratch block the rows stay in row order.
    if (void* scratch = RHeapTable::allocDefault(entries.size() * sizeof(SortEntry))) {
        RSortUtil::mergeSort(entries.size(), sizeof(SortEntry), compareSortKey, entries.data(), scratch);
        RHeapTable::freeDefault(scratch);
    }
    std::vector<int32_t> rows;
    rows.reserve(entries.size());
    for (const SortEntry& entry : entries)
        rows.push_back(entry.row);
    return rows;
}

int32_t LSubMode_library::collectionRate()
{
    int32_t counted = 0;
    int32_t collected = 0;
    // Row 0 is skipped in both loops because the list uses 0 to mean a locked entry.
    for (int32_t row = 1; row < TovItemTable::kCount; ++row) {
        if (!isCountableItem(*TovItemTable::row(row)))
            continue;
        ++counted;
        collected += SystemSaveData::getFlag(kItemFlagBase + row) ? 1 : 0;
    }
    for (int32_t row = 1; row < TovLibraryEnemyTable::kCount; ++row) {
        if (!isCountableEnemy(*TovLibraryEnemyTable::row(row)))
            continue;
        ++counted;
        collected += SystemSaveData::getFlag(kEnemyFlagBase + row) ? 1 : 0;
    }
    // Integer division rounds down, so 199 of 200 gives 99, and 100 appears only when everything
    // countable is collected.
    return counted == 0 ? 0 : collected * 100 / counted;
}

std::u16string LSubMode_library::buffText(int32_t kind, int32_t second)
{
    // The range check keeps k - 1 inside kBuffKeys; other kinds give an empty string.
    const auto text = [](int32_t k) {
        return k >= 1 && k <= kBuffStopAll ? TextTable::getUiText(kBuffKeys[size_t(k - 1)]) : std::u16string();
    };
    std::u16string result = text(kind);
    // A second kind of 0 means there is none. Kinds 1 and 3 give the Buff_HalfDamage and
    // Buff_NoPiyo texts with a slash between them.
    if (second != 0)
        result += u"/" + text(second);
    return result;
}

std::u16string LSubMode_library::edibleTagText(int32_t item)
{
    return TextTable::getUiText(item == 6 || item == 9 ? u"ITEM_LIST:TAG_DRINK" : u"ITEM_LIST:TAG_EAT");
}

// Resets the state and creates the layers without drawing the list, which runStep does partway
// through the opening.
void LSubMode_library::enter()
{
    step = 0;
    cursor = 0;
    top = 0;
    infoToggleAvailable = false;
    showDescription = false;
    edible = false;
    tab = 0;
    collectionRatePercent = 0;
    // Has to come before the rate is written, because rateText is created here.
    buildLayers();
    collectionRatePercent = collectionRate();
    rateText->setTextf(u"%ls：%3d％", TextTable::getUiText(u"LIBRARY_LIST:INFO_COLLECTIONRATE").c_str(),
                       collectionRatePercent);
    // Placed once the text is set, since placeRight measures it to make it end at x 724.
    placeRight(*rateText, 724.0f, 158.0f);
    titleTexture = RResourceUtil::loadTexture(u"", u"/spec_win/ssdata/sys_ui/title_library.rtex");
    // seenBits covers a single visit, so entries looked at earlier are forgotten here.
    std::fill(seenBits.begin(), seenBits.end(), false);
}

// Creates the layers hidden; the opening steps and the draw methods show them when needed.
void LSubMode_library::buildLayers()
{
    rs_ptr<LAnimeData> cells;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(cells, 6);
    for (size_t i = 0; i < ssLayers.size(); ++i) {
        ssLayers[i] = new LSsLayer(0, kSsPriorities[i], cells, 0);
        ssLayers[i]->setOffset(640.0f, 360.0f);
        ssLayers[i]->setVisible(false);
    }
    LSsLayer& cursorLayer = *ssLayers[kCursor];
    cursorLayer.play(1, kLoopPlay);
    cursorLayer.setPartPriority("tov_ui_titlemenu_carsol", 5);
    // Parks the cursor below the list, whose last mark is at y 532, until placeCursorRow moves it
    // to a row.
    cursorLayer.setOffset(0.0f, 800.0f);
    cursorLayer.setVisible(false);
    for (int32_t k = 0; k < kVisibleRows; ++k) {
        rowNames[size_t(k)] = makeText(kPriority, 0.76f, kRowGrey);
        rowNames[size_t(k)]->setSubColorRGBA(kRowGrey, kRowGrey, kBlue, 1.0f);
        LSsLayer& mark = *ssLayers[kFirstMark + size_t(k)];
        mark.play(2, kLoopPlay);
        // Marks run from y 212 for row 0 to 532 for row 8. Names and cursor use the same step from
        // 202 and 210, so the three bases have to move together.
        mark.setOffset(220.0f, 212.0f + kRowStep * float(k));
        mark.setPartVisible("tov_ui_newrecordicon", false);
        mark.setVisible(false);
    }
    nameHeader = makeText(kPriority, 0.5f, kDark);
    nameHeader->setText(TextTable::getUiText(u"ITEM_LIST:INFO_ItemName"));
    nameHeader->setPosition(224.0f, 158.0f);
    rateText = makeText(kPriority, 0.5f, kDark);
    rateText->setColorRGBA(kRed, kDark, kDark, 1.0f);
    for (int32_t t = 0; t < kTabs; ++t) {
        tabTexts[size_t(t)] = makeText(kPriority, 0.6666f, 1.0f);
        placeCentred(*tabTexts[size_t(t)], TextTable::getUiText(kTabKeys[size_t(t)]), 232.0f + 200.0f * float(t),
                     102.0f);
    }
    thumbnail = makeImage(kPriority, 840.0f, 180.0f);
    buffTextLayer = makeText(kPriority, 0.5f, kDark);
    buffTextLayer->setPosition(860.0f, 562.0f);
    buffIcon = makeImage(kPriority, 820.0f, 554.0f);
    for (size_t j = 0; j < detailA.size(); ++j) {
        const float scale = j == 0 ? 0.45f : 0.5f;
        detailA[j] = makeText(kPriority, scale, kDark);
        detailA[j]->setPosition(840.0f, 408.0f + 24.0f * float(j));
        detailB[j] = makeText(kPriority, scale, kDark);
        detailB[j]->setPosition(1056.0f, 408.0f + 24.0f * float(j));
    }
    buildTags(tagImages, tagTexts);
}

// Fills list with the current tab's entries in sort order. A collected entry is stored as its row
// number and a missing one as 0, so the list keeps its full length and 0 can occur many times.
void LSubMode_library::buildList()
{
    list.clear();
    const int32_t rows = isEnemyTab() ? TovLibraryEnemyTable::kCount : TovItemTable::kCount;
    // Row 0 and the rows of other tabs get a key too, because sortedRows reports positions in this
    // vector as row numbers.
    std::vector<uint16_t> keys(size_t(rows), 0);
    for (int32_t row = 0; row < rows; ++row) {
        keys[size_t(row)] = isEnemyTab() ? static_cast<uint16_t>(TovLibraryEnemyTable::row(row)->order)
                                         : TovItemTable::row(row)->sortKey;
    }
    for (const int32_t row : sortedRows(keys)) {
        if (row == 0)
            continue;
        bool admitted = false;
        int32_t flag = 0;
        if (isEnemyTab()) {
            const TovLibraryEnemyInfo& enemy = *TovLibraryEnemyTable::row(row);
            // Enemy kinds are one above the tab: tab 0 takes kind 1 and tab 1 takes kind 2.
            admitted = !enemy.picture.empty() && enemy.kind == uint16_t(tab + 1);
            flag = kEnemyFlagBase + row;
        } else {
            admitted = tabAdmitsItem(tab, *TovItemTable::row(row));
            flag = kItemFlagBase + row;
        }
        if (admitted)
            list.push_back(SystemSaveData::getFlag(flag) ? row : 0);
    }
    selectTabPart(*ssLayers[kTabPanel], tab);
    // The old cursor belonged to the previous list. top is left alone here and recomputed by
    // showList.
    cursor = 0;
}

// Blanks the rows and details so that the draw methods only need to show what the current entry
// uses. The cursor, headings and scroll marks are not touched.
void LSubMode_library::hideDetails()
{
    for (int32_t k = 0; k < kVisibleRows; ++k) {
        rowNames[size_t(k)]->clearText();
        rowNames[size_t(k)]->setVisible(false);
        ssLayers[kFirstMark + size_t(k)]->setVisible(false);
    }
    for (size_t j = 0; j < detailA.size(); ++j) {
        for (LTextLayer* line : {detailA[j].get(), detailB[j].get()}) {
            line->clearText();
            line->setVisible(false);
        }
    }
    buffTextLayer->clearText();
    for (LLayer* layer : {static_cast<LLayer*>(thumbnail.get()), static_cast<LLayer*>(buffTextLayer.get()),
                          static_cast<LLayer*>(buffIcon.get()), static_cast<LLayer*>(tagImages[0].get()),
                          static_cast<LLayer*>(tagImages[1].get()), static_cast<LLayer*>(tagTexts[0].get()),
                          static_cast<LLayer*>(tagTexts[1].get())})
        layer->setVisible(false);
}

void LSubMode_library::drawList()
{
    // Without this, a tag, buff or picture of the previous entry would stay on screen, since
    // drawing the new one only turns layers on.
    hideDetails();
    if (list.empty()) {
        ssLayers[kScroll]->stop();
        return;
    }
    if (isEnemyTab())
        drawEnemyRows();
    else
        drawItemRows();
    drawScrollMarks();
}

void LSubMode_library::drawScrollMarks()
{
    playScrollMarks(*ssLayers[kScroll], top, static_cast<int32_t>(list.size()), visibleRows, {82, 83, 81});
}

void LSubMode_library::placeCursorRow(int32_t row)
{
    ssLayers[kCursor]->setOffset(217.0f, 210.0f + kRowStep * float(row));
    ssLayers[kCursor]->setVisible(true);
}

void LSubMode_library::showThumbnail(const std::u16string& folder, const std::u16string& name)
{
    const std::u16string path = RStringUtil::format(u"%ls%ls.rtex", folder.c_str(), name.c_str());
    // A picture that does not exist leaves the thumbnail hidden, as hideDetails set it.
    if (!RResourceUtil::exists(u"", path))
        return;
    thumbnail->setTexture(RResourceUtil::loadTexture(u"", path));
    thumbnail->setVisible(true);
}

void LSubMode_library::namePage(const std::u16string& name)
{
    // The position is set on each call because drawRecipe moves this same line to x 840.
    detailA[0]->setPosition(868.0f, 408.0f);
    detailA[0]->setColorRGBA(kLabel, kLabel, kLabel, 1.0f);
    detailA[0]->setTextf(u"%ls：%ls", TextTable::getUiText(u"ITEM_LIST:INFO_ItemName").c_str(), name.c_str());
    detailA[0]->setVisible(true);
}

void LSubMode_library::showRow(int32_t k, const std::u16string& text, int32_t entry, int32_t flag)
{
    LTextLayer& name = *rowNames[size_t(k)];
    name.setText(text);
    name.setPosition(224.0f, 202.0f + kRowStep * float(k));
    // Entry 0 is a locked row and gets about half opacity.
    name.setColorRGBA(kRowGrey, kRowGrey, kBlue, entry == 0 ? kLockedAlpha : 1.0f);
    name.setVisible(true);
    ssLayers[kFirstMark + size_t(k)]->setVisible(SystemSaveData::isFlagNew(flag));
}

// Draws the names in the window and adds details for the cursor row alone. That happens only if
// the cursor lies from top up to top + visibleRows - 1, so callers recompute top first.
void LSubMode_library::drawItemRows()
{
    const LGameData* data = LGameData::instance();
    const int32_t count = static_cast<int32_t>(list.size());
    for (int32_t i = top; i < count && i < top + visibleRows; ++i) {
        const int32_t k = i - top;
        const int32_t entry = list[size_t(i)];
        showRow(k, TextTable::getItemName(entry), entry, kItemFlagBase + entry);
        if (i != cursor)
            continue;
        // A locked entry is 0 and therefore reads its values from table row 0.
        const TovItemInfo& item = *TovItemTable::row(entry);
        infoToggleAvailable = item.cookable == 1;
        edible = item.edible == 1;
        currentEntry = entry;
        // Only the entry under the cursor counts as seen; rows that were merely visible keep their
        // NEW marks.
        seenBits[size_t(kItemFlagBase + entry)] = true;
        bool recipePage = false;
        if (infoToggleAvailable) {
            setGuide(kGuideRecipe);
            tagImages[0]->setVisible(true);
            tagTexts[0]->setVisible(true);
            // A cookable item opens on its recipe until the X key flips showDescription. The flag
            // survives cursor moves, so the next cookable item opens on the same page.
            recipePage = !showDescription;
        } else {
            setGuide(kGuideBrowse);
        }
        if (edible) {
            // Centred again for each entry because the drink and food texts can differ in width.
            placeCentred(*tagTexts[1], edibleTagText(entry), 956.0f, 168.0f);
            tagImages[1]->setVisible(true);
            tagTexts[1]->setVisible(true);
        }
        placeCursorRow(k);
        if (item.buffKind != 0) {
            buffTextLayer->setText(buffText(item.buffKind, item.secondBuffKind));
            buffTextLayer->setVisible(true);
            // kBuffStopAll has a text but no icon. buffIcons is indexed by the kind itself, unlike
            // kBuffKeys, which uses kind - 1.
            if (item.buffKind != kBuffStopAll && data && item.buffKind < int32_t(data->buffIcons.size())) {
                buffIcon->setTexture(data->buffIcons[size_t(item.buffKind)]);
                buffIcon->setVisible(true);
            }
        }
        if (recipePage) {
            drawRecipe(detailA, detailB, item);
        } else {
            namePage(TextTable::getItemName(entry));
            // A locked entry shows just the name line here, without description or picture.
            if (entry != 0) {
                detailA[1]->setText(TextTable::getItemDesc(entry));
                detailA[1]->setVisible(true);
            }
        }
        if (entry != 0)
            showThumbnail(u"/spec_win/ui/item/small/", item.iconName);
    }
}

void LSubMode_library::drawEnemyRows()
{
    const int32_t count = static_cast<int32_t>(list.size());
    for (int32_t i = top; i < count && i < top + visibleRows; ++i) {
        const int32_t k = i - top;
        const int32_t entry = list[size_t(i)];
        showRow(k, TextTable::getEnemyName(entry), entry, kEnemyFlagBase + entry);
        if (i != cursor)
            continue;
        const TovLibraryEnemyInfo& enemy = *TovLibraryEnemyTable::row(entry);
        // Enemies have no recipe page, and clearing this makes browse ignore the X key.
        infoToggleAvailable = false;
        edible = false;
        currentEntry = entry;
        seenBits[size_t(kEnemyFlagBase + entry)] = true;
        placeCursorRow(k);
        namePage(TextTable::getEnemyName(entry));
        if (entry != 0) {
            detailA[1]->setText(TextTable::getUiText(RStringUtil::format(u"ENEMY_DESC:%ls", enemy.id.c_str())));
            detailA[1]->setVisible(true);
            showThumbnail(u"/spec_win/ui/library/", enemy.picture);
        }
    }
}

void LSubMode_library::showList()
{
    const int32_t count = static_cast<int32_t>(list.size());
    // The inner max keeps the upper bound at 0 for an empty list.
    cursor = RMathUtil::clampi(cursor, 0, std::max(count - 1, 0));
    // The cursor doubles as its own previous position, since a rebuilt list involves no move.
    top = LListUtil::calcScrollTop(cursor, top, visibleRows, count, cursor);
    drawList();
}

// Only stores the tab and requests step 99; the list is rebuilt when that step runs. A true result
// tells the caller to handle no more input.
bool LSubMode_library::changeTab(int32_t player)
{
    const int32_t next = pressedTab(player, tab, kTabs);
    if (next == tab)
        return false;
    tab = next;
    GameSound::playSe(kSeSelect, false);
    step = 99;
    return true;
}

bool LSubMode_library::leaveRequested(int32_t player)
{
    if (!RInputUtil::isTriggered(player, kLeave))
        return false;
    GameSound::playSe(kSeCancel, false);
    step = 900;
    return true;
}

// Needs a list with at least one row, because movedCursor takes a remainder by count. runStep
// ensures this by sending empty tabs to step 110.
void LSubMode_library::browse(int32_t player)
{
    const int32_t count = static_cast<int32_t>(list.size());
    const int32_t previous = cursor;
    cursor = movedCursor(player, cursor, count, visibleRows);
    // A tab change wins over a cursor move made in the same update: the moved cursor is never
    // drawn, and buildList resets it to 0.
    if (changeTab(player))
        return;
    cursor = RMathUtil::clampi(cursor, 0, count - 1);
    top = LListUtil::calcScrollTop(cursor, top, visibleRows, count, previous);
    if (cursor != previous) {
        GameSound::playSe(kSeSelect, false);
        // The X key is considered only when the cursor stayed where it was, so one update redraws
        // the list at most once.
        drawList();
    } else if (infoToggleAvailable && RInputUtil::isTriggered(player, RInputButton::kX)) {
        GameSound::playSe(kSeSelect, false);
        showDescription = !showDescription;
        drawList();
    }
    leaveRequested(player);
}

void LSubMode_library::beginLeaving()
{
    setGuide(kGuideHidden);
    closePanels(*ssLayers[kTabPanel], *ssLayers[kPanel], *ssLayers[kTitle], {85, 87}, *ssLayers[kCursor],
                *ssLayers[kScroll]);
    hideDetails();
    for (const rs_ptr<LTextLayer>& text : tabTexts)
        text->setVisible(false);
    nameHeader->setVisible(false);
    rateText->setVisible(false);
    // Gives the closing animations 14 updates before step 901 runs.
    waitCounter = 14;
}

void LSubMode_library::runStep(int32_t player)
{
    switch (step) {
    case 0:
        introCounter = 0;
        openPanels(*ssLayers[kTabPanel], *ssLayers[kPanel], *ssLayers[kTitle], titleTexture, {84, 86}, 5);
        step = 1;
        break;
    case 1: {
        // Counts updates of the opening. Labels appear at 15, 20, 25, 30 and 35, the list at 20,
        // and no keys are read before the step changes at 35.
        ++introCounter;
        revealTabLabels(tabTexts, introCounter);
        if (introCounter == 20) {
            buildList();
            showList();
            nameHeader->setVisible(true);
            rateText->setVisible(true);
        }
        if (introCounter < 35)
            break;
        int32_t next = 100;
        if (list.empty()) {
            ssLayers[kCursor]->setOffset(0.0f, 800.0f);
            next = 110;
        }
        if (SystemSaveData::isFlagNew(kFirstVisitFlag)) {
            // Cleared before step 300 opens the save flow, and it keeps the event from starting
            // again on a later visit.
            SystemSaveData::clearFlagNew(kFirstVisitFlag);
            // Holds 100 or 110 until step 301 continues there.
            resumeStep = next;
            step = 300;
        } else {
            setGuide(kGuideBrowse);
            step = next;
        }
        break;
    }
    case 99:
        buildList();
        showList();
        if (list.empty()) {
            // drawList does not move the cursor layer for an empty list, so it would stay at its
            // place from the previous tab.
            ssLayers[kCursor]->setOffset(0.0f, 800.0f);
            step = 110;
        } else {
            step = 100;
        }
        break;
    case 100:
        browse(player);
        break;
    // With no rows, only the tab and leave keys are read.
    case 110:
        if (!changeTab(player))
            leaveRequested(player);
        break;
    case 300:
        startFirstVisitEvent(u"sub/firstaction_library.txt");
        step = 301;
        break;
    case 301:
        setGuide(kGuideBrowse);
        step = resumeStep;
        break;
    case 900:
        beginLeaving();
        step = 901;
        break;
    case 901:
        // NEW marks stay visible during the visit because the flags are cleared only here.
        clearSeenNewFlags(seenBits);
        step = 1000;
        break;
    default:
        break;
    }
}

// Returns 1 when the screen is finished and 0 while it continues. exitRequested ends it at once,
// without the closing steps.
int32_t LSubMode_library::update()
{
    if (exitRequested)
        return 1;
    // The wait holds back all steps. After step 900, 14 updates only count down, the 15th runs
    // step 901 and the 16th returns 1.
    if (waitCounter > 0) {
        --waitCounter;
        return 0;
    }
    if (step == 1000)
        return 1;
    runStep(RInputUtil::getActivePlayer());
    return 0;
}
