/*
 * Takes a player from the title to the top menu as a chain of numbered steps: read a card or play
 * without one, confirm the holder, check the credit, start play, fetch the rankings. update() runs
 * at most one step per frame through runStep(); a question is opened when its step is entered and
 * its answer is read on a later run. Card progress arrives as status numbers from GameCardScreens,
 * which may be null. Refusals, timeouts and card failures meet in kBackOut. Both outcomes pass
 * kLeave and end in stepFinish(), where m_playStarted picks the next mode.
 */
#include "game/screens/LGameMode_opx3_cardReader.h"

#include "engine/core/RStringUtil.h"
#include "engine/core/RTextConverter.h"
#include "engine/input/RInputUtil.h"
#include "game/app/GameApp.h"
#include "game/app/GameCardScreens.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/play/CTovFieldWorld.h"
#include "game/screens/LCardTexts.h"
#include "game/screens/LSubMode_dialog.h"
#include "layout/LTextLayer.h"

#include <vector>

namespace {

constexpr GameModeId kGameModeTopMenu = 3;
constexpr uint32_t kButtonStart = 0x800;
constexpr int32_t kMusicId = 30;
constexpr int32_t kSePyneSuccess = 220;
constexpr int32_t kSePyneError = 221;
constexpr int32_t kBackgroundField = 1000;
constexpr int32_t kFadeInFrames = 30;
constexpr int32_t kFadeOutFrames = 10;
constexpr int32_t kMusicFadeMs = 30;
constexpr int32_t kStartFrames = 60;
constexpr int32_t kLoadingIconKind = 2;
// enter() clears the request slots from 0 up to this one; a failed ranking download clears this
// one alone.
constexpr int32_t kRankingSlot = 2;
constexpr int32_t kRankingCategories = 3;
// Ranking ids run on over the categories without gaps: category 0 holds 1 to 80, category 1 holds
// 81 to 160 and category 2 holds 161 to 240.
constexpr int32_t kRankingsPerCategory = 80;
constexpr int32_t kFramesPerMinute = 3600;
// The confirmKind() value that leads to the new-card question; followRead() sends any other kind
// to the mobile terms.
constexpr int32_t kNewCard = 1;
constexpr float kCentreX = LCardMessagePanel::kCentreX;
constexpr int32_t kPriority = 3;
constexpr uint16_t kFont = 2;

constexpr const char16_t* kHold = u"Pyne対応カードまたは、おサイフケータイに対応した携帯電話を\nカードリーダーにかざしてください。\nスタートボタンを押すとPyneを使用せずにゲームを始めます。";
constexpr const char16_t* kReading = u"Pyne読み込み中…";
constexpr const char16_t* kUseThisCard = u"このPyneを使用しますか？\n\n";
constexpr const char16_t* kNoCard = u"Pyneを使用せずにプレイを開始しますか？";
constexpr const char16_t* kNewCardText = u"　　　　　　　　　新規のPyneを読み込みました\n\nこのPyneでプレイするにはプレイデータを作成する必要があります。\nプレイデータを作成すると\nPyne紛失時などのデータ移行先には使用できません。\nよろしいですか？";
constexpr const char16_t* kCardInUse = u"　　　　　　　　　　\tPyneが使用できません\n\nこのPyneは前回のプレイが正常に終了されていない可能性があります。\n15分程度時間をおいてから使用してください。";
constexpr const char16_t* kReadFailed = u"Pyne対応カードの読み込みに失敗しました。";
constexpr const char16_t* kInsertCredit = u"クレジットをいれてください。";
constexpr const char16_t* kStartText = u"プレイを開始します";
constexpr const char16_t* kRankingFailed = u"ランキングデータの取得に失敗しました";

// The values leave this class through s_step and publishedStep(), so renumbering a step changes
// what the readers of that value see. There is no step 6.
enum Step : int32_t {
    kFadeIn = 0,
    kWaitForCard = 1,
    kReadingCard = 2,
    kLoadUser = 3,
    kConfirmHolder = 4,
    kPlayWithoutCard = 5,
    kMobileTerms = 7,
    kMobileAnswer = 8,
    kNewCardQuestion = 9,
    kNewCardAnswer = 10,
    kCardInUseStep = 11,
    kReadFailedStep = 12,
    kCredit = 13,
    kInsertCreditStep = 14,
    kStartStep = 15,
    kBeginPlay = 16,
    kBackOut = 17,
    kLeave = 18,
    kRankings = 19,
    kRankingFailedStep = 20,
    kFinish = 21,
};

LGameMode* createCardReader()
{
    return new LGameMode_opx3_cardReader();
}

// May be null. The helpers below turn that into offline, status 0 or no action, so the steps can
// call them without a check of their own.
GameCardScreens* cards()
{
    return GameCardScreensSlot::get();
}

bool isOnline()
{
    const GameCardScreens* service = cards();
    return service && service->isOnline();
}

// Status 0 also stands for a missing service: stepWaitForCard() goes on waiting on it, while
// stepReading() takes it as a failed read.
int32_t cardStatus()
{
    const GameCardScreens* service = cards();
    return service ? service->cardStatus() : 0;
}

void resetCardPhase()
{
    if (GameCardScreens* service = cards())
        service->resetCardPhase();
}

void cancelRead()
{
    if (GameCardScreens* service = cards())
        service->cancelCardRead();
}

// The counter lives in GameApp and is only set and read here; nothing in this class counts it
// down.
GameCountdown* countdown()
{
    GameApp* app = GameApp::instance();
    return app ? &app->countdown() : nullptr;
}

void setCountdown(int32_t frames)
{
    if (GameCountdown* c = countdown())
        c->counter = frames;
}

// Without an app this is 0, which stepWaitForCard() and kInsertCreditStep take as time run out.
int32_t countdownLeft()
{
    const GameCountdown* c = countdown();
    return c ? c->counter : 0;
}

bool isFading()
{
    const GameApp* app = GameApp::instance();
    return app && app->isFading(0);
}

void playSe(int32_t id)
{
    GameSound::playSe(id, false);
}

}

