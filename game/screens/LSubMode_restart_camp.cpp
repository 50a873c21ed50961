/*
 * Drives the menu shown over a camp picture, from which a quest is resumed at its return point,
 * restarted or given up. enter decides which options exist and builds the layers hidden; update
 * then runs one step per call: picture fade, main list, optional character list, yes/no question,
 * screen cover, and finally carryOut. The lists never act directly: they set step, cursor and
 * chosenCharacter, and confirmedAction tells the later steps what was picked. The change to game
 * data and the mode request wait until the screen is covered, and a refused question leads back to
 * the list it came from.
 */
#include "game/screens/LSubMode_restart_camp.h"

#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"
#include "game/play/TovFieldLoader.h"
#include "game/screens/LMenuInput.h"
#include "game/screens/LSubMode_dialog.h"
#include "layout/LLayer.h"
#include "layout/LLayerBehavior.h"

#include <algorithm>
#include <string_view>

namespace {

using namespace menuinput;

constexpr int32_t kMusicId = 32;
constexpr int32_t kGuideSelectDialog = 4;
constexpr int32_t kStoryKind = 1;
constexpr int32_t kPlayMode = 6;
constexpr int32_t kTopMenuMode = 3;
constexpr int32_t kFadeFrames = 30;
constexpr int32_t kCharacterBack = 3;
constexpr uint16_t kFont = 2;
constexpr float kLight = 240.0f / 255.0f;

// The numbers group the flow: 100 is the main list, 110 and 111 the question, 120 and 121 the
// execution, and the 200s the character list.
enum Step : int32_t {
    kShowPicture = 0,
    kShowMenu = 1,
    kMainList = 100,
    kAsk = 110,
    kAnswered = 111,
    kWaitCover = 120,
    kCarryOut = 121,
    kOpenCharacters = 200,
    kCharacterList = 201,
    kCloseCharacters = 219,
};

// Row 0 is used without a return point and row 1 with one. enter stops reading at the first kNone,
// so entries must be packed to the front.
constexpr std::array<std::array<int32_t, 4>, 2> kActionRows = {{
    {LSubMode_restart_camp::kRestartQuest, LSubMode_restart_camp::kGiveUp, LSubMode_restart_camp::kNone,
     LSubMode_restart_camp::kNone},
    {LSubMode_restart_camp::kReturnPoint, LSubMode_restart_camp::kRestartQuest, LSubMode_restart_camp::kGiveUp,
     LSubMode_restart_camp::kNone},
}};
// Indexed by the action value, as is kQuestionKeys, so both must keep the order of the action
// constants.
constexpr std::array<const char16_t*, 3> kOptionKeys = {u"CAMP:ITEM_RETURN_SAVEPOINT", u"CAMP:ITEM_RESTART_QUEST",
                                                        u"CAMP:ITEM_RETURN_TOPMENU"};
constexpr std::array<const char16_t*, 3> kQuestionKeys = {
    u"CAMP:DIALOG_RETURN_SAVEPOINT", u"CAMP:DIALOG_RESTART_QUEST", u"CAMP:DIALOG_RETURN_TOPMENU"};
// The first three entries stand for characters 1 to 3 by position, and the last must stay at index
// kCharacterBack.
constexpr std::array<const char16_t*, 4> kCharacterLabels = {u"レニカでリスタートする", u"ペレでリスタートする",
                                                             u"超・ラドナリスタートする", u"もどる"};
constexpr std::array<std::u16string_view, 6> kSet2Folders = {u"FldG19/", u"FldG31/", u"FldG32/",
                                                             u"FldG33/", u"FldG34/", u"FldG51/"};
constexpr std::array<std::u16string_view, 2> kSet1Folders = {u"FldG36/", u"FldG53/"};
constexpr std::array<const char16_t*, 3> kPictureStems = {u"camp01_", u"camp02_", u"campEX_"};

rs_ptr<LAnimeData> animeData(int32_t row)
{
    rs_ptr<LAnimeData> data;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(data, row);
    return data;
}

rs_ptr<LTextLayer> makeText(int32_t priority, float scale, std::u16string_view text, float centreX, float y)
{
    rs_ptr<LTextLayer> layer = new LTextLayer(0, priority, kFont, 0, -4);
    layer->setColorRGBA(kLight, kLight, kLight, 1.0f);
    layer->setScale(scale, scale);
    layer->setText(text);
    // textWidth is read on the next line, so the text is laid out first. A width of 200 centred on
    // 370 then starts at x 270.
    layer->rebuild();
    layer->setPosition(centreX - layer->textWidth / 2.0f, y);
    layer->setVisible(false);
    return layer;
}

rs_ptr<LFrameLayer> makeWindow(int32_t priority, float width, float height, float centreX, float centreY)
{
    rs_ptr<LFrameLayer> frame = new LFrameLayer(0, priority, animeData(1));
    frame->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    frame->width = width;
    frame->height = height;
    frame->setPosition(centreX, centreY, -6.0f);
    frame->setColorRGBA(1.0f, 1.0f, 1.0f, 224.0f / 255.0f);
    frame->setVisible(false);
    return frame;
}

rs_ptr<LFrameLayer> makeCursor(int32_t priority, float left, float top)
{
    rs_ptr<LFrameLayer> frame = new LFrameLayer(0, priority, animeData(0));
    frame->setLeftEdge(0, 21);
    frame->setRightEdge(0, 23);
    // The bar is 400 wide, so a left edge of 170 centres it on the options at 370, and 345 centres
    // it on the character list at 545. Its height of 32 equals the row spacing of both lists.
    frame->width = 400.0f;
    frame->height = 32.0f;
    frame->setColorRGBA(135.0f / 255.0f, 206.0f / 255.0f, 250.0f / 255.0f, 1.0f);
    frame->setTopLeft(left, top);
    frame->setVisible(false);
    return frame;
}

void startBlink(const rs_ptr<LFrameLayer>& frame)
{
    // The cursor's blink is started again whenever the character list closes; removing the old
    // behaviours first keeps blinks from piling up on one frame.
    LLayerBehavior::removeAllForLayer(frame);
    LLayerBehavior::link(new LLayerBehavior_blinkAlpha(frame, 60, 0.75f, 0.25f));
}

void resetGuideBar()
{
    if (LGameData* data = LGameData::instance())
        data->resetGuideBar();
}

void addToRecordWord(int32_t record, int32_t word)
{
    SystemSaveData::setQuestRecordWord(record, word, SystemSaveData::getQuestRecordWord(record, word) + 1);
}

// Moves one entry and wraps at both ends: with three entries, up from 0 gives (0 + 3 - 1) % 3 = 2
// and down from 2 gives 0. count must be above zero, and up wins if both are triggered.
int32_t stepped(int32_t cursor, int32_t count)
{
    if (RInputUtil::isTriggered(RInputUtil::getActivePlayer(), kUp))
        return (cursor + count - 1) % count;
    if (RInputUtil::isTriggered(RInputUtil::getActivePlayer(), kDown))
        return (cursor + 1) % count;
    return cursor;
}

}

