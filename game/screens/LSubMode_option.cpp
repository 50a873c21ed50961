/*
 * Runs an options page as a state machine: update dispatches on step, and the other methods move
 * the page on by setting step for the next call. The values array is the working copy between the
 * system save data and the text layers: readValues fills it, the input methods change it and
 * saveOnLeaving compares it with the stored data. One cursor layer serves the whole list, so
 * drawRow both writes a row's value and moves or parks that layer. Volume changes reach GameSound
 * at once, while the rows' key words and option bytes wait for step 901.
 */
#include "game/screens/LSubMode_option.h"

#include <algorithm>
#include <mutex>
#include <span>

#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputSnapshot.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "layout/LScreenText.h"
#include "game/screens/LSubMode_dialog.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "game/screens/LSubMode_tat_event.h"
#include "layout/LLayer.h"
#include "script/TatManager.h"

namespace {

constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeCancel = 2;
constexpr int32_t kSeSelect = 135;
constexpr int32_t kGuideHidden = 1;
constexpr int32_t kGuideDefault = 6;
constexpr int32_t kGuideSound = 13;
constexpr int32_t kGuideButton = 14;
constexpr int32_t kGuideButtonChange = 15;
constexpr int32_t kMaxLevel = 10;
constexpr int32_t kMaxUpForGoal = 2;
constexpr int32_t kTopMenuMode = 3;
constexpr uint16_t kFont = 2;
constexpr int16_t kOncePlay = 1;
constexpr int16_t kLoopPlay = 2;
constexpr float kTextScale = 0.76f;
constexpr float kDark = 16.0f / 255.0f;
constexpr float kHeaderGrey = 32.0f / 255.0f;
constexpr float kLight = 240.0f / 255.0f;
constexpr float kLabelX = 210.0f;
constexpr float kValueX = 710.0f;
constexpr float kValueCentreX = 610.0f;
constexpr float kChoiceX = 590.0f;
constexpr float kPromptRight = 1248.0f;
constexpr float kOffPage = 800.0f;
// Rows stand 35 apart inside a group and 51 apart between groups, as from 208 to 259 and from 504
// to 555.
constexpr std::array<float, LSubMode_option::kRows> kRowY{138, 173, 208, 259, 294, 329, 364,
                                                          399, 434, 469, 504, 555, 590};
// The sound kinds of the volume rows.
constexpr std::array<int32_t, 3> kVolumeKinds{GameSound::kBgm, GameSound::kSe, GameSound::kMovie};
// The key-configuration words of the button rows.
constexpr std::array<int32_t, 7> kKeyWords{0, 1, 3, 4, 5, 6, 7};
// Same order as kKeyWords, so the first entry goes to row 3 and the last to row 9. A 0 means no
// button.
constexpr std::array<int32_t, 7> kDefaultButtons{16, 8, 0, 0, 0, 0, 32};
// The word that kKeyWords leaves out. No row shows it, and restoreDefaults is the one place here
// that writes it.
constexpr int32_t kGoalCampWord = 2;
constexpr int32_t kDefaultGoalCamp = 2;
// Indexed by row, so the order must match kRowY and the row constants of the class: 0 to 2
// volumes, 3 to 9 buttons, 10 the defaults, 11 and 12 the play options.
constexpr std::array<const char16_t*, LSubMode_option::kRows> kLabelKeys{
    u"SOUND_SETTINGS:ITEM_Volume_Bgm",  u"SOUND_SETTINGS:ITEM_Volume_Se",  u"SOUND_SETTINGS:ITEM_Volume_Movie",
    u"BUTTON_SETTING::ITEM_JUMP",       u"BUTTON_SETTING::ITEM_LURE",      u"BUTTON_SETTING::ITEM_LURE_UL",
    u"BUTTON_SETTING::ITEM_LURE_UR",    u"BUTTON_SETTING::ITEM_LURE_DL",   u"BUTTON_SETTING::ITEM_LURE_DR",
    u"BUTTON_SETTING::ITEM_SPECIAL",    u"BUTTON_SETTING::ITEM_DEFAULT",   u"OPTIONS:ITEM_QuestInfo",
    u"OPTIONS:ITEM_UpkeyToGoal"};
// The stored option byte is the index here and in kUpForGoalKeys, so a new order would change what
// an already saved value shows.
constexpr std::array<const char16_t*, 2> kOnOffKeys{u"COMMON_PARAM:Off", u"COMMON_PARAM:On"};
constexpr std::array<const char16_t*, 3> kUpForGoalKeys{u"COMMON_PARAM:Off", u"OPTIONS:SETTING_UpkeyToGoalOnly",
                                                        u"OPTIONS:SETTING_UpkeyToGoalAndMore"};
constexpr std::array<const char16_t*, 3> kHeaderKeys{u"OPTIONS:ITEM_VolumeGuide", u"OPTIONS:ITEM_ButtonGuide",
                                                     u"OPTIONS:ITEM_EtcGuide"};
// Each header sits 18 above the first row of its group, as 120 does above 138.
constexpr std::array<float, 3> kHeaderY{120, 241, 537};

bool isVolumeRow(int32_t row)
{
    // Volume rows start at 0, so a row number is also the index into kVolumeKinds.
    return row >= 0 && row < static_cast<int32_t>(kVolumeKinds.size());
}

bool isButtonRow(int32_t row)
{
    return row >= LSubMode_option::kFirstButtonRow && row <= LSubMode_option::kLastButtonRow;
}

float levelVolume(int32_t level)
{
    // Level 7 gives 0.7. readValues goes the other way by multiplying by 10.
    return static_cast<float>(level) / 10.0f;
}

rs_ptr<LTextLayer> makeText(int32_t priority, float grey, float scale)
{
    rs_ptr<LTextLayer> text = new LTextLayer(0, priority, kFont, 0, -4);
    text->setSubColorRGBA(grey, grey, grey, 1.0f);
    text->setScale(scale, scale);
    text->setVisible(false);
    return text;
}

}

