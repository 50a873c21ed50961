/*
 * Runs a page that assigns buttons to play functions, driven by step in update. saved holds the
 * key configuration as read from the system save data, while working is the copy the rows show and
 * assign changes. handleInput moves the cursor, edits working or raises a request flag, and update
 * turns those flags into steps. Leaving writes working to the save data through storeKeyConfig.
 */
#include "game/screens/LSubMode_opx3_buttonSetting.h"

#include <algorithm>
#include <mutex>

#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/screens/LSubMode_saveData_confData.h"

namespace {

constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeSelect = 135;
constexpr int32_t kTextPriority = 18;
constexpr int32_t kHighlightPriority = 19;
constexpr int32_t kBackgroundPriority = 20;
constexpr uint16_t kFont = 2;
constexpr float kTextScale = 0.5555f;
constexpr float kFirstRowY = 60.0f;
constexpr float kRowHeight = 25.0f;
constexpr float kNameX = 140.0f;
constexpr float kValueCentreX = 580.0f;
constexpr float kHighlightX = 110.0f;
constexpr float kCursorGrey = 32.0f / 255.0f;
constexpr float kHighlightGrey = 224.0f / 255.0f;
constexpr const char16_t* kBackgroundPath = u"/spec_win/ui/button_bg.rtex";
// Indexed by row and not by key word. The first four rows get a button; the rest start with 0,
// shown as "--".
constexpr std::array<int32_t, LSubMode_opx3_buttonSetting::kAssignableRows> kDefaultsByRow{16, 32, 8, 2, 0, 0,
                                                                                               0, 0,  0, 0, 0, 0};

}

// One entry per row in display order. Rows marked 1 take a button; the last two are marked 0 and
// act as commands.
const std::array<ButtonSettingTableEntry, LSubMode_opx3_buttonSetting::kRows> LSubMode_opx3_buttonSetting::kTable{{
    {0, 4, 1, u"BUTTON_SETTING::CKEY_JUMP"},
    {1, 5, 1, u"BUTTON_SETTING::CKEY_SPECIAL"},
    {2, 6, 1, u"BUTTON_SETTING::CKEY_LURE"},
    {3, 7, 1, u"BUTTON_SETTING::CKEY_GOALCAMP"},
    {4, 8, 1, u"BUTTON_SETTING::ITEM_LURE_UL"},
    {5, 9, 1, u"BUTTON_SETTING::ITEM_LURE_UR"},
    {6, 10, 1, u"BUTTON_SETTING::ITEM_LURE_DL"},
    {7, 11, 1, u"BUTTON_SETTING::ITEM_LURE_DR"},
    {8, 18, 1, u"BUTTON_SETTING::CKEY_MAP_UP"},
    {9, 19, 1, u"BUTTON_SETTING::CKEY_MAP_DOWN"},
    {10, 20, 1, u"BUTTON_SETTING::CKEY_MAP_LEFT"},
    {11, 21, 1, u"BUTTON_SETTING::CKEY_MAP_RIGHT"},
    {12, -1, 0, u"BUTTON_SETTING::CKEY_RESET"},
    {13, -1, 0, u"BUTTON_SETTING::CKEY_BACK"},
}};

// The first entry stands for no button and is the fallback of labelOf. assign takes the first
// pressed entry in this order.
const std::array<ButtonLabelEntry, 9> LSubMode_opx3_buttonSetting::kLabels{{
    {0, u"--"},
    {2, u"\u3284\u3288"},
    {4, u"\u3285\u3288"},
    {8, u"\u3280\u3288"},
    {16, u"\u3281\u3288"},
    {32, u"\u3289\u3282"},
    {64, u"\u3289\u3283"},
    {128, u"\u3289\u3286"},
    {256, u"\u3289\u3287"},
}};

// Rows are not in the order of the stored words: row 1 uses word 7 and row 2 word 1. Loading and
// storing must both go through this table, or functions would swap buttons.
const std::array<int32_t, LSubMode_opx3_buttonSetting::kAssignableRows> LSubMode_opx3_buttonSetting::kKeyWordOfRow{
    0, 7, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11};

LSubMode_opx3_buttonSetting::~LSubMode_opx3_buttonSetting() = default;

std::u16string_view LSubMode_opx3_buttonSetting::labelOf(int32_t mask)
{
    for (const ButtonLabelEntry& entry : kLabels) {
        if (static_cast<int32_t>(entry.mask) == mask)
            return entry.label;
    }
    return kLabels[0].label;
}

void LSubMode_opx3_buttonSetting::enter()
{
    // saved is filled and the working copy reset before the layers are built, since buildLayers
    // ends by drawing the rows from working.
    loadKeyConfig();
    resetWorkingCopy();
    buildLayers();
    step = 0;
}

