/*
 * Runs a four-entry menu over the paused game as a step machine: update handles one step per call,
 * and wait lets it idle while fades and animations play. enter builds the layers hidden, kOpen and
 * kHighlight reveal them, and menuInput turns the cursor into the next step. A step that asks a
 * question clears answer, opens a dialog and moves on to a step that reads it. A no returns
 * through kGuide, which restores the guide bar. Routes that end the menu meet in kFinished, where
 * update returns 1.
 */
#include "game/screens/LSubMode_pause_top.h"

#include "engine/input/RInputUtil.h"
#include "engine/render/RGraphicContext.h"
#include "game/app/GameApp.h"
#include "game/app/GamePlayLink.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/screens/LMenuInput.h"
#include "game/screens/LSaveUpload.h"
#include "game/screens/LSubMode_dialog.h"
#include "game/screens/LSubMode_opx3_buttonSetting.h"
#include "game/screens/LSubMode_restart_camp.h"
#include "layout/LLayer.h"
#include "layout/LLayerBehavior.h"
#include "script/TatTransitionCaptureEffectFunc.h"

namespace {

using namespace menuinput;

constexpr int32_t kGuideBlank = 1;
constexpr int32_t kGuideDefault = 6;
constexpr int32_t kPlayMode = 6;
constexpr int32_t kGameOverMode = 12;
constexpr int32_t kMosaic = 10;
constexpr int32_t kMosaicMs = 1000;
constexpr int32_t kCoverFrames = 20;
constexpr int32_t kEntryStartFrame = 28;
constexpr uint16_t kFont = 2;
constexpr float kLight = 240.0f / 255.0f;
constexpr float kDark = 16.0f / 255.0f;

// The hundreds group the routes: 300 restart, 500 button settings, 600 giving up, 900 closing.
// update switches on the values, so they must be distinct, but their order carries no meaning.
enum Step : int32_t {
    kOpen = 0,
    kHighlight = 1,
    kGuide = 99,
    kMenu = 100,
    kAskRestart = 300,
    kAnsweredReturnPoint = 301,
    kWaitReturnPoint = 302,
    kAnsweredRestart = 305,
    kWaitRestart = 306,
    kButtonSetting = 500,
    kButtonSettingClosed = 501,
    kAskGiveUp = 600,
    kAnsweredGiveUp = 601,
    kWaitUpload = 610,
    kGameOver = 611,
    kFlipGuide = 800,
    kClose = 900,
    kWaitRelease = 901,
    kFinished = 1000,
};

// Draw priority of an entry and its three animations: appear runs when the menu opens, selected
// while the cursor is on it, idle otherwise.
struct Entry {
    int32_t priority;
    int16_t appear;
    int16_t selected;
    int16_t idle;
};
// The order must match labels in enter and kNext in menuInput, because the cursor indexes all of
// them. Index 2 is also fixed as the guide entry in setGuideLabel.
constexpr std::array<Entry, LSubMode_pause_top::kEntries> kEntryTable = {{
    {406, 3, 5, 8},
    {405, 9, 11, 13},
    {406, 15, 17, 19},
    {405, 21, 23, 25},
}};
constexpr const char16_t* kRestartLabel = u"リスタート";
constexpr const char16_t* kReturnPointLabel = u"復帰ポイントへ";
constexpr const char16_t* kSettingsLabel = u"操作設定";
constexpr const char16_t* kGuideOffLabel = u"ガイドオフ";
constexpr const char16_t* kGuideOnLabel = u"ガイドオン";
constexpr const char16_t* kGameOverLabel = u"ゲームオーバー";
constexpr const char16_t* kGiveUpQuestion = u"ゲームを終了してもよろしいですか？";

void setGuideBar(int32_t guide)
{
    if (LGameData* data = LGameData::instance())
        data->guideBar().set(guide);
}

void resetGuideBar()
{
    if (LGameData* data = LGameData::instance())
        data->resetGuideBar();
}

// Without an app this is false, so the steps that wait for a transition go on instead of hanging.
bool transitionPlaying()
{
    const GameApp* app = GameApp::instance();
    return app && app->isTransitionPlaying();
}

}