// Entry 0 is the fallback of labelOf and is skipped when waitForButton looks for a press. The
// order matters there too: if two buttons go down in the same update, the earlier entry wins.
const std::array<ButtonLabelEntry, 10> LSubMode_option::kLabels{{
    {0, u"--"},
    {2, u"Ⓐ"},
    {4, u"Ⓑ"},
    {8, u"Ⓧ"},
    {32, u"Ⓛ"},
    {64, u"Ⓡ"},
    {128, u"⑺"},
    {256, u"⑻"},
    {512, u"⑼"},
    {1024, u"⑽"},
}};

LSubMode_option::LSubMode_option()
{
    // Paired with popViewMask in the destructor, so the mask lasts exactly as long as the object.
    pushViewMask(kViewMask);
}

LSubMode_option::~LSubMode_option()
{
    popViewMask();
}

std::u16string_view LSubMode_option::labelOf(int32_t mask)
{
    for (const ButtonLabelEntry& entry : kLabels) {
        if (static_cast<int32_t>(entry.mask) == mask)
            return entry.label;
    }
    return kLabels[0].label;
}

void LSubMode_option::enter()
{
    step = 0;
    cursor = 0;
    waitCounter = 0;
    rowCount = kRows;
    // The values must be read before the layers are built, because buildLayers draws every row
    // from them.
    readValues();
    buildLayers();
}

void LSubMode_option::readValues()
{
    // Held for the whole read, so that a writer using the same lock cannot change the data between
    // two values.
    std::lock_guard guard(SystemSaveData::lock());
    // The cast cuts off the fraction, so a stored volume of 0.75 becomes level 7.
    for (size_t i = 0; i < kVolumeKinds.size(); ++i)
        values[i] = static_cast<int32_t>(SystemSaveData::getVolume(kVolumeKinds[i]) * 10.0f);
    // Button rows follow kKeyWords by position: index 2 is word 3 and lands in row 5.
    for (size_t i = 0; i < kKeyWords.size(); ++i)
        values[size_t(kFirstButtonRow) + i] = SystemSaveData::getKeyConfig(kKeyWords[i]);
    values[kQuestInfoRow] = SystemSaveData::getOptionByte(0);
    values[kUpForGoalRow] = SystemSaveData::getOptionByte(1);
}