void LGameMode_opx3_cardReader::install()
{
    LGameMode::registerCreator(kGameModeCardReader, createCardReader);
}

// Defaulted here and not in the header, because the header only forward-declares CTovFieldWorld
// and the unique_ptr to it needs the complete type to delete it.
LGameMode_opx3_cardReader::LGameMode_opx3_cardReader() = default;
LGameMode_opx3_cardReader::~LGameMode_opx3_cardReader() = default;

// Steps must be changed through here and not on m_steps directly, or publishedStep() would go on
// reporting the old step.
void LGameMode_opx3_cardReader::change(int32_t next)
{
    m_steps.change(next);
    s_step = next;
}

// Resets what an earlier run can leave behind, including s_playStarted, since statics outlive the
// mode object. The name layer is built hidden and stays so until stepConfirmHolder() fills it.
void LGameMode_opx3_cardReader::enter()
{
    GameApp* app = GameApp::instance();
    m_panel.build();
    m_nameText = new LTextLayer(0, kPriority, kFont, 0, 0);
    m_nameText->setColorRGBA(0.5f, 0.5f, 1.0f, 1.0f);
    m_nameText->setScale(0.75f, 0.75f);
    m_nameText->setPosition(kCentreX, 340.0f);
    m_nameText->setVisible(false);
    m_backgroundReady = false;
    m_dialog = nullptr;
    m_agreed = false;
    m_userId = -1;
    m_name.clear();
    m_listener.result = -1;
    m_wait = 0;
    m_playStarted = false;
    s_playStarted = false;

    if (LGameData* data = LGameData::instance())
        data->showPlayTimer(false);
    if (GameCardScreens* service = cards()) {
        for (int32_t slot = 0; slot <= kRankingSlot; ++slot)
            service->clearRequestSlot(slot);
    }
    change(kFadeIn);
    GameSound::playBgm(kMusicId, 0, true);
    if (app)
        app->fadeOut(1, 0.0f, 0.0f, 0.0f, 1.0f, 0);
}

