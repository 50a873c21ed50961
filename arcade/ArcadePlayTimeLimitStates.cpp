/*
 * Runs the play from the continue offer to its outcome, one state per call. The offer plays, then
 * the countdown takes the choice; deciding leads through the closing message either to kGranting
 * and kGranted, which refill the play timer and return to idle, or to kEndSave and kGameOver,
 * which wait for the user's save and request the game-over mode. The play state of m_message paces
 * the steps around the choice, while m_countdown measures the time left to choose. endPlay() is
 * also entered directly from the idle state.
 */
#include "arcade/ArcadePlayTimeLimit.h"

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"
#include "arcade/ZNDaemonManager.h"
#include "engine/input/RInputUtil.h"
#include "engine/movie/MovieClock.h"
#include "engine/movie/PlayerContext.h"
#include "engine/movie/RMovie.h"
#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"
#include "game/screens/LSubMode_dialog.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadePyne.h"
#include "script/TatTransitionCaptureEffectFunc.h"

#include <mutex>

namespace {

constexpr GameModeId kGameModeGameOver = 12;
constexpr int16_t kPlaying = 1;
constexpr int16_t kAtStopFrame = 2;
constexpr int16_t kIdleLayer = 0;
constexpr int16_t kOnce = 0;
constexpr int16_t kHold = 1;
constexpr int16_t kLoop = 2;
// Union of the two masks below, 0xA000 | 0x14000 = 0x1E000, so a button of either direction makes
// the first choice.
constexpr uint32_t kChooseButtons = 0x1E000;
constexpr uint32_t kTowardsContinue = 0xA000;
constexpr uint32_t kTowardsGiveUp = 0x14000;
constexpr uint32_t kDecide = 0x1;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeTick = 5;
constexpr int32_t kSeSelect = 135;
constexpr float kCoinRewindFrame = 10.0f;
constexpr int32_t kTickFrames = 60;
constexpr int32_t kGrantTickFrame = 30;
constexpr int32_t kPlayCode = 111;
constexpr int32_t kLogContinue = 1;
constexpr int32_t kGameOverTransition = 10;
constexpr int32_t kGameOverTransitionMs = 1000;
constexpr int32_t kFailureFrames = 600;

// The message's animations.
constexpr int16_t kAnimeOfferWithCredit = 0;
constexpr int16_t kAnimeOfferWithoutCredit = 7;
constexpr int16_t kAnimeContinueChosen = 1;
constexpr int16_t kAnimeGiveUpWithCredit = 2;
constexpr int16_t kAnimeGiveUpWithoutCredit = 8;
constexpr int16_t kAnimeContinueClosing = 3;
constexpr int16_t kAnimeGiveUpClosing = 4;
constexpr int16_t kAnimeContinueMessage = 5;
constexpr int16_t kAnimeChoiceWithCredit = 6;
constexpr int16_t kAnimeChoiceWithoutCredit = 9;
constexpr int16_t kAnimeGranting = 10;
constexpr int16_t kAnimeCountdown = 11;

bool isFinished(const LSsLayer& layer)
{
    // Resting at the stop frame counts as finished, as does a layer that is not playing at all.
    return layer.getPlayState() != kPlaying;
}

// Continuing needs the platform and free play or a credit.
bool creditFlag()
{
    return Opx3ApiManager::instance() &&
           (qx::arcadelib::Credit_isFreePlay() || qx::arcadelib::Credit_getCredit() != 0);
}

// The inputs change a choice only while credits were bought: under free
// play the choice stays on continue.
bool canChangeChoice()
{
    return Opx3ApiManager::instance() && !qx::arcadelib::Credit_isFreePlay() &&
           qx::arcadelib::Credit_getCredit() != 0;
}

RSoundChannel* movieChannel(const RMovie& movie)
{
    RSoundManager* sound = RSoundManager::s_instance;
    return sound && movie.context && movie.context->soundChannel >= 0 ? sound->channel(movie.context->soundChannel)
                                                                       : nullptr;
}

// The movie's clock holds while the countdown is up and then skips the
// time it held.
void pauseMovie(bool pause)
{
    RMovie* movie = RMovie::instance();
    // Returning when the movie is already in the wanted state keeps a repeated pause from
    // overwriting pauseMs and a repeated resume from shifting startMs twice.
    if (!movie || !movie->playing || !movie->context || bool(movie->paused) == pause)
        return;
    const uint32_t now = movieWin32_libvpx::movieMilliseconds();
    // A movie started at 1000, held at 5000 and resumed at 8000 gets startMs 4000, so its elapsed
    // time is 4000 both before and after the hold.
    if (pause)
        movie->context->pauseMs = now;
    else
        movie->context->startMs += now - movie->context->pauseMs;
    movie->paused = pause ? 1 : 0;
    if (RSoundManager* sound = RSoundManager::s_instance) {
        std::scoped_lock lock(sound->lock());
        if (RSoundChannel* channel = movieChannel(*movie))
            channel->setPaused(pause);
    }
}

} // namespace