// Decides both the label in enter and the question and route in kAskRestart, so the two agree as
// long as the quest state does not change while the menu is open.
bool LSubMode_pause_top::hasReturnPoint()
{
    const LGameData* data = LGameData::instance();
    return data && data->questRunning && data->restartRecord.valid;
}

LSubMode_pause_top::LSubMode_pause_top()
{
    // Paired with popViewMask in the destructor, so the mask lasts as long as the object, not just
    // from enter to exit.
    pushViewMask(kScreenMask);
}

LSubMode_pause_top::~LSubMode_pause_top()
{
    popViewMask();
}

void LSubMode_pause_top::enter()
{
    step = kOpen;
    cursor = 0;
    wait = 0;
    entryCount = kEntries;
    GameApp* app = GameApp::instance();
    rs_ptr<RMemBlock> block;
    rs_ptr<LAnimeData> cells;
    if (app) {
        app->getSsData(block, 0);
        app->getAnimeData(cells, 6);
    }
    const std::array<const char16_t*, kEntries> labels = {
        hasReturnPoint() ? kReturnPointLabel : kRestartLabel, kSettingsLabel,
        SystemSaveData::getGuideDisplay() == 1 ? kGuideOnLabel : kGuideOffLabel, kGameOverLabel};
    for (size_t i = 0; i < kEntries; ++i) {
        entryAnims[i] = new LSsLayer(0, kEntryTable[i].priority, cells, block);
        entryAnims[i]->setVisible(false);
        entryAnims[i]->setOffset(640.0f, 360.0f);
        entryTexts[i] = new LTextLayer(0, 401, kFont, 0, -4);
        entryTexts[i]->setColorRGBA(kLight, kLight, kLight, 1.0f);
        entryTexts[i]->setScale(0.75f, 0.75f);
        entryTexts[i]->setText(labels[i]);
        entryTexts[i]->rebuild();
        // Centres the label on x 208. The width is read after rebuild so that it belongs to the
        // new text: a width of 120 gives x 148. Rows are 48 apart, so the third sits at 236.
        entryTexts[i]->setPosition(208.0f - entryTexts[i]->textWidth / 2.0f, 140.0f + 48.0f * float(i));
        entryTexts[i]->setVisible(false);
    }
    const RGraphicContext* context = RGraphicContext::instance();
    cover = new LImageLayer(0, 410, context ? context->getBlackTexture() : rs_ptr<RTexture>());
    cover->sprite().setIgnorePivot(false);
    cover->setScale(81.0f, 46.0f);
    cover->setPosition(-8.0f, -8.0f);
    // Starts at alpha 0, matching the start value of the fade in kOpen.
    cover->setColorRGBA(1.0f, 1.0f, 1.0f, 0.0f);
    cover->setVisible(false);

    if (app && app->modes().currentId() == kPlayMode) {
        if (LGameData* data = LGameData::instance(); data && data->gamePlay)
            data->gamePlay->updateHud();
    }
    GameSound::playSe(kSeChime, false);
}

void LSubMode_pause_top::exit()
{
    // Also covers routes that do not reset the bar themselves, such as going back to the return
    // point.
    resetGuideBar();
}

void LSubMode_pause_top::showEntries()
{
    for (size_t i = 0; i < kEntries; ++i) {
        entryAnims[i]->play(kEntryTable[i].appear, 1);
        // Skips the first 28 frames of the appear animation. It follows play, which selects the
        // animation the position applies to.
        entryAnims[i]->setFramePosition(float(kEntryStartFrame));
        entryAnims[i]->setVisible(true);
    }
}

