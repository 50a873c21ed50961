/*
 * Runs one access code lookup as a chain of steps, with runStep dispatching on the current step
 * and the step methods choosing the next one through m_steps.change. stepStartRead opens the read,
 * stepWaitForCard polls the platform manager until it is done, and stepShowCode displays the
 * result. A failed read loops back to kStartRead with m_readFailed set, which changes the prompt
 * the next read shows. A read that was begun is ended on success, on failure and again on entering
 * the fade-out, so leaving early closes it too.
 */
#include "game/debug/LGameMode_test_opx3_cardAccessCodeDisp.h"

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"
#include "engine/input/RInputUtil.h"
#include "game/debug/CardTestSteps.h"
#include "game/app/GameSound.h"

namespace {

constexpr uint32_t kStart = 0x800;
constexpr uint32_t kPanelButton1 = 0x8;
constexpr int32_t kSePyneSuccess = 220;
constexpr int32_t kSePyneError = 221;
constexpr int32_t kBusyRetryFrames = 10;
constexpr int32_t kFailedRetryFrames = 60;
constexpr int32_t kConfirmPending = 9;
constexpr int32_t kNewCard = 1;
constexpr int32_t kDecline = 1;
constexpr size_t kCodeLength = 20;

constexpr const char16_t* kHoldAgain = u"Pyneを正常に読み取ることができませんでした。\n\nPyne対応カードまたは、おサイフケータイに対応した携帯電話を\nもう一度カードリーダーにかざしてください。\n\nSTARTボタンを押すとタイトル画面に戻ります。\n";
constexpr const char16_t* kHold = u"Pyne対応カードまたは、おサイフケータイに対応した携帯電話を\nカードリーダーにかざしてください。\n\nSTARTボタンを押すとタイトル画面に戻ります。\n";
constexpr const char16_t* kHoldButton = u"ボタン１を押している間だけ、アクセスコードが表示されます。\n\nSTARTボタンを押すとタイトル画面に戻ります。\n";

enum Step : int32_t {
    kFadeIn = 0,
    kStartRead = 1,
    kWaitForCard = 2,
    kShowCode = 3,
    kFadeOut = 4,
    kEnd = 5,
};

// The heading and the first 20 characters in five groups of four.
std::u16string codeText(const std::u16string& code)
{
    // The code 12345678901234567890 comes out as 1234 5678 9012 3456 7890 under the heading.
    // Characters past the twentieth are dropped, and a shorter code gives fewer groups or a short
    // last one.
    std::u16string text = u"あなたのアクセスコード\n";
    const std::u16string shown = code.substr(0, kCodeLength);
    for (size_t at = 0; at < shown.size(); at += 4) {
        // The space goes before each group but the first, so the line has none at its end.
        if (at > 0)
            text += u' ';
        text += shown.substr(at, 4);
    }
    return text;
}

}

void LGameMode_test_opx3_cardAccessCodeDisp::enter()
{
    m_layers.build(u"<Pyneカード：アクセスコード表示>", false, 300.0f, 200.0f, false);
    m_layers.detail()->setPosition(300.0f, 360.0f);
    m_readFailed = false;
    start(kLookupFrames, 0, {});
}

void LGameMode_test_opx3_cardAccessCodeDisp::beginUpdate()
{
    // Hidden by default, so letting go of the button needs no code of its own: stepShowCode turns
    // the text back on while it is held.
    m_layers.detail()->setVisible(false);
}

int32_t LGameMode_test_opx3_cardAccessCodeDisp::runStep(bool entering)
{
    switch (m_steps.step()) {
    case kFadeIn:
        cardtest::fadeIn(m_steps, entering, kStartRead);
        break;
    case kStartRead:
        stepStartRead();
        break;
    case kWaitForCard:
        stepWaitForCard();
        break;
    case kShowCode:
        stepShowCode(entering);
        break;
    case kFadeOut:
        if (entering) {
            // A lookup still running would keep the reader busy after the mode has gone.
            if (Opx3ApiManager* platform = Opx3ApiManager::instance())
                platform->endAccessCodeRead();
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

void LGameMode_test_opx3_cardAccessCodeDisp::stepStartRead()
{
    Opx3ApiManager* platform = Opx3ApiManager::instance();
    // A missing manager and a refused start are treated alike: the step selects itself again and
    // retries. m_readFailed is set here as well, so the prompt after such a retry is the one
    // asking for the card again.
    if (!platform || !platform->beginAccessCodeRead()) {
        m_layers.hideMessage();
        m_readFailed = true;
        m_wait = kBusyRetryFrames;
        m_steps.change(kStartRead);
        return;
    }
    if (m_readFailed)
        m_layers.showMessage(kHoldAgain, 1.0f, 0.5f, 0.5f);
    else
        m_layers.showMessage(kHold);
    m_steps.change(kWaitForCard);
}

void LGameMode_test_opx3_cardAccessCodeDisp::failRead()
{
    m_layers.hideMessage();
    GameSound::playSe(kSePyneError, false);
    m_readFailed = true;
    // The old read has to be ended before kStartRead begins another one.
    if (Opx3ApiManager* platform = Opx3ApiManager::instance())
        platform->endAccessCodeRead();
    m_wait = kFailedRetryFrames;
    m_steps.change(kStartRead);
}

void LGameMode_test_opx3_cardAccessCodeDisp::stepWaitForCard()
{
    // Tested before the lookup's result, so a code that arrives on the same update as the timeout
    // or Start is not shown. The read may still be open here; the fade-out ends it.
    if (m_timer == 0 || RInputUtil::isTriggered(0, kStart) || RInputUtil::isTriggered(1, kStart)) {
        m_steps.change(kFadeOut);
        return;
    }
    Opx3ApiManager* platform = Opx3ApiManager::instance();
    if (!platform)
        return;
    // An unknown card makes the manager ask for a confirmation. It is answered with kDecline at
    // once, without asking the player, and the lookup's end is then picked up on a later update.
    if (platform->cardStatus() == kConfirmPending && platform->cardManager().confirmKind() == kNewCard) {
        platform->cardManager().setConfirmAnswer(kDecline);
        return;
    }
    if (!platform->isAccessCodeReadDone())
        return;
    // A found but empty code has nothing to show: it counts as a failed read.
    if (!platform->isAccessCodeFound() || platform->accessCode().empty()) {
        failRead();
        return;
    }
    GameSound::playSe(kSePyneSuccess, false);
    // The text is built before the read is ended, so it does not depend on the code outliving the
    // read.
    m_layers.detail()->setText(codeText(platform->accessCode()));
    platform->endAccessCodeRead();
    m_steps.change(kShowCode);
}

void LGameMode_test_opx3_cardAccessCodeDisp::stepShowCode(bool entering)
{
    if (entering) {
        // The display gets its own 5400 frames in place of whatever was left of the lookup's 3600.
        m_timer = kShowingFrames;
        m_layers.showMessage(kHoldButton, 0.5f, 0.5f, 1.0f);
        return;
    }
    if (m_timer == 0 || RInputUtil::isTriggered(0, kStart)) {
        m_steps.change(kFadeOut);
        return;
    }
    if (RInputUtil::isHeld(0, kPanelButton1))
        m_layers.detail()->setVisible(true);
}