void LSubMode_option::buildLayers()
{
    rs_ptr<LAnimeData> cells;
    rs_ptr<LAnimeData> frames;
    // Without a GameApp both pointers stay null and are handed to the layers like that.
    if (GameApp* app = GameApp::instance()) {
        app->getAnimeData(cells, 6);
        app->getAnimeData(frames, 1);
    }
    // The loop goes over the addresses of the members, which lets it create them in place and pick
    // out the cursor layer for its own priority.
    for (rs_ptr<LSsLayer>* layer : {&windowLayer, &titleLayer, &cursorLayer}) {
        *layer = new LSsLayer(0, layer == &cursorLayer ? 305 : 307, cells, 0);
        (*layer)->setVisible(false);
        (*layer)->setOffset(640.0f, 360.0f);
    }
    // The cursor animation loops from the start but is parked 800 down until drawRow selects a
    // row.
    if (!cursorLayer->isEmpty()) {
        cursorLayer->playRange(0, kLoopPlay);
        cursorLayer->setOffset(0.0f, kOffPage);
    }
    for (int32_t row = 0; row < kRows; ++row) {
        Row& r = rows[size_t(row)];
        r.label = makeText(300, kDark, kTextScale);
        r.label->setText(TextTable::getUiText(kLabelKeys[size_t(row)]));
        r.label->setPosition(kLabelX, kRowY[size_t(row)]);
        r.value = makeText(300, kDark, kTextScale);
        r.value->setPosition(kValueX, kRowY[size_t(row)]);
        // Needs cursorLayer to exist already, since drawing an unselected row parks it.
        drawRow(row, false);
    }
    for (size_t i = 0; i < headers.size(); ++i) {
        headers[i] = makeText(306, kHeaderGrey, 0.4f);
        headers[i]->setTextf(u"━━━ %ls　━━━", TextTable::getUiText(kHeaderKeys[i]).c_str());
        headers[i]->setPosition(160.0f, kHeaderY[i]);
    }
    promptText = makeText(300, kLight, kTextScale);
    promptText->setText(TextTable::getUiText(u"OPTIONS:GUIDE_KeyAssign"));
    // The size of the prompt is known only after rebuild; the line below and showKeyPrompt both
    // use it.
    promptText->rebuild();
    promptText->setPosition(kPromptRight - promptText->textWidth, 320.0f - promptText->textHeight / 2.0f);
    promptFrame = new LFrameLayer(0, 301, frames);
    promptFrame->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    promptFrame->setPositionZ(-6.0f);
    promptFrame->setSubColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    // Called once to size and place the frame around the text. It also shows both layers, so they
    // are hidden again right after.
    showKeyPrompt(0);
    promptText->setVisible(false);
    promptFrame->setVisible(false);
    titleTexture = RResourceUtil::loadTexture(u"", u"/spec_win/ssdata/sys_ui/title_system.rtex");
}

// Writes one row's value from the values array. The selected flag acts on the shared cursor layer:
// true moves it to this row, false parks it, whichever row it was on. A call with false for
// another row would therefore take the cursor away from the current one.
void LSubMode_option::drawRow(int32_t row, bool selected)
{
    if (row < 0 || row >= kRows)
        return;
    LTextLayer& value = *rows[size_t(row)].value;
    const float y = kRowY[size_t(row)];
    float grey = kDark;
    bool centred = true;
    if (isVolumeRow(row)) {
        value.setTextf(u"%d", values[size_t(row)]);
    } else if (isButtonRow(row)) {
        value.setText(labelOf(values[size_t(row)]));
        grey = 1.0f;
    } else if (row == kDefaultRow) {
        value.clearText();
    } else {
        const int32_t v = values[size_t(row)];
        // The two key arrays differ in length and so in type. The explicit span gives both
        // branches of the choice one type.
        const std::span<const char16_t* const> keys =
            row == kQuestInfoRow ? std::span<const char16_t* const>(kOnOffKeys) : kUpForGoalKeys;
        // A stored value outside the key list gives an empty text instead of reading past the
        // array.
        value.setText(v >= 0 && size_t(v) < keys.size() ? TextTable::getUiText(keys[size_t(v)]) : std::u16string());
        centred = false;
    }
    value.setSubColorRGBA(grey, grey, grey, 1.0f);
    if (centred)
        screentext::placeCentred(value, kValueCentreX, y + 2.0f);
    else
        value.setPosition(kChoiceX, y + 2.0f);
    if (selected) {
        cursorLayer->setOffset(0.0f, 0.0f);
        cursorLayer->setPosition(221.0f, y + 8.0f);
        cursorLayer->setScale(0.8f, 0.8f);
    } else {
        cursorLayer->setOffset(0.0f, kOffPage);
    }
}