// Restyles all four entries from cursor, so the caller need not say which one was left.
void LSubMode_pause_top::highlightEntry()
{
    for (size_t i = 0; i < kEntries; ++i) {
        const bool selected = int32_t(i) == cursor;
        if (selected)
            entryAnims[i]->play(kEntryTable[i].selected, 2);
        else
            entryAnims[i]->setStillFrame(kEntryTable[i].idle, 0.0f);
        const float shade = selected ? kLight : kDark;
        entryTexts[i]->setColorRGBA(shade, shade, shade, 1.0f);
    }
}

// Labels vanish at once, while the entry layers stay visible and run their idle animation once.
void LSubMode_pause_top::hideEntries()
{
    for (size_t i = 0; i < kEntries; ++i) {
        entryAnims[i]->play(kEntryTable[i].idle, 1);
        entryTexts[i]->setVisible(false);
    }
}

void LSubMode_pause_top::fadeCover(float from, float to)
{
    // An earlier fade is dropped first, or two behaviors would write the cover's alpha at the same
    // time.
    LLayerBehavior::removeAllForLayer(cover);
    LLayerBehavior::link(new LLayerBehavior_changeAlpha(cover, kCoverFrames, from, to));
}

void LSubMode_pause_top::setGuideLabel(uint8_t guide)
{
    rs_ptr<LTextLayer>& text = entryTexts[2];
    text->setText(guide == 1 ? kGuideOnLabel : kGuideOffLabel);
    text->rebuild();
    // The two labels can differ in width, so the text is centred again, at the same place that
    // enter computes for index 2.
    text->setPosition(208.0f - text->textWidth / 2.0f, 140.0f + 48.0f * 2.0f);
}

void LSubMode_pause_top::menuInput()
{
    const int32_t player = RInputUtil::getActivePlayer();
    const int32_t before = cursor;
    if (RInputUtil::isTriggered(player, kUp))
        cursor = (cursor + 3) % kEntries;
    else if (RInputUtil::isTriggered(player, kDown))
        cursor = (cursor + 1) % kEntries;
    if (cursor != before) {
        GameSound::playSe(kSeSelectNew, false);
        highlightEntry();
    }
    // Tested after the movement, so a decide pressed together with a direction applies to the
    // entry just reached.
    if (RInputUtil::isTriggered(player, kDecide)) {
        static constexpr std::array<int32_t, kEntries> kNext = {kAskRestart, kButtonSetting, kFlipGuide, kAskGiveUp};
        step = kNext[size_t(cursor)];
        GameSound::playSe(kSeEnter, false);
        setGuideBar(kGuideBlank);
    } else if (RInputUtil::isTriggered(player, kCancel)) {
        GameSound::playSe(kSeCancel, false);
        step = kClose;
    }
}

void LSubMode_pause_top::giveUp()
{
    LGameData* data = LGameData::instance();
    if (!data)
        return;
    // The quest is given up before sending, so the upload starts from the state after giving up.
    // kWaitUpload then polls until it has settled.
    LSubMode_restart_camp::giveUpQuest(*data);
    LSaveUpload::send(*data);
    data->showPlayTimer(false);
}