void LSubMode_restart_camp::restartQuest(LGameData& data)
{
    // The start flag is set only if the attempt really began; on failure it keeps its old value.
    if (data.beginQuestAttempt(data.questIndex))
        data.startedFromTopMenu = 1;
}

void LSubMode_restart_camp::giveUpQuest(LGameData& data)
{
    data.loadItemsFromSave();
    data.getBackpack()->clearStock();
    // A negative index means there is no record for the quest, so nothing is counted.
    if (const int32_t record = data.questRecord(); record >= 0)
        addToRecordWord(record, 1);
}

// The match is exact, including the trailing slash: "FldG19/" gives 2, "FldG36/" gives 1, and a
// folder in neither list gives 0.
int32_t LSubMode_restart_camp::pictureSetOfFolder(std::u16string_view folder)
{
    if (std::find(kSet2Folders.begin(), kSet2Folders.end(), folder) != kSet2Folders.end())
        return 2;
    if (std::find(kSet1Folders.begin(), kSet1Folders.end(), folder) != kSet1Folders.end())
        return 1;
    return 0;
}

int32_t LSubMode_restart_camp::currentPictureSet(const LGameData& data)
{
    const TovQuestInfo* row = TovQuestTable::row(data.questIndex);
    // fieldNumber indexes areas below, so it is checked against the row first. A missing row,
    // loader or field also ends in picture set 0.
    if (!row || data.fieldNumber < 0 || data.fieldNumber >= int32_t(row->areas.size()))
        return 0;
    const TovFieldLoader* fields = TovFieldLoader::instance();
    const rs_ptr<TovFieldInfo> field = fields ? fields->find(row->areas[size_t(data.fieldNumber)].fieldId) : nullptr;
    return field ? pictureSetOfFolder(field->fieldFolder) : 0;
}

std::u16string LSubMode_restart_camp::campPicturePath(int32_t set, int32_t character)
{
    const int32_t c = std::clamp(character, 1, 3);
    // Both numbers are clamped, so the path always names one of nine pictures: set 2 with
    // character 3 gives campEX_03.rtex. The cast turns the integer sum back into a character.
    return std::u16string(u"/spec_win/ui/camp/") + kPictureStems[size_t(c - 1)] + u"0" +
           char16_t(u'1' + std::clamp(set, 0, 2)) + u".rtex";
}