// Places the prompt beside a row, using the text size from the last rebuild. For row 3 the centre
// is 259 + 16 = 275. A text 200 wide runs from x 1048 to 1248, and its frame is 296 wide, which
// leaves 48 on each side. Rows outside the list are clamped to the nearest one.
void LSubMode_option::showKeyPrompt(int32_t row)
{
    const float w = promptText->textWidth;
    const float h = promptText->textHeight;
    const float yc = kRowY[size_t(std::clamp(row, 0, kRows - 1))] + 16.0f;
    promptText->setPosition(kPromptRight - w, yc - h / 2.0f);
    promptText->setVisible(true);
    promptFrame->width = w + 96.0f;
    promptFrame->height = h + 112.0f;
    promptFrame->setPosition(kPromptRight - w / 2.0f, yc, -6.0f);
    promptFrame->setVisible(true);
}

void LSubMode_option::moveCursor(int32_t delta)
{
    // The remainder of a negative number is negative in C++, hence the added rowCount. Up from row
    // 0 gives -1, then 12, the last row.
    cursor = ((cursor + delta) % rowCount + rowCount) % rowCount;
}

void LSubMode_option::setGuide(int32_t id)
{
    if (LGameData* data = LGameData::instance())
        data->guideBar().set(id);
}

// Handles one update of the list. A cursor move comes first, so a left or right press in the same
// update already changes the new row. Up wins if both directions are pressed.
void LSubMode_option::handleInput(int32_t player)
{
    const int32_t previous = cursor;
    if (RInputUtil::isTriggered(player, RInputButton::kUp))
        moveCursor(-1);
    else if (RInputUtil::isTriggered(player, RInputButton::kDown))
        moveCursor(1);
    // Bound after the move, so it refers to the row the cursor is on now. before holds that row's
    // value for the change test below.
    int32_t& value = values[size_t(cursor)];
    const int32_t before = value;
    int32_t guide = kGuideSound;
    if (isVolumeRow(cursor)) {
        // Repeats count here, so a held key runs through the levels. It stops at 0 and 10, and at
        // the ends value equals before, so nothing is applied or played.
        if (RInputUtil::isRepeated(player, RInputButton::kLeft))
            value = std::max(value - 1, 0);
        else if (RInputUtil::isRepeated(player, RInputButton::kRight))
            value = std::min(value + 1, kMaxLevel);
        if (value != before) {
            const int32_t kind = kVolumeKinds[size_t(cursor)];
            GameSound::setVolume(kind, levelVolume(value));
            // The movie volume is only set; the other kinds are also applied to what is playing.
            if (kind != GameSound::kMovie)
                GameSound::applyVolume(kind);
        }
    } else if (isButtonRow(cursor)) {
        guide = kGuideButton;
        if (RInputUtil::isTriggered(player, RInputButton::kAccept)) {
            GameSound::playSe(kSeEnter, false);
            step = 200;
        }
    } else if (cursor == kDefaultRow) {
        guide = kGuideDefault;
        if (RInputUtil::isTriggered(player, RInputButton::kAccept)) {
            GameSound::playSe(kSeEnter, false);
            step = 300;
        }
    } else if (cursor == kQuestInfoRow) {
        // A press of either direction toggles. Any stored value other than 0 turns to 0 first.
        if (RInputUtil::isTriggered(player, RInputButton::kLeft | RInputButton::kRight))
            value = value == 0 ? 1 : 0;
    } else {
        // Stops at 0 and 2 without wrapping, one step per press.
        if (RInputUtil::isTriggered(player, RInputButton::kLeft))
            value = std::max(value - 1, 0);
        else if (RInputUtil::isTriggered(player, RInputButton::kRight))
            value = std::min(value + 1, kMaxUpForGoal);
    }
    // Only the new row is drawn. The old one keeps its value text, and the shared cursor layer
    // leaves it by moving.
    if (cursor != previous || value != before) {
        GameSound::playSe(kSeSelect, false);
        drawRow(cursor, true);
        setGuide(guide);
    }
    // Tested last, so cancel overrides a step of 200 or 300 set above in the same update.
    if (RInputUtil::isTriggered(player, RInputButton::kCancel)) {
        GameSound::playSe(kSeCancel, false);
        step = 900;
    }
}