void LSubMode_opx3_buttonSetting::loadKeyConfig()
{
    std::lock_guard guard(SystemSaveData::lock());
    for (int32_t row = 0; row < kAssignableRows; ++row)
        saved[size_t(row)] = SystemSaveData::getKeyConfig(kKeyWordOfRow[size_t(row)]);
}

// Writes every assignable row, changed or not, and then reads the words back into saved.
bool LSubMode_opx3_buttonSetting::storeKeyConfig()
{
    {
        // The inner block frees the lock before the save screen opens and before loadKeyConfig
        // takes the same lock.
        std::lock_guard guard(SystemSaveData::lock());
        for (int32_t row = 0; row < kAssignableRows; ++row)
            SystemSaveData::setKeyConfig(kKeyWordOfRow[size_t(row)], working[size_t(row)]);
    }
    LSubMode_saveData_confData::open();
    loadKeyConfig();
    return true;
}

bool LSubMode_opx3_buttonSetting::buildLayers()
{
    cursor = 0;
    rowCount = kRows;
    top = 0;
    visibleRows = kRows;
    // Cleared so that another call does not append new rows behind the old ones.
    nameLayers.clear();
    valueLayers.clear();
    for (int32_t row = 0; row < kRows; ++row) {
        rs_ptr<LTextLayer> name = new LTextLayer(0, kTextPriority, kFont, 0, 0);
        rs_ptr<LTextLayer> value = new LTextLayer(0, kTextPriority, kFont, 1, 0);
        name->setScale(kTextScale, kTextScale);
        value->setScale(kTextScale, kTextScale);
        nameLayers.push_back(name);
        valueLayers.push_back(value);
    }
    leaveRequested = false;
    resetRequested = false;

    background = new LImageLayer(0, kBackgroundPriority,
                                 RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, kBackgroundPath));
    background->ignorePivot();
    background->setPosition(640.0f, 340.0f);
    background->setSubColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    background->setVisible(true);

    rs_ptr<LAnimeData> frames;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(frames, 0);
    highlight = new LFrameLayer(0, kHighlightPriority, frames);
    highlight->setBarParts(0, 21, 22, 23);
    // The bar is 25 high, the same as kRowHeight, so it covers one row.
    highlight->width = 896.0f;
    highlight->height = 25.0f;
    highlight->setSubColorRGBA(kHighlightGrey, kHighlightGrey, kHighlightGrey, 1.0f);
    highlight->setVisible(false);
    // Needs the text layers and the highlight to exist, as it writes to both.
    updateRows();
    return true;
}

void LSubMode_opx3_buttonSetting::moveCursor(int32_t player)
{
    // A cursor of -1 means that no row is selected; either direction then goes to row 0.
    const int32_t last = rowCount - 1;
    if (RInputUtil::isHeld(player, RInputButton::kUp) && RInputUtil::isRepeatedFast(player, RInputButton::kUp)) {
        // Only a new press wraps, so a held key stops at the first row.
        if (cursor == 0) {
            if (RInputUtil::isTriggered(player, RInputButton::kUp))
                cursor = last;
        } else {
            cursor = cursor == -1 ? 0 : cursor - 1;
        }
    }
    if (RInputUtil::isHeld(player, RInputButton::kDown) && RInputUtil::isRepeatedFast(player, RInputButton::kDown)) {
        // Mirrors the upward case: at the last row a held key stops, and a new press goes to row
        // 0.
        if (cursor == last) {
            if (RInputUtil::isTriggered(player, RInputButton::kDown))
                cursor = 0;
        } else {
            cursor = cursor == -1 ? 0 : cursor + 1;
        }
    }
}

// Gives the pressed button to the cursor row, or clears the row if longHold is set. The caller
// must make sure that cursor is an assignable row, since it indexes working unchecked.
void LSubMode_opx3_buttonSetting::assign(int32_t player, bool longHold)
{
    const ButtonLabelEntry* pressed = nullptr;
    for (const ButtonLabelEntry& entry : kLabels) {
        if (entry.mask != 0 && RInputUtil::isTriggered(player, entry.mask)) {
            pressed = &entry;
            break;
        }
    }
    if (!pressed)
        return;
    int32_t& own = working[size_t(cursor)];
    if (longHold) {
        // A row that is already empty stays silent.
        if (own != 0) {
            own = 0;
            GameSound::playSe(kSeCancel, false);
        }
        return;
    }
    const int32_t mask = static_cast<int32_t>(pressed->mask);
    // The button leaves the row that had it, which takes this row's old one.
    auto holder = std::ranges::find(working, mask);
    // Example: row 0 has 16 and row 2 has 8. Pressing 8 on row 0 gives row 2 the 16 and row 0 the
    // 8. If the holder is the cursor row itself, nothing changes. If no row has the button, the
    // old one is dropped.
    if (holder != working.end())
        *holder = own;
    own = mask;
    GameSound::playSe(kSeEnter, false);
}