LSubMode_restart_camp::LSubMode_restart_camp()
{
    pushViewMask(kScreenMask);
}

LSubMode_restart_camp::~LSubMode_restart_camp()
{
    popViewMask();
}

void LSubMode_restart_camp::enter()
{
    step = kShowPicture;
    wait = 0;
    LGameData* data = LGameData::instance();
    // questCounter is used as the character number here, and carryOut writes the new choice back
    // to the same field.
    chosenCharacter = data ? data->questCounter : 1;
    GameSound::stopAllSe();
    GameSound::playBgm(kMusicId, 0, true);

    // Decided once on entry. It selects the action row, so the option list has three entries with
    // a return point and two without.
    returnPointAvailable = data && data->questRunning && data->restartRecord.valid;
    optionActions = kActionRows[returnPointAvailable ? 1 : 0];

    pictureSet = data ? currentPictureSet(*data) : 0;
    campPicture = new LImageLayer(
        0, 68, RResourceUtil::loadTexture(u"/", campPicturePath(pictureSet, chosenCharacter == 0 ? 1 : chosenCharacter)));
    campPicture->setColorRGBA(1.0f, 1.0f, 1.0f, 0.0f);
    campPicture->setVisible(false);

    menuFrame = makeWindow(67, 580.0f, 280.0f, 370.0f, 220.0f);
    titleText = makeText(65, 0.8f, TextTable::getUiText(u"CAMP:INFO_TITLE"), 370.0f, 140.0f);
    optionCount = 0;
    cursor = 0;
    for (const int32_t action : optionActions) {
        if (action == kNone)
            break;
        optionTexts[size_t(optionCount)] = makeText(65, 0.6666f, TextTable::getUiText(kOptionKeys[size_t(action)]),
                                                    370.0f, 220.0f + 32.0f * float(optionCount));
        ++optionCount;
    }
    cursorFrame = makeCursor(66, 170.0f, 219.0f);

    characterCount = 0;
    characterCursor = 0;
    const TovQuestInfo* row = data ? TovQuestTable::row(data->questIndex) : nullptr;
    // The character list exists for quests of this type alone. Its layers stay unbuilt otherwise,
    // so kOpenCharacters may be entered only while this flag is set.
    characterSelectEnabled = row && row->questType == kStoryKind;
    if (characterSelectEnabled)
        buildCharacterList();
}

void LSubMode_restart_camp::buildCharacterList()
{
    // Character 2 puts the cursor on index 1; a number outside 1 to 3 puts it on the entry that
    // goes back.
    characterCursor = chosenCharacter >= 1 && chosenCharacter <= 3 ? chosenCharacter - 1 : kCharacterBack;
    characterFrame = makeWindow(62, 640.0f, 280.0f, 545.0f, 290.0f);
    characterTitle = makeText(60, 0.8f, TextTable::getUiText(u"CAMP:GUIDE_SELECT_RESTART_CHARA"), 545.0f, 200.0f);
    for (size_t i = 0; i < kCharacterLabels.size(); ++i)
        characterTexts[i] = makeText(60, 0.6666f, kCharacterLabels[i], 545.0f, 265.0f + 32.0f * float(i));
    characterCount = int32_t(kCharacterLabels.size());
    characterCursorFrame = makeCursor(61, 345.0f, 264.0f + 32.0f * float(characterCursor));
}

void LSubMode_restart_camp::exit()
{
    resetGuideBar();
}

void LSubMode_restart_camp::showCharacterList(bool shown)
{
    for (const rs_ptr<LTextLayer>& text : characterTexts)
        text->setVisible(shown);
    characterFrame->setVisible(shown);
    characterTitle->setVisible(shown);
    characterCursorFrame->setVisible(shown);
}

void LSubMode_restart_camp::mainListInput()
{
    const int32_t next = stepped(cursor, optionCount);
    if (next != cursor) {
        cursor = next;
        GameSound::playSe(kSeSelectNew, false);
        // The third option has cursor 2 and puts the bar at y 283, one above its text at 284.
        cursorFrame->setTopLeft(170.0f, 219.0f + 32.0f * float(cursor));
    }
    if (!RInputUtil::isTriggered(RInputUtil::getActivePlayer(), kDecide))
        return;
    // No sound is played for an accepted choice here, because kAsk and kOpenCharacters play it
    // when they run on the next update.
    switch (confirmedAction()) {
    case kReturnPoint:
        if (returnPointAvailable)
            step = kAsk;
        else
            GameSound::playSe(kSeChime, false);
        break;
    case kRestartQuest:
        step = characterSelectEnabled ? kOpenCharacters : kAsk;
        break;
    default:
        step = kAsk;
        break;
    }
}