// The world is cleared before it is released. m_dialog is only forgotten, as this class never
// deletes it.
void LGameMode_opx3_cardReader::exit()
{
    if (m_background)
        m_background->clear();
    m_background.reset();
    m_dialog = nullptr;
}

// Cancels the open dialog. The step behind a question then reads m_listener.result on its next
// run; ask() has preset that to -1, so a cancel that does not write 0 counts as a no.
void LGameMode_opx3_cardReader::onTimeUp()
{
    if (m_dialog)
        m_dialog->forceCancel();
    m_dialog = nullptr;
}

// The steps read result 0 as kYes and everything else as a no. Setting -1 before opening keeps the
// 0 of an earlier question from answering this one.
void LGameMode_opx3_cardReader::ask(const std::u16string& text)
{
    m_listener.result = -1;
    m_dialog = LSubMode_dialog::openButtons(&m_listener, LSubMode_dialog::kButtonRow, text, 0, cardtexts::kYes, cardtexts::kNo, nullptr);
}

void LGameMode_opx3_cardReader::notify(const std::u16string& text, int32_t frames)
{
    m_dialog = LSubMode_dialog::openMessage(LSubMode_dialog::kStandard, text, frames);
}

// Stops the countdown and hides the panel before moving on, so the next step does not inherit a
// running question. For other statuses it changes nothing, and the caller stays in its step.
bool LGameMode_opx3_cardReader::followRead(int32_t status)
{
    switch (status) {
    case 3:
        setCountdown(0);
        m_panel.hide();
        change(kReadingCard);
        return true;
    case 4:
        setCountdown(0);
        m_panel.hide();
        // The read is over here, so its phase is reset before stepLoadUser() sends a new request
        // and watches the same cardStatus().
        resetCardPhase();
        change(kLoadUser);
        return true;
    // The phase is not reset here: the card still waits for a reply, which the answer step passes
    // on with answerCardConfirm().
    case 9: {
        setCountdown(0);
        m_panel.hide();
        const GameCardScreens* service = cards();
        change(service && service->confirmKind() == kNewCard ? kNewCardQuestion : kMobileTerms);
        return true;
    }
    default:
        return false;
    }
}

// Leaves on a card status, on Start or when the countdown is at 0. The status is looked at first,
// so a card found in the same frame as Start wins. Start and the timeout cancel the read, but a
// found card does not, because its read is still needed.
void LGameMode_opx3_cardReader::stepWaitForCard(bool entering)
{
    if (entering) {
        setCountdown(kQuestionFrames);
        if (GameCardScreens* service = cards())
            service->startCardRead(0);
        m_panel.show(0.9f, kHold);
        return;
    }
    if (countdownLeft() > 0) {
        if (followRead(cardStatus()))
            return;
        if (RInputUtil::isTriggered(0, kButtonStart)) {
            m_panel.hide();
            cancelRead();
            change(kPlayWithoutCard);
        }
        return;
    }
    m_panel.hide();
    cancelRead();
    change(kBackOut);
}

void LGameMode_opx3_cardReader::stepReading(bool entering)
{
    if (entering) {
        m_panel.show(1.0f, kReading);
        return;
    }
    // Statuses 0 and 6 need no reset here because kReadFailedStep resets the phase when it is
    // entered. A status without a case, such as 3, leaves the panel up and the step waiting.
    switch (const int32_t status = cardStatus()) {
    case 0:
    case 6:
        m_panel.hide();
        change(kReadFailedStep);
        playSe(kSePyneError);
        break;
    case 4:
        resetCardPhase();
        change(kLoadUser);
        break;
    case 5:
        m_panel.hide();
        resetCardPhase();
        change(kReadFailedStep);
        playSe(kSePyneError);
        break;
    case 9:
        // Uses the same branch as stepWaitForCard(), so the choice between the new-card question
        // and the mobile terms is made in one place.
        followRead(status);
        break;
    default:
        break;
    }
}