void LSubMode_opx3_buttonSetting::handleInput(int32_t player)
{
    moveCursor(player);
    // Counts the updates in a row with Right held and falls back to 0 on release.
    holdCounter = RInputUtil::isHeld(player, RInputButton::kRight) ? holdCounter + 1 : 0;
    // Equality makes this true for one update of a hold, not for all later ones.
    const bool longHold = holdCounter == kLongHoldSteps;
    // Guards the table lookup below against a cursor of -1.
    if (cursor < 0 || cursor >= rowCount)
        return;
    if (cursor == kResetRow && RInputUtil::isTriggered(player, RInputButton::kStart))
        GameSound::playSe(kSeSelect, false);
    // Cancel leaves from the command rows only. On an assignable row the press goes on to assign,
    // so that it can be given to a function.
    if (kTable[size_t(cursor)].assignable != 1 && RInputUtil::isTriggered(player, RInputButton::kCancel)) {
        GameSound::playSe(kSeCancel, false);
        leaveRequested = true;
        return;
    }
    // Accept is a command on the last two rows; elsewhere it falls through to assign like other
    // buttons.
    if (RInputUtil::isTriggered(player, RInputButton::kAccept)) {
        if (cursor == kReturnRow) {
            GameSound::playSe(kSeEnter, false);
            leaveRequested = true;
            return;
        }
        if (cursor == kResetRow) {
            GameSound::playSe(kSeEnter, false);
            resetRequested = true;
            return;
        }
    }
    if (cursor < kAssignableRows)
        assign(player, longHold);
}

// Rewrites the text, colour and position of every visible row from working and cursor. It runs in
// each update of step 100, so input code has no need to redraw anything.
void LSubMode_opx3_buttonSetting::updateRows()
{
    // Capped at kRows so that top plus the visible count cannot run past the layers.
    const int32_t end = std::min(top + visibleRows, kRows);
    for (int32_t row = top; row < end; ++row) {
        LTextLayer& name = *nameLayers[size_t(row)];
        LTextLayer& value = *valueLayers[size_t(row)];
        // Positions count from top: the first visible row is at 60, the next at 85.
        const float y = kFirstRowY + kRowHeight * static_cast<float>(row - top);
        name.clearText();
        value.clearText();
        name.setPosition(kNameX, y);
        float grey = 1.0f;
        if (row == cursor) {
            // The selected row gets dark text over the light bar; the others are white.
            grey = kCursorGrey;
            highlight->setTopLeft(kHighlightX, y);
            highlight->setVisible(true);
        }
        name.setText(TextTable::getUiText(kTable[size_t(row)].textKey));
        if (row < kAssignableRows)
            value.setText(labelOf(working[size_t(row)]));
        name.setSubColorRGBA(grey, grey, grey, 1.0f);
        value.setSubColorRGBA(grey, grey, grey, 1.0f);
        // The width is valid only after rebuild, and centring on x 580 depends on it.
        value.rebuild();
        value.setPosition(kValueCentreX - value.textWidth / 2.0f, y);
    }
}

int32_t LSubMode_opx3_buttonSetting::update()
{
    if (exitRequested)
        return 1;
    // Each case runs in its own update, so a new step takes effect on the next call.
    switch (step) {
    case 0:
        if (LGameData* data = LGameData::instance())
            data->guideBar().set(LGameGuideBar::kTextOnly);
        step = 1;
        break;
    case 1:
        step = 100;
        break;
    case 100:
        handleInput(RInputUtil::getActivePlayer());
        updateRows();
        // Tested after the rows are drawn, so the last change is on screen before the step moves
        // on.
        if (leaveRequested) {
            storeKeyConfig();
            step = 1000;
        } else if (resetRequested) {
            step = 300;
        }
        break;
    case 300:
        confirmed = true;
        // Must be cleared here, or step 100 would come straight back to this step.
        resetRequested = false;
        step = 301;
        break;
    case 301:
        if (confirmed) {
            // The defaults replace saved before resetWorkingCopy is called; the other order would
            // reset from the old keys.
            saved = kDefaultsByRow;
            LSubMode_saveData_confData::open();
            resetWorkingCopy();
        }
        step = 100;
        break;
    case 1000:
        // Only the highlight is hidden here; the return value 1 reports that the page is done.
        highlight->setVisible(false);
        return 1;
    default:
        break;
    }
    return 0;
}