int32_t LSubMode_pause_top::update()
{
    // Tested before wait, so a requested exit is not held up by a running countdown.
    if (exitRequested)
        return 1;
    // A wait of 20 idles for 20 calls; the stored step runs on the 21st.
    if (wait > 0) {
        --wait;
        return 0;
    }
    GameApp* app = GameApp::instance();
    switch (step) {
    case kOpen:
        showEntries();
        cover->setVisible(true);
        fadeCover(0.0f, 0.5f);
        step = kHighlight;
        // As long as the cover's fade, so the labels appear once the background is dark.
        wait = kCoverFrames;
        break;
    case kHighlight:
        highlightEntry();
        for (const rs_ptr<LTextLayer>& text : entryTexts)
            text->setVisible(true);
        setGuideBar(kGuideDefault);
        step = kMenu;
        break;
    case kGuide:
        setGuideBar(kGuideDefault);
        step = kMenu;
        break;
    case kMenu:
        menuInput();
        break;
    case kAskRestart: {
        // answer may still hold a yes from an earlier question.
        answer = false;
        const bool returnPoint = hasReturnPoint();
        LSubMode_dialog::openYesNo(this,
                                   TextTable::getUiText(returnPoint ? u"CAMP:DIALOG_RETURN_SAVEPOINT"
                                                                    : u"CAMP:DIALOG_RESTART_QUEST"),
                                   1);
        // The route follows the same value as the question, so a yes does what was asked even if
        // the state changes while the dialog is open.
        step = returnPoint ? kAnsweredReturnPoint : kAnsweredRestart;
        break;
    }
    case kAnsweredReturnPoint:
        if (!answer) {
            step = kGuide;
            break;
        }
        if (app)
            app->playTransitionOut(0);
        GameSound::stopSeExceptSystem();
        step = kWaitReturnPoint;
        wait = kCoverFrames;
        break;
    // The state is restored once the transition has ended, so the jump is not seen.
    case kWaitReturnPoint:
        if (transitionPlaying())
            break;
        if (LGameData* data = LGameData::instance())
            data->restoreRestartPoint();
        step = kFinished;
        break;
    case kAnsweredRestart:
        if (!answer) {
            step = kGuide;
            break;
        }
        hideEntries();
        if (app)
            app->playTransitionOut(1);
        resetGuideBar();
        GameSound::stopSeExceptSystem();
        step = kWaitRestart;
        break;
    case kWaitRestart:
        if (transitionPlaying())
            break;
        // The quest data is reset before the mode change is requested, so play mode starts from
        // the restarted quest.
        if (LGameData* data = LGameData::instance())
            LSubMode_restart_camp::restartQuest(*data);
        if (app)
            app->requestChangeMode(kPlayMode);
        step = kFinished;
        break;
    case kButtonSetting:
        if (app)
            app->pushSubMode(new LSubMode_opx3_buttonSetting());
        hideEntries();
        step = kButtonSettingClosed;
        break;
    case kButtonSettingClosed:
        // Brings the entries back as on opening, but without a fade, since the cover has stayed at
        // half alpha.
        showEntries();
        step = kHighlight;
        wait = kCoverFrames;
        break;
    case kAskGiveUp:
        answer = false;
        LSubMode_dialog::openYesNo(this, kGiveUpQuestion, 1);
        step = kAnsweredGiveUp;
        break;
    case kAnsweredGiveUp:
        if (!answer) {
            step = kGuide;
            break;
        }
        giveUp();
        resetGuideBar();
        GameSound::stopSeExceptSystem();
        step = kWaitUpload;
        break;
    case kWaitUpload:
        if (LSaveUpload::settled())
            step = kGameOver;
        break;
    case kGameOver:
        if (app)
            app->requestChangeMode(kGameOverMode);
        TatTransitionCaptureEffectFunc::start(kMosaic, kMosaicMs);
        step = kFinished;
        break;
    case kFlipGuide: {
        // Flips between 0 and 1; a stored value other than 0 becomes 0.
        const uint8_t guide = SystemSaveData::getGuideDisplay() == 0 ? 1 : 0;
        SystemSaveData::setGuideDisplay(guide);
        setGuideLabel(guide);
        step = kGuide;
        break;
    }
    case kClose:
        hideEntries();
        fadeCover(0.5f, 0.0f);
        resetGuideBar();
        step = kWaitRelease;
        wait = kCoverFrames;
        break;
    // Holds the menu until the close buttons are up, so the press that closed it does not carry
    // over into play.
    case kWaitRelease:
        if (!RInputUtil::isHeld(RInputUtil::getActivePlayer(), kCloseButtons))
            step = kFinished;
        break;
    case kFinished:
        return 1;
    default:
        break;
    }
    return 0;
}