// Sends one request on entry, then waits for status 13 (loaded) or 14 (failed). Any other status
// keeps it in this step with the reading text shown.
void LGameMode_opx3_cardReader::stepLoadUser(bool entering)
{
    GameCardScreens* service = cards();
    if (entering) {
        LGameData* data = LGameData::instance();
        if (service && data)
            service->requestLoadUser(data->makeUserDataKeyList());
        m_panel.show(1.0f, kReading);
        return;
    }
    const int32_t status = cardStatus();
    if (status == 13) {
        m_panel.hide();
        // A holder who is still marked as playing is turned away before the name or save data is
        // taken over. The flag is read before the phase is reset below.
        if (service && service->isHolderPlaying()) {
            playSe(kSePyneError);
            change(kCardInUseStep);
        } else {
            playSe(kSePyneSuccess);
            change(kConfirmHolder);
        }
        resetCardPhase();
    } else if (status == 14) {
        m_panel.hide();
        change(kReadFailedStep);
        playSe(kSePyneError);
        resetCardPhase();
    }
}

// Fills m_name and hands the loaded save data to LGameData, even when no name was found. Without a
// service, a default RJsonValue takes the place of the save data.
void LGameMode_opx3_cardReader::takeHolderName()
{
    GameCardScreens* service = cards();
    const RJsonValue saveData = service ? service->loadedSaveData() : RJsonValue();
    // The name comes from the server: anything but a string counts as none.
    const RJsonValue name = saveData.get(u"name");
    m_name.clear();
    // Decoding comes first so that a percent sign it yields is replaced as well. With the
    // full-width sign a name cannot act as a format directive: "50%" becomes "50％".
    if (name.type() == RJsonValue::String)
        m_name = RStringUtil::replaceAll(RStringUtil::decodeXmlEntities(name.stringView()), u"%", u"％");
    // Also reached when the loaded name is an empty string. The default name comes as UTF-8 bytes
    // and is converted for m_name.
    if (m_name.empty() && service) {
        const std::string fallback = service->defaultPlayerName();
        RTextConverter::toWString(m_name, fallback.data(), fallback.size(), RTextEncoding::UTF8);
    }
    if (LGameData* data = LGameData::instance())
        data->readUserSaveData(saveData);
}

// The second run comes after the dialog has closed, so the name is hidden first, whatever the
// answer. Only a yes begins online play, and it does so before the credit is checked.
void LGameMode_opx3_cardReader::stepConfirmHolder(bool entering)
{
    GameCardScreens* service = cards();
    if (entering) {
        m_panel.hide();
        setCountdown(kQuestionFrames);
        m_userId = service ? service->userId() : -1;
        takeHolderName();
        m_nameText->setText(m_name);
        m_nameText->rebuild();
        // Centres the name at its drawn size: a textWidth of 400 is 300 wide at scale 0.75, so x
        // is kCentreX - 150. The text is set and rebuilt first because the width depends on it.
        m_nameText->setPosition(kCentreX - m_nameText->textWidth * 0.75f / 2.0f, 340.0f);
        m_nameText->setVisible(true);
        ask(kUseThisCard);
        return;
    }
    m_nameText->setVisible(false);
    if (m_listener.result != 0) {
        change(kBackOut);
        return;
    }
    if (service)
        service->beginOnlinePlay();
    change(kCredit);
}