void LSubMode_restart_camp::characterListInput()
{
    const int32_t next = stepped(characterCursor, characterCount);
    if (next != characterCursor) {
        characterCursor = next;
        GameSound::playSe(kSeSelectNew, false);
        characterCursorFrame->setTopLeft(345.0f, 264.0f + 32.0f * float(characterCursor));
    }
    const int32_t player = RInputUtil::getActivePlayer();
    if (RInputUtil::isTriggered(player, kDecide)) {
        if (characterCursor == kCharacterBack) {
            GameSound::playSe(kSeEnter, false);
            step = kCloseCharacters;
        } else {
            // Stored before the question is answered. A refusal returns to this list, where the
            // next pick overwrites it, and the other two actions don't read it.
            chosenCharacter = characterCursor + 1;
            step = kAsk;
        }
    } else if (RInputUtil::isTriggered(player, kCancel)) {
        GameSound::playSe(kSeCancel, false);
        step = kCloseCharacters;
    }
}

void LSubMode_restart_camp::carryOut()
{
    GameApp* app = GameApp::instance();
    LGameData* data = LGameData::instance();
    // Nothing is changed or requested without both objects, yet update still returns 1 and ends
    // the screen.
    if (!app || !data)
        return;
    switch (confirmedAction()) {
    case kReturnPoint:
        data->restoreRestartPoint();
        app->requestChangeMode(kPlayMode);
        break;
    case kRestartQuest:
        restartQuest(*data);
        // Comes after restartQuest so that the player's pick is the last value written before play
        // mode is requested.
        if (characterSelectEnabled && chosenCharacter != data->questCounter)
            data->questCounter = chosenCharacter;
        app->requestChangeMode(kPlayMode);
        break;
    default:
        app->requestChangeMode(kTopMenuMode);
        giveUpQuest(*data);
        break;
    }
}

int32_t LSubMode_restart_camp::update()
{
    if (exitRequested)
        return 1;
    // After the picture step sets 30, thirty calls only count down and the next one runs
    // kShowMenu, so the menu appears when the fade has had its time.
    if (wait > 0) {
        --wait;
        return 0;
    }
    GameApp* app = GameApp::instance();
    switch (step) {
    case kShowPicture:
        campPicture->setVisible(true);
        LLayerBehavior::link(new LLayerBehavior_changeAlpha(campPicture, kFadeFrames, 0.0f, 1.0f));
        step = kShowMenu;
        wait = kFadeFrames;
        break;
    case kShowMenu:
        menuFrame->setVisible(true);
        titleText->setVisible(true);
        for (int32_t i = 0; i < optionCount; ++i)
            optionTexts[size_t(i)]->setVisible(true);
        cursorFrame->setVisible(true);
        startBlink(cursorFrame);
        if (LGameData* data = LGameData::instance())
            data->guideBar().set(kGuideSelectDialog);
        step = kMainList;
        break;
    case kMainList:
        mainListInput();
        break;
    case kAsk:
        // Cleared before the dialog opens, so without a yes kAnswered takes the path back to the
        // list.
        answer = false;
        LSubMode_dialog::openYesNo(this, TextTable::getUiText(kQuestionKeys[size_t(confirmedAction())]), 1);
        GameSound::playSe(kSeEnter, false);
        step = kAnswered;
        break;
    case kAnswered:
        if (!answer) {
            // Restarting with character choice was asked from the character list, which is still
            // visible, so control goes back there; other questions came from the main list.
            step = confirmedAction() == kRestartQuest && characterSelectEnabled ? kCharacterList : kMainList;
            break;
        }
        resetGuideBar();
        if (app) {
            // Giving up fades to black while the other two play a transition. kWaitCover must make
            // the same distinction, or it would poll an effect that was never started.
            if (confirmedAction() == kGiveUp)
                app->fadeOutBlack(1, kFadeFrames);
            else
                app->playTransitionOut(confirmedAction() == kReturnPoint ? 0 : 1);
        }
        step = kWaitCover;
        break;
    case kWaitCover:
        // Without an app there is no cover to wait for, so the step moves on at once.
        if (app && (confirmedAction() == kGiveUp ? app->isFading(0) : app->isTransitionPlaying()))
            break;
        step = kCarryOut;
        break;
    case kCarryOut:
        carryOut();
        resetGuideBar();
        return 1;
    case kOpenCharacters:
        GameSound::playSe(kSeEnter, false);
        showCharacterList(true);
        startBlink(characterCursorFrame);
        step = kCharacterList;
        break;
    case kCharacterList:
        characterListInput();
        break;
    case kCloseCharacters:
        showCharacterList(false);
        // Restarts the main cursor's blink as control returns to the main list.
        startBlink(cursorFrame);
        step = kMainList;
        break;
    default:
        break;
    }
    return 0;
}