void ArcadePlayTimeLimit::setDigits(Colour colour)
{
    static const char* const kPartNames[kPlaceCount] = {"_SK_continue_txt_num_02", "_SK_continue_txt_num_01"};
    // The overrides are set for the message's current animation, so this has to run after play().
    for (int32_t place = 0; place < kPlaceCount; ++place)
        m_message->setPartOverrideByName(m_message->anime(), kPartNames[place], m_digits[size_t(colour)][size_t(place)]);
}

void ArcadePlayTimeLimit::playMessage(int16_t anime, int16_t endMode, Colour colour)
{
    m_message->play(anime, endMode);
    setDigits(colour);
}

void ArcadePlayTimeLimit::stopLayers()
{
    m_countdown->stop();
    m_message->stop();
}

int32_t ArcadePlayTimeLimit::setContinueMessage(int32_t kind, bool credit)
{
    if (kind == 1) {
        playMessage(kAnimeContinueMessage, kLoop, kWhite);
        return 0;
    }
    if (kind != 2)
        return 0;
    const int16_t wanted = credit ? kAnimeChoiceWithCredit : kAnimeChoiceWithoutCredit;
    // Started only when the animation differs or is idle, so calling this every frame does not
    // restart it from the beginning.
    if (m_message->anime() != wanted || m_message->getPlayState() == kIdleLayer)
        playMessage(wanted, kLoop, credit ? kBlack : kGreen);
    if (m_message->getPlayState() != kAtStopFrame)
        return 0;
    m_message->setPlayState(kPlaying);
    return 1;
}

void ArcadePlayTimeLimit::update()
{
    if (!m_message)
        return;
    switch (m_state) {
    case kIdle:
        updateIdle();
        break;
    case kOffer: {
        // Together with the state this makes isOfferShown() true from here until the closing
        // message has ended.
        m_active = true;
        m_choice = kNoChoice;
        pauseMovie(true);
        const bool credit = creditFlag();
        m_message->play(credit ? kAnimeOfferWithCredit : kAnimeOfferWithoutCredit, kHold);
        m_message->clearPartOverrides();
        setDigits(credit ? kWhite : kGreen);
        m_state = kOfferShowing;
        break;
    }
    case kOfferShowing:
        // The countdown starts only after the offer has played, so the offer's length takes
        // nothing from the time to choose.
        if (isFinished(*m_message)) {
            m_countdown->play(kAnimeCountdown, kHold);
            m_state = kCountdown;
        }
        break;
    case kCountdown:
        updateCountdown();
        break;
    case kDecided:
        if (isFinished(*m_message)) {
            m_message->play(m_choice == kContinue ? kAnimeContinueClosing : kAnimeGiveUpClosing, kHold);
            m_countdown->stop();
            if (m_choice == kContinue)
                setDigits(kWhite);
            m_state = kClosing;
        }
        break;
    case kClosing:
        if (!isFinished(*m_message))
            break;
        if (m_choice != kContinue) {
            endPlay();
            break;
        }
        m_message->play(kAnimeGranting, kOnce);
        // The state changes in the same frame, so the platform is told of the continue once.
        m_state = kGranting;
        continueOnPlatform();
        break;
    case kGranting:
        // Ticks at frames 30, 90, 150 and so on, by the whole part of the position.
        if (int32_t(m_message->framePosition()) % kTickFrames == kGrantTickFrame)
            GameSound::playSe(kSeTick, false);
        if (isFinished(*m_message))
            m_state = kGranted;
        break;
    case kGranted:
        grantContinue();
        break;
    case kEndSave:
        waitForEndSave();
        break;
    case kGameOver:
        enterGameOver();
        break;
    default:
        break;
    }
}

void ArcadePlayTimeLimit::updateCountdown()
{
    // A coin winds the countdown back to frame 10, which gives time to choose again.
    if (arcade::ZNDaemonManager::takeCoinEvent())
        m_countdown->setFramePosition(kCoinRewindFrame);
    const bool credit = creditFlag();
    const bool changeable = canChangeChoice();
    if (m_choice == kNoChoice) {
        // The first press selects a default, whichever direction it is: continue with a credit,
        // give up without.
        if (RInputUtil::isPressedByAnyPlayer(kChooseButtons)) {
            m_choice = credit ? kContinue : kGiveUp;
            setContinueMessage(2, credit);
            GameSound::playSe(kSeSelect, false);
        }
        if (Opx3ApiManager* platform = Opx3ApiManager::instance(); platform && platform->hasCredit()) {
            m_choice = kContinue;
            setContinueMessage(2, credit);
        }
    } else {
        if (RInputUtil::isPressedByAnyPlayer(kTowardsContinue) && m_choice == kGiveUp && changeable) {
            m_choice = kContinue;
            GameSound::playSe(kSeSelect, false);
            setContinueMessage(2, credit);
        }
        if (RInputUtil::isPressedByAnyPlayer(kTowardsGiveUp) && m_choice == kContinue && changeable) {
            m_choice = kGiveUp;
            GameSound::playSe(kSeSelect, false);
        }
    }
    // Continue does not stand without a credit. This runs before decideCountdown(), so the decide
    // button cannot accept it either.
    if (m_choice == kContinue && !credit)
        m_choice = kGiveUp;
    // Repeated each frame: it sets the message going again when it rests at its stop frame, and
    // swaps animation 6 for 9, or back, when the credit changes.
    if (m_choice == kGiveUp)
        setContinueMessage(2, credit);
    decideCountdown(credit);
}

