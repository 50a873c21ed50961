/*
 * Reads a card and shows its access code while a button is held. The normal path is fade-in, start
 * of the read, wait for the card, result, code, fade-out and back to the previous mode; a card
 * that asks for confirmation detours through the terms and returns to the wait. `update` owns the
 * timing: it counts the time limit and the pauses, then calls `runStep` with a flag for a step's
 * first frame. Most steps only set up their display on that frame and do their work from the next
 * one. The lookup begun in `stepStartRead` must be ended on every way out, which `endLookup` does.
 */
#include "game/screens/LGameMode_opx3_cardAccessCodeConfirm.h"

#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameCardScreens.h"
#include "game/app/GameSound.h"
#include "game/screens/LCardTexts.h"
#include "game/screens/LSubMode_dialog.h"
#include "layout/LTextLayer.h"

namespace {

constexpr uint32_t kButtonStart = 0x800;
constexpr uint32_t kPanelButton1 = 0x8;
constexpr int32_t kMusicId = 30;
constexpr int32_t kSePyneSuccess = 220;
constexpr int32_t kSePyneError = 221;
constexpr int32_t kFadeInFrames = 30;
constexpr int32_t kFadeOutFrames = 10;
constexpr int32_t kMusicFadeMs = 30;
constexpr int32_t kPriority = 10;
constexpr uint16_t kFont = 2;
constexpr int32_t kNewCard = 1;
constexpr int32_t kCodeGroup = 4;
constexpr float kTimeTop = 80.0f;

constexpr const char16_t* kHoldAgain = u"Pyneを正常に読み取ることができませんでした。\n\nPyne対応カードまたは、おサイフケータイに対応した携帯電話を\nカードリーダーにかざしてください。\n\nスタートボタンを押すとタイトル画面に戻ります。\n";
constexpr const char16_t* kHold = u"Pyne対応カードまたは、おサイフケータイに対応した携帯電話を\nカードリーダーにかざしてください。\n\nスタートボタンを押すとタイトル画面に戻ります。\n";
constexpr const char16_t* kCodeHeading = u"あなたのアクセスコード\n";
constexpr const char16_t* kHoldButton = u"ボタン１を押している間だけ、アクセスコードが表示されます。\n\nスタートボタンを押すとタイトル画面に戻ります。\n";
constexpr const char16_t* kCannotRead = u"Pyneを読み取ることができません\n\nタイトル画面に戻ります。\n";

enum Step : int32_t {
    kFadeIn = 0,
    kStartRead = 1,
    kWaitForCard = 2,
    kResult = 3,
    kTerms = 4,
    kTermsAnswer = 5,
    kShowCode = 6,
    kCannotReadStep = 7,
    kLeave = 8,
    kBack = 9,
};

LGameMode* createAccessCodeConfirm()
{
    return new LGameMode_opx3_cardAccessCodeConfirm();
}

GameCardScreens* cards()
{
    return GameCardScreensSlot::get();
}

void endLookup()
{
    if (GameCardScreens* service = cards())
        service->endAccessCodeRead();
}

rs_ptr<LTextLayer> makeText(float scale)
{
    rs_ptr<LTextLayer> layer = new LTextLayer(0, kPriority, kFont, -1, -2);
    layer->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    layer->setScale(scale, scale);
    return layer;
}

// The heading, then the code in groups of four.
std::u16string codeText(const std::u16string& code)
{
    std::u16string text = kCodeHeading;
    for (size_t at = 0; at < code.size(); at += kCodeGroup) {
        if (at > 0)
            text += u' ';
        // substr stops at the end of the text, so a last group may be short: ten characters come
        // out as 4, 4 and 2.
        text += code.substr(at, kCodeGroup);
    }
    return text;
}

}

void LGameMode_opx3_cardAccessCodeConfirm::install()
{
    LGameMode::registerCreator(kGameModeCardAccessCodeConfirm, createAccessCodeConfirm);
}

void LGameMode_opx3_cardAccessCodeConfirm::enter()
{
    m_panel.build();
    m_time = makeText(1.0f);
    m_time->setColorRGBA(1.0f, 0.2f, 0.2f, 1.0f);
    m_time->setText(u"Time ??");
    // Needed before textWidth is read for centring on the next line.
    m_time->rebuild();
    m_time->setPosition(LCardMessagePanel::kCentreX - m_time->textWidth / 2.0f, kTimeTop);
    m_message = makeText(0.75f);
    m_message->setPosition(300.0f, 200.0f);
    m_code = makeText(0.75f);
    m_code->setPosition(300.0f, 360.0f);
    m_code->setVisible(false);
    m_readFailedBefore = false;
    m_dialog = nullptr;
    m_agreed = false;
    m_countdown = kCountdownFrames;
    // Only 0 counts as agreement, so -1 stands for no answer yet.
    m_listener.result = -1;
    m_steps.change(kFadeIn);
    GameSound::playBgm(kMusicId, 0, true);
    if (GameApp* app = GameApp::instance())
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
}

