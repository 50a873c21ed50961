/*
 * Takes a card through the whole online sequence: read, load the user, confirm, upload, log off.
 * Each step's method does its entry work when entering is true and afterwards polls the platform
 * manager's status or takes a dialog answer to choose the next step. The manager holds the state
 * that the steps share, so a step that has acted on a status usually resets it with clearCardState
 * before the next one polls. Errors and refusals lead back to the card wait, while cancelling and
 * the menu's last entry lead to the fade-out, which ends the play session.
 */
#include "game/debug/LGameMode_test_opx3_cardReader.h"

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"
#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/input/RInputUtil.h"
#include "game/debug/CardTestSteps.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/screens/LCardTexts.h"
#include "game/screens/LSubMode_dialog.h"

#include <array>

namespace {

constexpr uint32_t kA = 0x1;
constexpr uint32_t kStart = 0x800;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSePyneSuccess = 220;
constexpr int32_t kSePyneError = 221;
constexpr int32_t kNewCard = 1;
constexpr int32_t kErrorWaitFrames = 20;
constexpr int32_t kRankingWaitFrames = 60;
constexpr int32_t kFailureFrames = 180;

// The values of cardStatus() that the steps tell apart. Any other value falls to a default branch
// or matches no test, and the step goes on waiting.
enum CardState : int32_t {
    kStateNone = 0,
    kStateReading = 3,
    kStateRead = 4,
    kStateReadEnded = 5,
    kStateReadFailed = 6,
    kStateConfirm = 9,
    kStateLoaded = 13,
    kStateLoadFailed = 14,
    kStateSaved = 18,
    kStateSaveFailed = 19,
    kStateSaveRefused = 20,
};

// Indexed by Step, so the order must follow the enum: entry 5 is the name of kCardRegQuestion. A
// new step needs its name at the same position.
constexpr std::array<std::u16string_view, 15> kStepNames{
    u"STEP_FADEIN",          u"STEP_CARDTOUCH_WAIT",       u"STEP_CARDPROC_WAIT",
    u"STEP_DOWNLOAD_WAIT",   u"STEP_CARDUSE_CONFIRM",      u"STEP_CARDREG_QUESTION",
    u"STEP_PHONEREG_CONFIRM", u"STEP_ERROR_ALREADY_ONLINE", u"STEP_ERROR_CONFIRM",
    u"STEP_USE_PROC_SELECT", u"STEP_USERDATA_UPLOAD",      u"STEP_RANKDATA_UPLOAD",
    u"STEP_CANCEL",          u"STEP_FADEOUT",              u"STEP_END"};

constexpr const char16_t* kLoading = u"読み込み中";

Opx3ApiManager* platform()
{
    return Opx3ApiManager::instance();
}

int32_t cardState()
{
    Opx3ApiManager* api = platform();
    // Without a manager the status reads as kStateNone, so callers need no null test of their own.
    // stepCardTouchWait then just waits for Start, while stepCardProcWait takes it as a failure.
    return api ? api->cardStatus() : kStateNone;
}

void clearCardState()
{
    if (Opx3ApiManager* api = platform())
        api->resetCardPhase();
}

// The server's name as plain text that is safe to show through "%ls".
std::u16string shownName(const RJsonValue& saveData)
{
    // A save without a name, or with one that is not a string, gives an empty text.
    const RJsonValue name = saveData.get(u"name");
    if (name.type() != RJsonValue::String)
        return {};
    // Entities are decoded before the percent signs are widened, so one that arrives as an entity
    // is caught too; the other order would let it through.
    return RStringUtil::replaceAll(RStringUtil::decodeXmlEntities(name.stringView()), u"%", u"％");
}

}

void LGameMode_test_opx3_cardReader::enter()
{
    m_layers.build(u"<Pyneカード：読み取りテスト>", true, CardTestLayers::kCentreX, 240.0f, true);
    m_layers.detail()->setPosition(0.0f, 540.0f);
    // -1 stands for no user until stepCardUseConfirm reads the loaded one.
    m_userId = -1;
    m_uploading = false;
    start(kTimerFrames, -1, kStepNames);
}

void LGameMode_test_opx3_cardReader::changeSkippingTimer(int32_t next)
{
    // Used for the changes that a card's status brings about during the two card waits; the other
    // changes leave m_skipTimer alone.
    m_skipTimer = true;
    m_steps.change(next);
}