void ArcadePlayTimeLimit::decideCountdown(bool credit)
{
    // A countdown that has run out overrides even a continue choice. The decide button counts only
    // once a choice exists.
    const bool runOut = isFinished(*m_countdown);
    if (runOut)
        m_choice = kGiveUp;
    if (runOut || (m_choice != kNoChoice && RInputUtil::isPressedByAnyPlayer(kDecide))) {
        GameSound::playSe(kSeEnter, false);
        m_state = kDecided;
        if (m_choice == kContinue)
            playMessage(kAnimeContinueChosen, kHold, kWhite);
        else if (credit)
            playMessage(kAnimeGiveUpWithCredit, kHold, kBlack);
        else
            playMessage(kAnimeGiveUpWithoutCredit, kHold, kGreen);
        return;
    }
    if (int32_t(m_countdown->framePosition()) % kTickFrames == 0)
        GameSound::playSe(kSeTick, false);
}

void ArcadePlayTimeLimit::continueOnPlatform()
{
    using namespace qx::arcadelib;
    Opx3ApiManager* platform = Opx3ApiManager::instance();
    if (!platform)
        return;
    SequenceResult result{};
    Sequence_continuePlay(SequencePlay{true, kPlayCode}, SequenceRecord{true, kPlayCode, 1}, result, 1);
    const int32_t cardId = platform->daemonManager().cardRecord().cardId;
    // The log needs a card id and the save below needs online play; the sequence above is sent in
    // either case.
    if (cardId != -1)
        Pyne_sendLog(cardId, kLogContinue, 1);
    if (platform->isOnlinePlay())
        platform->cardManager().requestContinueSave();
}

void ArcadePlayTimeLimit::grantContinue()
{
    if (LGameData* data = LGameData::instance()) {
        data->showPlayTimer(true);
        // Replaces the few frames left instead of adding to them; setting 0 gives 25260.
        data->playTimer().remaining = grantedFrames(SystemSaveData::getContinueTime());
    }
    stopLayers();
    pauseMovie(false);
    m_state = kIdle;
    m_active = false;
}

void ArcadePlayTimeLimit::endPlay()
{
    m_state = kEndSave;
    // The screens below stand still while the play ends, so that the end
    // save's dialog counts its frames once.
    m_active = true;
    GameApp* app = GameApp::instance();
    // Remembered before the save starts, so that enterGameOver() can tell a dialog opened since
    // from sub-modes already there.
    m_savedSubModes = app ? app->modes().subModeCount() : 0;
    Opx3ApiManager* platform = Opx3ApiManager::instance();
    const LGameData* data = LGameData::instance();
    if (platform && data)
        platform->requestSaveUser(data->makeUserSaveData());
}

// The client's own request time-out bounds the wait on a busy slot.
void ArcadePlayTimeLimit::waitForEndSave()
{
    if (Opx3ApiManager* platform = Opx3ApiManager::instance()) {
        arcade::PyneManager& cards = platform->cardManager();
        // A failure is reported in a dialog and does not stop the play from ending; a busy slot
        // returns and is asked again next frame. Without a platform the state moves on at once.
        if (cards.slot(0).failed) {
            cards.clearRequestSlot(0);
            LSubMode_dialog::openMessage(LSubMode_dialog::kNotice, u"データアップロードに失敗しました", kFailureFrames);
        } else if (cards.slot(0).isBusy()) {
            return;
        }
    }
    stopLayers();
    m_state = kGameOver;
}

void ArcadePlayTimeLimit::enterGameOver()
{
    GameApp* app = GameApp::instance();
    // With one sub-mode remembered and a dialog on top the count is 2; the dialog is updated from
    // here, and the rest waits until the count is back to 1.
    if (app && app->modes().subModeCount() > m_savedSubModes) {
        app->modes().updateTopSubMode();
        return;
    }
    // The platform's play is ended only here, after the save has finished or failed and its
    // message has closed.
    if (Opx3ApiManager* platform = Opx3ApiManager::instance())
        platform->endPlay();
    if (app)
        app->requestChangeMode(kGameModeGameOver);
    if (LGameData* data = LGameData::instance())
        data->showPlayTimer(false);
    TatTransitionCaptureEffectFunc::start(kGameOverTransition, kGameOverTransitionMs);
    RMovie::stopSound();
    m_state = kIdle;
    m_active = false;
}