// Downloads ids 1 to 240 in 24 requests of ten, one at a time. Each run after the entry first
// handles a failed or busy request, then parses the batch that has arrived, then sends the next
// one.
void LGameMode_opx3_cardReader::stepRankings(bool entering)
{
    GameApp* app = GameApp::instance();
    GameCardScreens* service = cards();
    if (entering) {
        if (!isOnline() || !service) {
            change(kFinish);
            return;
        }
        m_rankingsDone = false;
        m_rankingCategory = 0;
        m_rankingIndex = 0;
        if (app)
            app->showLoadingIcon(kLoadingIconKind);
        return;
    }
    if (!service)
        return;
    if (service->isRankingRequestFailed()) {
        service->clearRequestSlot(kRankingSlot);
        change(kRankingFailedStep);
        return;
    }
    if (service->isRankingRequestBusy())
        return;
    // Both counters are 0 only before the first request, when there is no answer to parse. After
    // the last batch the category is 3, so that answer is still taken.
    if (m_rankingCategory != 0 || m_rankingIndex != 0) {
        if (LGameData* data = LGameData::instance())
            data->parseRankingRecords(service->rankings());
    }
    if (!m_rankingsDone) {
        std::vector<int32_t> ids;
        // The index wraps at 80 into the next category: category 0 with index 79 gives id 80, and
        // the next id is 1 * 80 + 0 + 1 = 81. Because 240 divides by ten, no batch is short or
        // empty.
        while (ids.size() < static_cast<size_t>(kRankingBatch) && m_rankingCategory < kRankingCategories) {
            ids.push_back(m_rankingCategory * kRankingsPerCategory + m_rankingIndex + 1);
            if (++m_rankingIndex == kRankingsPerCategory) {
                m_rankingIndex = 0;
                ++m_rankingCategory;
            }
        }
        service->requestRankings(ids);
        // Set when the last request is sent, not when it is answered. The next run that finds the
        // request finished parses that answer and then leaves the step.
        m_rankingsDone = m_rankingCategory == kRankingCategories;
        return;
    }
    if (app && app->loadingIcon().layer)
        app->loadingIcon().layer->stop();
    change(kFinish);
}

int32_t LGameMode_opx3_cardReader::stepFinish()
{
    GameApp* app = GameApp::instance();
    if (m_playStarted) {
        if (LGameData* data = LGameData::instance()) {
            // Three extra minutes give 3 * 3600 + 25260 = 36060 frames, which is 10 minutes and 1
            // second at 60 frames a second.
            data->playTimer().remaining = SystemSaveData::getExtraMinutes() * kFramesPerMinute + kBaseplayFrames;
            data->showPlayTimer(true);
        }
        if (app)
            app->requestChangeMode(kGameModeTopMenu);
    } else {
        GameSound::stopBgm(kMusicFadeMs);
        if (app)
            app->requestChangeMode(kGameModeTitle);
    }
    return 1;
}