int32_t LGameMode_test_opx3_cardReader::runStep(bool entering)
{
    switch (m_steps.step()) {
    case kFadeIn:
        cardtest::fadeIn(m_steps, entering, kCardTouchWait);
        break;
    case kCardTouchWait:
        stepCardTouchWait(entering);
        break;
    case kCardProcWait:
        stepCardProcWait(entering);
        break;
    case kDownloadWait:
        stepDownloadWait(entering);
        break;
    case kCardUseConfirm:
        stepCardUseConfirm(entering);
        break;
    // Both questions share one method, which looks at the current step to choose the wording and
    // treats the answers alike.
    case kCardRegQuestion:
    case kPhoneRegConfirm:
        stepRegisterQuestion(entering);
        break;
    case kErrorAlreadyOnline:
    case kErrorConfirm:
        stepError(entering);
        break;
    case kUseProcSelect:
        stepUseProcSelect(entering);
        break;
    case kUserDataUpload:
    case kRankDataUpload:
        stepUpload(entering);
        break;
    case kCancel:
        if (entering) {
            clearCardState();
        } else if (Opx3ApiManager* api = platform()) {
            // The user is cleared and the fade begun only once the reader reports idle, so the
            // mode does not leave with a cancelled read still winding down. Without a manager
            // there is nothing to wait for and the fade starts directly.
            if (api->cardManager().readerState() == arcade::PyneManager::kReaderIdle) {
                api->cardManager().clearUser();
                m_steps.change(kFadeOut);
            }
        } else {
            m_steps.change(kFadeOut);
        }
        break;
    case kFadeOut:
        if (entering) {
            // Done here and not in the menu, so that each way into the fade-out ends the session
            // begun in stepCardUseConfirm.
            if (Opx3ApiManager* api = platform())
                api->endPlay();
        }
        cardtest::fadeOut(m_steps, entering, kEnd);
        break;
    case kEnd:
        return cardtest::end();
    default:
        break;
    }
    return 0;
}

void LGameMode_test_opx3_cardReader::takeConfirmation()
{
    Opx3ApiManager* api = platform();
    const bool newCard = api && api->cardManager().confirmKind() == kNewCard;
    changeSkippingTimer(newCard ? kCardRegQuestion : kPhoneRegConfirm);
}

void LGameMode_test_opx3_cardReader::stepCardTouchWait(bool entering)
{
    if (entering) {
        if (Opx3ApiManager* api = platform())
            api->startCardRead(0);
        m_layers.showMessage(u"カードを置いてください\n「スタートボタン」でキャンセルして戻ります");
        m_layers.detail()->setVisible(false);
        return;
    }
    // The status is polled once per update, so a quick read may already show kStateRead without
    // kStateReading having been seen; that case goes straight to the download. kStateReading is
    // not cleared, because the read is still running and stepCardProcWait follows the same status.
    switch (cardState()) {
    case kStateReading:
        changeSkippingTimer(kCardProcWait);
        break;
    case kStateRead:
        clearCardState();
        changeSkippingTimer(kDownloadWait);
        break;
    case kStateConfirm:
        takeConfirmation();
        break;
    default:
        // Start counts only while the card has reported none of the statuses above, so a card that
        // is detected on the same update wins over the cancel.
        if (RInputUtil::isTriggered(0, kStart)) {
            if (Opx3ApiManager* api = platform())
                api->cancelCardRead();
            m_steps.change(kCancel);
        }
        break;
    }
}

void LGameMode_test_opx3_cardReader::stepCardProcWait(bool entering)
{
    if (entering) {
        m_layers.showMessage(kLoading);
        return;
    }
    switch (cardState()) {
    case kStateRead:
        clearCardState();
        m_steps.change(kDownloadWait);
        break;
    case kStateReadEnded:
        clearCardState();
        m_steps.change(kErrorConfirm);
        GameSound::playSe(kSePyneError, false);
        break;
    // kStateNone is handled as a failure here, so a missing manager ends on the error screen
    // instead of waiting for good.
    case kStateNone:
    case kStateReadFailed:
        m_steps.change(kErrorConfirm);
        GameSound::playSe(kSePyneError, false);
        break;
    case kStateConfirm:
        takeConfirmation();
        break;
    default:
        break;
    }
}

void LGameMode_test_opx3_cardReader::stepDownloadWait(bool entering)
{
    Opx3ApiManager* api = platform();
    if (entering) {
        // The play data supplies the list of keys to load, so the request needs both it and the
        // manager.
        LGameData* data = LGameData::instance();
        if (api && data)
            api->requestLoadUser(data->makeUserDataKeyList());
        m_layers.showMessage(kLoading);
        return;
    }
    const int32_t state = cardState();
    if (state == kStateLoaded) {
        // A successful load is still refused if the user is already online elsewhere. The flag is
        // read before the status is cleared, and it decides both the sound and the next step.
        const bool alreadyOnline = api && api->cardManager().isOnline();
        GameSound::playSe(alreadyOnline ? kSePyneError : kSePyneSuccess, false);
        clearCardState();
        m_steps.change(alreadyOnline ? kErrorAlreadyOnline : kCardUseConfirm);
    } else if (state == kStateLoadFailed) {
        GameSound::playSe(kSePyneError, false);
        clearCardState();
        m_steps.change(kErrorConfirm);
    }
}