// Waits for a button for the cursor row. Start gives up without a change, and a press without an
// entry in kLabels keeps the prompt open. Every accepted press ends in step 202, which hides the
// prompt and redraws the cursor row.
void LSubMode_option::waitForButton(int32_t player)
{
    if (RInputUtil::isTriggered(player, RInputButton::kStart)) {
        GameSound::playSe(kSeCancel, false);
        step = 202;
        return;
    }
    const auto pressed = std::ranges::find_if(kLabels, [player](const ButtonLabelEntry& entry) {
        return entry.mask != 0 && RInputUtil::isTriggered(player, entry.mask);
    });
    if (pressed == kLabels.end())
        return;
    const int32_t mask = static_cast<int32_t>(pressed->mask);
    int32_t& own = values[size_t(cursor)];
    // Pressing the button the row already has takes it away and leaves the row at 0.
    if (mask == own) {
        own = 0;
        GameSound::playSe(kSeCancel, false);
    } else {
        // The row that had the button takes this row's old one.
        for (int32_t row = kFirstButtonRow; row <= kLastButtonRow; ++row) {
            // Example: row 3 has 4 and row 4 has 8. Pressing 8 on row 3 gives row 4 the 4 and row
            // 3 the 8, so a button stays on one row. The cursor row cannot match here because its
            // own mask differs.
            if (values[size_t(row)] == mask) {
                values[size_t(row)] = own;
                rows[size_t(row)].value->setText(labelOf(own));
                break;
            }
        }
        own = mask;
        GameSound::playSe(kSeEnter, false);
    }
    step = 202;
}

void LSubMode_option::restoreDefaults()
{
    // Changes the button rows in the working copy only; the save data gets them in saveOnLeaving.
    std::copy(kDefaultButtons.begin(), kDefaultButtons.end(), values.begin() + kFirstButtonRow);
    {
        // This word has no place in values, so it is written at once. The inner block frees the
        // lock before the texts are updated.
        std::lock_guard guard(SystemSaveData::lock());
        SystemSaveData::setKeyConfig(kGoalCampWord, kDefaultGoalCamp);
    }
    // The texts are set directly because drawRow would also move or park the cursor layer.
    for (int32_t row = kFirstButtonRow; row <= kLastButtonRow; ++row)
        rows[size_t(row)].value->setText(labelOf(values[size_t(row)]));
}

// Compares the working copy with the stored data and writes all of it if one value differs. With
// no difference it returns before any write and before the save screen opens.
void LSubMode_option::saveOnLeaving()
{
    std::lock_guard guard(SystemSaveData::lock());
    bool changed = false;
    // The stored volume is compared with the same level / 10 that setVolume gets below, so an
    // untouched level written earlier from here counts as equal.
    for (size_t i = 0; i < kVolumeKinds.size(); ++i)
        changed |= SystemSaveData::getVolume(kVolumeKinds[i]) != levelVolume(values[i]);
    for (size_t i = 0; i < kKeyWords.size(); ++i)
        changed |= SystemSaveData::getKeyConfig(kKeyWords[i]) != values[size_t(kFirstButtonRow) + i];
    changed |= SystemSaveData::getOptionByte(0) != values[kQuestInfoRow];
    changed |= SystemSaveData::getOptionByte(1) != values[kUpForGoalRow];
    if (!changed)
        return;
    for (size_t i = 0; i < kVolumeKinds.size(); ++i)
        SystemSaveData::setVolume(kVolumeKinds[i], levelVolume(values[i]));
    for (size_t i = 0; i < kKeyWords.size(); ++i)
        SystemSaveData::setKeyConfig(kKeyWords[i], values[size_t(kFirstButtonRow) + i]);
    SystemSaveData::setOptionByte(0, static_cast<uint8_t>(values[kQuestInfoRow]));
    SystemSaveData::setOptionByte(1, static_cast<uint8_t>(values[kUpForGoalRow]));
    LSubMode_saveData_confData::open();
}