// Handles the current step once. A change() made here takes effect on the next run, and only
// kFinish returns 1.
int32_t LGameMode_opx3_cardReader::runStep(bool entering)
{
    GameApp* app = GameApp::instance();
    GameCardScreens* service = cards();
    switch (m_steps.step()) {
    case kFadeIn:
        if (entering) {
            m_background = std::make_unique<CTovFieldWorld>(GameApp::world(), app ? app->effectLoader() : nullptr);
            // A failed setup only leaves the world without updates; the steps go on in front of
            // it.
            m_backgroundReady = m_background->setup(kBackgroundField) == CTovFieldWorld::kSetupDone;
            if (app)
                app->fadeIn(1, kFadeInFrames);
        } else if (!isFading()) {
            change(isOnline() ? kWaitForCard : kPlayWithoutCard);
        }
        break;
    case kWaitForCard:
        stepWaitForCard(entering);
        break;
    case kReadingCard:
        stepReading(entering);
        break;
    case kLoadUser:
        stepLoadUser(entering);
        break;
    case kConfirmHolder:
        stepConfirmHolder(entering);
        break;
    // Reached with Start from stepWaitForCard(), or straight from kFadeIn when offline.
    case kPlayWithoutCard:
        if (entering) {
            setCountdown(kQuestionFrames);
            ask(kNoCard);
        } else {
            setCountdown(0);
            change(m_listener.result == 0 ? kCredit : kBackOut);
        }
        break;
    // The two questions share their flow and differ in text and answer step. For the terms the
    // dialog text is blank and the dialog only supplies the buttons, while m_panel shows the text.
    case kMobileTerms:
    case kNewCardQuestion:
        if (entering) {
            setCountdown(kConfirmFrames);
            m_agreed = false;
            if (m_steps.step() == kMobileTerms) {
                ask(cardtexts::blank());
                m_panel.showLow(0.65f, -34.0f, cardtexts::kTerms);
            } else {
                ask(kNewCardText);
            }
        } else {
            // Kept in a member because the reply is sent only in the answer step that follows.
            m_agreed = m_listener.result == 0;
            setCountdown(0);
            m_panel.hide();
            change(m_steps.step() == kMobileTerms ? kMobileAnswer : kNewCardAnswer);
        }
        break;
    case kMobileAnswer:
    case kNewCardAnswer:
        if (entering) {
            if (service)
                service->answerCardConfirm(m_agreed);
            m_panel.show(1.0f, cardtexts::kProcessing);
            m_wait = kProcessingFrames;
        } else {
            m_panel.hide();
            if (m_agreed) {
                // After a yes, the mobile terms go back to stepReading() to wait for the read to
                // go on, while a new card goes straight to stepLoadUser().
                change(m_steps.step() == kMobileAnswer ? kReadingCard : kLoadUser);
            } else {
                resetCardPhase();
                change(kBackOut);
            }
        }
        break;
    case kCardInUseStep:
    case kReadFailedStep:
        if (entering) {
            resetCardPhase();
            notify(m_steps.step() == kCardInUseStep ? kCardInUse : kReadFailed, kNoticeFrames);
        } else {
            change(kBackOut);
        }
        break;
    // Asks nothing and picks the next step on its first run. A missing service counts as no
    // credit.
    case kCredit:
        change(service && service->hasCredit() ? kStartStep : kInsertCreditStep);
        break;
    // Credit is checked before the countdown, so a credit that arrives in the last frame still
    // counts.
    case kInsertCreditStep:
        if (entering) {
            setCountdown(kQuestionFrames);
            m_panel.show(1.0f, kInsertCredit);
        } else if (service && service->hasCredit()) {
            setCountdown(0);
            change(kStartStep);
        } else if (countdownLeft() <= 0) {
            change(kBackOut);
        }
        break;
    case kStartStep:
        if (entering)
            notify(kStartText, kStartFrames);
        else
            change(kBeginPlay);
        break;
    // Both flags must be set before kLeave runs: with m_playStarted false, that step ends the play
    // and clears the user. s_playStarted is the copy that outside readers see.
    case kBeginPlay:
        if (service)
            service->beginPlaySequence();
        m_playStarted = true;
        s_playStarted = true;
        change(kLeave);
        break;
    // After cancelling, waits until the reader reports state 0, so the mode does not leave in the
    // middle of a read. Offline or without a service there is nothing to wait for.
    case kBackOut:
        if (entering) {
            cancelRead();
            resetCardPhase();
        } else if (!isOnline() || !service || service->readerState() == 0) {
            change(kLeave);
        }
        break;
    case kLeave:
        if (entering) {
            setCountdown(0);
            if (!m_playStarted && service) {
                service->endPlay();
                service->clearUser();
            }
            if (app)
                app->fadeOutBlack(1, kFadeOutFrames);
        } else if (!isFading()) {
            change(m_playStarted ? kRankings : kFinish);
        }
        break;
    case kRankings:
        stepRankings(entering);
        break;
    case kRankingFailedStep:
        if (entering)
            notify(kRankingFailed, kNoticeFrames);
        else
            change(kFinish);
        break;
    case kFinish:
        return stepFinish();
    default:
        break;
    }
    return 0;
}

int32_t LGameMode_opx3_cardReader::update()
{
    if (exitRequested)
        return 1;
    // Only the top of the stack updates: a dialog this mode opened has closed.
    m_dialog = nullptr;
    // While a wait runs, neither the step nor the background is updated: the 120 set by an answer
    // step skips the next 120 updates, and the one after them runs the step again.
    if (m_wait > 0) {
        --m_wait;
        return 0;
    }
    const int32_t done = runStep(m_steps.takeEntry());
    // Comes after the step, so a world set up in kFadeIn gets its first update in the same frame.
    if (m_backgroundReady && m_background)
        m_background->update();
    return done;
}