void LGameMode_opx3_cardAccessCodeConfirm::exit()
{
    m_dialog = nullptr;
}

void LGameMode_opx3_cardAccessCodeConfirm::onTimeUp()
{
    // Closes the terms dialog if it is still open; the step then reads the listener's result as
    // usual, and anything but 0 is a refusal.
    if (m_dialog)
        m_dialog->forceCancel();
    m_dialog = nullptr;
}

void LGameMode_opx3_cardAccessCodeConfirm::showTime()
{
    m_time->setVisible(true);
}

void LGameMode_opx3_cardAccessCodeConfirm::setMessage(const std::u16string& text, float r, float g, float b)
{
    m_message->setText(text);
    m_message->setColorRGBA(r, g, b, 1.0f);
}

void LGameMode_opx3_cardAccessCodeConfirm::retry(bool playError)
{
    m_message->clearText();
    if (playError)
        GameSound::playSe(kSePyneError, false);
    // Makes the next `stepStartRead` ask for the card again in red instead of showing the first
    // message.
    m_readFailedBefore = true;
    // `update` uses up this pause before it runs the new step, so the message stays blank for
    // kRetryFrames updates.
    m_wait = kRetryFrames;
    m_steps.change(kStartRead);
}

void LGameMode_opx3_cardAccessCodeConfirm::stepStartRead(bool entering)
{
    if (entering) {
        showTime();
        return;
    }
    GameCardScreens* service = cards();
    // Checked on each attempt, so a service that goes away between retries also ends in the
    // cannot-read message.
    if (!service || !service->isCardServiceAvailable()) {
        m_steps.change(kCannotReadStep);
        return;
    }
    if (!service->beginAccessCodeRead()) {
        // It ended a lookup that was still running.
        retry(false);
        return;
    }
    if (m_readFailedBefore)
        setMessage(kHoldAgain, 1.0f, 0.5f, 0.5f);
    else
        setMessage(kHold, 1.0f, 1.0f, 1.0f);
    m_steps.change(kWaitForCard);
}

void LGameMode_opx3_cardAccessCodeConfirm::stepWaitForCard(bool entering)
{
    if (entering) {
        showTime();
        return;
    }
    // Comes before the service is asked, so the player can leave, and the time limit holds, even
    // when no service answers.
    if (m_countdown == 0 || RInputUtil::isTriggered(0, kButtonStart) || RInputUtil::isTriggered(1, kButtonStart)) {
        m_steps.change(kLeave);
        return;
    }
    GameCardScreens* service = cards();
    if (!service)
        return;
    // Status 9 is handled as a question waiting for an answer. It must be answered, here or
    // through the terms, before the lookup can go on.
    if (service->cardStatus() == 9) {
        // A card without play data has no code to show.
        if (service->confirmKind() == kNewCard)
            service->declineConfirm();
        else
            m_steps.change(kTerms);
        return;
    }
    if (service->isAccessCodeReadDone())
        m_steps.change(kResult);
}

void LGameMode_opx3_cardAccessCodeConfirm::stepResult(bool entering)
{
    if (entering) {
        showTime();
        return;
    }
    GameCardScreens* service = cards();
    // A copy, taken before `endLookup` closes the lookup it came from.
    const std::u16string code = service ? service->accessCode() : std::u16string();
    // A found but empty code is no better than a failed lookup.
    if (service && service->isAccessCodeFound() && !code.empty()) {
        GameSound::playSe(kSePyneSuccess, false);
        // Only prepares the text. The layer stays hidden until `stepShowCode` sees the button
        // held.
        m_code->setText(codeText(code));
        endLookup();
        m_steps.change(kShowCode);
        return;
    }
    endLookup();
    retry(true);
}

void LGameMode_opx3_cardAccessCodeConfirm::stepTerms(bool entering)
{
    GameApp* app = GameApp::instance();
    if (entering) {
        m_time->setVisible(false);
        m_message->setVisible(false);
        if (app)
            app->countdown().counter = kTermsFrames;
        m_agreed = false;
        // Cleared before the dialog opens, so an answer from an earlier card cannot pass as
        // agreement to this one.
        m_listener.result = -1;
        // The dialog gets blank lines only to make its window tall enough; the terms themselves
        // are drawn over it by the panel, smaller and centred on y = 326.
        m_dialog = LSubMode_dialog::openButtons(&m_listener, LSubMode_dialog::kButtonRow, cardtexts::blank(), 0,
                                                cardtexts::kYes, cardtexts::kNo, nullptr);
        m_panel.showLow(0.65f, -34.0f, cardtexts::kTerms);
        return;
    }
    // Reached only after the dialog has closed, since this mode does not update while the dialog
    // is on top of it.
    m_agreed = m_listener.result == 0;
    if (app)
        app->countdown().counter = 0;
    m_panel.hide();
    m_steps.change(kTermsAnswer);
}