void LSubMode_option::showPage(bool shown)
{
    for (const Row& row : rows) {
        row.label->setVisible(shown);
        row.value->setVisible(shown);
    }
    for (const rs_ptr<LTextLayer>& header : headers)
        header->setVisible(shown);
}

int32_t LSubMode_option::update()
{
    // Tested before the wait count and the steps, so an exit request also ends the page during an
    // animation.
    if (exitRequested)
        return 1;
    // While the count runs no step is executed and no input is read.
    if (waitCounter > 0) {
        --waitCounter;
        return 0;
    }
    const int32_t player = RInputUtil::getActivePlayer();
    switch (step) {
    case 0:
        windowLayer->play(97, kOncePlay);
        windowLayer->showOnlyResultWindow();
        titleLayer->play(66, kOncePlay);
        titleLayer->setPartOverride(1, titleTexture);
        // Holds step 1 back for 35 updates after the opening animations start; the rows stay
        // hidden until then.
        waitCounter = 35;
        step = 1;
        break;
    case 1:
        showPage(true);
        drawRow(cursor, true);
        // The flag is cleared before the event starts, so the event runs once. resumeStep tells
        // step 701 where to go on.
        if (SystemSaveData::isFlagNew(kSelectSystemFlag)) {
            SystemSaveData::clearFlagNew(kSelectSystemFlag);
            resumeStep = 100;
            step = 700;
        } else {
            setGuide(kGuideSound);
            step = 100;
        }
        break;
    case 100:
        handleInput(player);
        break;
    // Reached one update after the accept press that chose the row. Falling through lets the first
    // button check run in the same update as the prompt appears.
    case 200:
        showKeyPrompt(cursor);
        setGuide(kGuideButtonChange);
        step = 201;
        [[fallthrough]];
    case 201:
        waitForButton(player);
        break;
    case 202:
        promptText->setVisible(false);
        promptFrame->setVisible(false);
        drawRow(cursor, true);
        setGuide(kGuideButton);
        step = 100;
        break;
    case 300:
        // Cleared before the dialog opens, so an earlier yes cannot count. onDialogResult sets it
        // for button 0, and step 301 reads it.
        confirmed = false;
        LSubMode_dialog::openYesNo(this, TextTable::getUiText(u"OPTIONS:GUIDE_DefaultKey"), 1);
        step = 301;
        break;
    case 301:
        if (confirmed)
            restoreDefaults();
        step = 100;
        break;
    case 700:
        // The script is set before the event mode is pushed, so it is in place when that mode
        // starts.
        TatManager::setEventScript(RResourceUtil::scriptPath(u"sub/firstaction_system.txt"), kTopMenuMode);
        if (GameApp* app = GameApp::instance())
            app->pushSubMode(new LSubMode_tat_event());
        LSubMode_saveData_confData::open();
        step = 701;
        break;
    case 701:
        setGuide(kGuideSound);
        step = resumeStep;
        break;
    // Starts the closing animations and hides the rows. The save follows 20 updates later in step
    // 901, and the update after that returns 1.
    case 900:
        setGuide(kGuideHidden);
        windowLayer->play(98, kOncePlay);
        windowLayer->showOnlyResultWindow();
        titleLayer->play(67, kOncePlay);
        cursorLayer->stop();
        showPage(false);
        waitCounter = 20;
        step = 901;
        break;
    case 901:
        saveOnLeaving();
        step = 1000;
        break;
    case 1000:
        return 1;
    default:
        break;
    }
    return 0;
}