void LGameMode_test_opx3_cardReader::stepCardUseConfirm(bool entering)
{
    Opx3ApiManager* api = platform();
    if (entering) {
        m_userId = api ? api->cardManager().userId() : -1;
        const RJsonValue saveData = api ? api->getLoadedSaveData() : RJsonValue();
        const std::u16string name = shownName(saveData);
        // The loaded save goes to the play data on entry, before the question below is answered.
        // Without a manager it is an empty value.
        if (LGameData* data = LGameData::instance())
            data->readUserSaveData(saveData);
        m_layers.hideMessage();
        m_layers.detail()->setTextf(u"pyneId %d\nname %ls", m_userId, name);
        m_layers.detail()->setVisible(true);
        openButtons(u"このカードを使用しますか？", cardtexts::kYes, cardtexts::kNo, nullptr);
        return;
    }
    // Result 0 is the first button, Yes. Any other result counts as No and returns to the card
    // wait, where a new read starts.
    if (m_listener.result == 0) {
        if (api)
            api->beginOnlinePlay();
        m_steps.change(kUseProcSelect);
        return;
    }
    m_layers.detail()->setVisible(false);
    m_steps.change(kCardTouchWait);
}

void LGameMode_test_opx3_cardReader::stepRegisterQuestion(bool entering)
{
    if (entering) {
        openButtons(m_steps.step() == kCardRegQuestion ? u"このカードを登録しますか？" : u"この携帯を登録しますか？",
                    cardtexts::kYes, cardtexts::kNo, nullptr);
        return;
    }
    const bool accepted = m_listener.result == 0;
    // The manager is told of a No as well as a Yes, so its pending question is closed either way.
    // A Yes goes back to kCardProcWait because the card's processing still has to finish.
    if (Opx3ApiManager* api = platform())
        api->answerCardConfirm(accepted);
    clearCardState();
    if (accepted) {
        m_steps.change(kCardProcWait);
        return;
    }
    m_layers.detail()->setVisible(false);
    m_steps.change(kCardTouchWait);
}

void LGameMode_test_opx3_cardReader::stepError(bool entering)
{
    if (entering) {
        m_layers.showMessage(m_steps.step() == kErrorAlreadyOnline ? u"!!!! error !!!!\nすでにオンライン中です"
                                                                   : u"!!!! error !!!!");
        m_wait = kErrorWaitFrames;
        return;
    }
    if (RInputUtil::isTriggered(0, kA)) {
        m_layers.hideMessage();
        // stepCardProcWait leaves kStateReadFailed uncleared, so the reset has to happen here,
        // before the card wait polls the status again.
        clearCardState();
        GameSound::playSe(kSeEnter, false);
        m_steps.change(kCardTouchWait);
    }
}

void LGameMode_test_opx3_cardReader::stepUseProcSelect(bool entering)
{
    if (entering) {
        openButtons(u"動作選択", u"ユーザーデータのアップロード", u"ランキングデータのアップロード", u"終わる");
        return;
    }
    // The targets stand in the order of the buttons: the first answer uploads the user data, the
    // second the ranking data, and the last one fades out.
    changeByAnswer({kUserDataUpload, kRankDataUpload}, kFadeOut);
}

void LGameMode_test_opx3_cardReader::stepUpload(bool entering)
{
    Opx3ApiManager* api = platform();
    if (entering) {
        LGameData* data = LGameData::instance();
        const bool ranking = m_steps.step() == kRankDataUpload;
        if (ranking && api) {
            // The remainder is taken unsigned, so the score lies between 0 and 21599998 and fits
            // an int32_t: a draw of 21600000 gives 1. The same number is also formatted as the
            // record's time.
            const int32_t score = int32_t(RRandomUtil::global().next() % uint32_t(kScoreLimit));
            const std::u16string time = LGameData::formatFrameTime(score);
            api->addRankingRecord(kRankingId, score, 0, 3, &time);
        }
        // Both uploads end in this one save request. For a ranking upload the record has been
        // added just before it.
        if (api && data)
            api->requestSaveUser(data->makeUserSaveData());
        m_uploading = true;
        m_layers.showMessage(ranking ? u"ランキングデータ\nアップロード中・・・" : u"ユーザーデータ\nアップロード中・・・");
        if (ranking)
            m_wait = kRankingWaitFrames;
        return;
    }
    if (!api)
        m_uploading = false;
    else if (api->cardPhase() == Opx3ApiManager::kPhaseSaving) {
        // The status is judged only in the saving phase, so a number left from an earlier phase is
        // not taken for this upload's result.
        const int32_t state = api->cardStatus();
        if (state == kStateSaved) {
            m_uploading = false;
        } else if (state == kStateSaveFailed || state == kStateSaveRefused) {
            m_uploading = false;
            // A failure opens a notice but still counts as the end of the upload: the block below
            // returns to the menu just as it does after a success.
            LSubMode_dialog::openMessage(LSubMode_dialog::kNotice, u"データアップロードに失敗しました", kFailureFrames);
        }
    }
    if (!m_uploading) {
        m_layers.hideMessage();
        clearCardState();
        m_steps.change(kUseProcSelect);
    }
}