void LGameMode_opx3_cardAccessCodeConfirm::stepShowCode(bool entering)
{
    if (entering) {
        showTime();
        // Showing the code has its own time limit, whatever was left of the one for reading.
        m_countdown = kShowingFrames;
        m_message->setVisible(true);
        setMessage(kHoldButton, 0.5f, 0.5f, 1.0f);
        return;
    }
    if (m_countdown == 0 || RInputUtil::isTriggered(0, kButtonStart)) {
        m_steps.change(kLeave);
        return;
    }
    // `update` hides the code before every step, so it must be shown again on each frame the
    // button is held and disappears on the first update after release.
    if (RInputUtil::isHeld(0, kPanelButton1))
        m_code->setVisible(true);
}

int32_t LGameMode_opx3_cardAccessCodeConfirm::runStep(bool entering)
{
    GameApp* app = GameApp::instance();
    GameCardScreens* service = cards();
    switch (m_steps.step()) {
    case kFadeIn:
        if (entering) {
            if (app)
                app->fadeIn(1, kFadeInFrames);
        } else if (!app || !app->isFading(0)) {
            m_readFailedBefore = false;
            m_steps.change(kStartRead);
        }
        break;
    case kStartRead:
        stepStartRead(entering);
        break;
    case kWaitForCard:
        stepWaitForCard(entering);
        break;
    case kResult:
        stepResult(entering);
        break;
    case kTerms:
        stepTerms(entering);
        break;
    case kTermsAnswer:
        if (entering) {
            // The answer goes out on the first frame; the processing message then stays for
            // kProcessingFrames updates before the other branch runs.
            if (service)
                service->answerCardConfirm(m_agreed);
            m_panel.show(1.0f, cardtexts::kProcessing);
            if (!m_agreed)
                endLookup();
            m_wait = kProcessingFrames;
        } else {
            m_panel.hide();
            m_message->setVisible(true);
            if (m_agreed) {
                // After agreement the same lookup goes on, so the mode waits for its result
                // without starting a new one.
                m_steps.change(kWaitForCard);
            } else {
                endLookup();
                if (service)
                    service->resetCardPhase();
                m_steps.change(kLeave);
            }
        }
        break;
    case kShowCode:
        stepShowCode(entering);
        break;
    case kCannotReadStep:
        if (entering) {
            m_time->setVisible(false);
            setMessage(kCannotRead, 1.0f, 0.5f, 0.5f);
            // Keeps the message up for this many updates before the step runs again and leaves.
            m_wait = kCannotReadFrames;
            GameSound::playSe(kSePyneError, false);
        } else {
            m_steps.change(kLeave);
        }
        break;
    case kLeave:
        if (entering) {
            // Catches the exits by Start or time limit, where the lookup may still be running.
            endLookup();
            if (app)
                app->fadeOutBlack(1, kFadeOutFrames);
        } else if (!app || !app->isFading(0)) {
            // The music is stopped only once the fade is over, and the mode change waits for one
            // more update.
            GameSound::stopBgm(kMusicFadeMs);
            m_steps.change(kBack);
        }
        break;
    case kBack:
        if (app)
            app->requestChangeMode(app->modes().previousId());
        return 1;
    default:
        break;
    }
    return 0;
}

int32_t LGameMode_opx3_cardAccessCodeConfirm::update()
{
    if (exitRequested)
        return 1;
    // Only the top of the stack updates: a dialog this mode opened has closed.
    m_dialog = nullptr;
    m_code->setVisible(false);
    // Time stands still while the terms are being read and answered, but runs on during the pauses
    // below.
    if (m_steps.step() != kTerms && m_steps.step() != kTermsAnswer) {
        if (m_countdown > 0)
            --m_countdown;
        // Whole seconds at 60 updates each, rounded down: 125 shows 02, and the last 59 updates
        // show 00.
        m_time->setTextf(u"Time %02d", m_countdown / 60);
    }
    // Must come before takeEntry: a step chosen together with a pause still gets its first-frame
    // flag when the pause is over.
    if (m_wait > 0) {
        --m_wait;
        return 0;
    }
    return runStep(m_steps.takeEntry());
}
