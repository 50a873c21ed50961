/*
 * Turns the reader and request states of PyneManager into one card status that screens can poll,
 * and links coins, play sequences and closing time to the platform library. A start or request
 * method sets m_phase, and update() then derives m_status from that phase, so a new phase shows at
 * the next update unless the method sets the status itself. The access-code lookup runs on the
 * same reader and phase as an ordinary read, with three flags of its own. The online-play flag is
 * raised by beginOnlinePlay(), dropped by endPlay(), and decides whether saves and ranking records
 * are passed on.
 */
#include "arcade/Opx3ApiManager.h"

#include "arcade/PyneManager.h"
#include "arcade/ZNDaemonManager.h"
#include "engine/core/RStringUtil.h"
#include "game/app/GameCardService.h"
#include "game/app/GameSound.h"
#include "platform/arcade/ArcadeCore.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadePyne.h"

namespace {

Opx3ApiManager* g_opx = nullptr;

constexpr int32_t kSeInsertCoin = 223;
// PyneManager queues loads in slot 1 and saves in slot 0; these numbers have to agree with the
// constants there.
constexpr int32_t kLoadSlot = 1;
constexpr int32_t kSaveSlot = 0;
constexpr int32_t kPlayCode = 111;
constexpr int32_t kLogEndOfPlay = 2;
constexpr int32_t kNoticeMinutes = 30;

// Card status values the card screens poll.
enum CardStatus : int32_t {
    kStatusIdle = 0,
    kStatusReading = 2,
    kStatusConcluding = 3,
    kStatusRead = 4,
    kStatusReaderError = 5,
    kStatusReaderMissing = 6,
    kStatusConfirm = 9,
    kStatusLoading = 12,
    kStatusLoaded = 13,
    kStatusLoadFailed = 14,
    kStatusSaving = 17,
    kStatusSaved = 18,
    kStatusSaveFailed = 19,
};

bool isCancellable(int32_t status)
{
    // Covers 1 to 6, the reading stage with its results and errors. A confirm at 9 and the load
    // and save values from 12 up lie outside, so cancelCardRead() does nothing then.
    return status >= 1 && status <= kStatusReaderMissing;
}

std::unique_ptr<GamePlatformManager> makeManager()
{
    return std::make_unique<Opx3ApiManager>();
}

} // namespace

Opx3ApiManager::Opx3ApiManager() : m_cardService(*this), m_cardScreens(*this)
{
    // The first call loads the platform library; its answer is not needed.
    qx::arcadelib::System_isDevelop();
    m_daemon = std::make_unique<arcade::ZNDaemonManager>();
    m_pyne = std::make_unique<arcade::PyneManager>();
    g_opx = this;
    GameCardServiceSlot::install(&m_cardService);
    GameCardScreensSlot::install(&m_cardScreens);
    GameServerSetupSlot::install(this);
}

Opx3ApiManager::~Opx3ApiManager()
{
    // Each slot is emptied only while it still points at this object, so a manager installed later
    // keeps its entries. The two services are members and die after this body, which is why the
    // slots let go of them first.
    if (GameServerSetupSlot::get() == this)
        GameServerSetupSlot::install(nullptr);
    if (GameCardServiceSlot::get() == &m_cardService)
        GameCardServiceSlot::install(nullptr);
    if (GameCardScreensSlot::get() == &m_cardScreens)
        GameCardScreensSlot::install(nullptr);
    if (g_opx == this)
        g_opx = nullptr;
}

std::unique_ptr<GamePlatformManager> Opx3ApiManager::make()
{
    return makeManager();
}

Opx3ApiManager* Opx3ApiManager::instance()
{
    return g_opx;
}

bool Opx3ApiManager::initialize()
{
    return m_daemon->initialize() && m_pyne->initialize();
}

bool Opx3ApiManager::finalize()
{
    if (m_accessActive)
        cancelCardRead();
    m_accessActive = false;
    m_accessDone = false;
    m_accessFound = false;
    m_accessCode.clear();
    // The platform lets go of the backup buffers before they are freed.
    return m_daemon->finalize();
}

bool Opx3ApiManager::setCabinetInputCallback(CabinetInputCallback callback)
{
    m_daemon->setSwitchCallback(callback);
    return true;
}

void Opx3ApiManager::setupGameServer(const std::vector<uint8_t>& titleKey, const std::u16string& playerName)
{
    // The card manager keeps this pointer, so the record has to outlive it; m_daemon is declared
    // before m_pyne and is therefore destroyed after it.
    m_pyne->setupGameServer(&m_daemon->cardRecord(), titleKey, playerName);
}

void Opx3ApiManager::update()
{
    if (arcade::ZNDaemonManager::takeCoin())
        GameSound::playSe(kSeInsertCoin, false);
    updateCardStatus();
    updateAccessCodeRead();
}

void Opx3ApiManager::updateCardStatus()
{
    const arcade::PyneManager& pyne = *m_pyne;
    switch (m_phase) {
    case kPhaseIdle:
        // The error code stays until the next read starts, so a missing reader shows up here again
        // even after resetCardPhase(), and isCardServiceAvailable() turns false.
        if (pyne.errorCode() == arcade::PyneManager::kErrorReaderMissing)
            m_status = kStatusReaderMissing;
        break;
    case kPhaseReading:
        // Errors come first because a failed read also returns to the idle reader state, where it
        // would otherwise pass for an unused reader.
        if (pyne.hasError()) {
            m_status = pyne.errorCode() == arcade::PyneManager::kErrorReaderMissing ? kStatusReaderMissing
                                                                                    : kStatusReaderError;
        } else if (pyne.readerState() == arcade::PyneManager::kReaderIdle) {
            m_status = pyne.isReadDone() ? kStatusRead : kStatusIdle;
        } else if (pyne.readerState() == arcade::PyneManager::kReaderStart ||
                   pyne.readerState() == arcade::PyneManager::kReaderReading) {
            m_status = kStatusReading;
        } else {
            m_status = pyne.isReadDone() ? kStatusRead : kStatusConcluding;
            if (pyne.readerState() == arcade::PyneManager::kReaderConfirm &&
                (pyne.confirmKind() == 0 || pyne.confirmKind() == 1))
                m_status = kStatusConfirm;
        }
        break;
    case kPhaseLoading: {
        const arcade::PyneRequestSlot& slot = pyne.slot(kLoadSlot);
        m_status = slot.isBusy() ? kStatusLoading : slot.failed ? kStatusLoadFailed : kStatusLoaded;
        break;
    }
    case kPhaseSaving: {
        const arcade::PyneRequestSlot& slot = pyne.slot(kSaveSlot);
        m_status = slot.isBusy() ? kStatusSaving : slot.failed ? kStatusSaveFailed : kStatusSaved;
        break;
    }
    default:
        break;
    }
}

void Opx3ApiManager::updateAccessCodeRead()
{
    // The first outcome is latched: once m_accessDone is set, later reader changes leave the
    // result alone until the lookup is ended.
    if (!m_accessActive || m_accessDone)
        return;
    if (m_pyne->hasError()) {
        m_accessDone = true;
        m_accessFound = false;
    } else if (m_pyne->readerState() == arcade::PyneManager::kReaderIdle) {
        m_accessDone = true;
        m_accessFound = true;
        m_accessCode = m_pyne->accessCode();
    }
}

bool Opx3ApiManager::isCardDatabaseAlive() const
{
    return qx::arcadelib::Pyne_isDBAlive() && m_pyne->isServerReached();
}

bool Opx3ApiManager::isCardServiceAvailable() const
{
    return isCardDatabaseAlive() && m_status != kStatusReaderMissing;
}

void Opx3ApiManager::startCardRead(int32_t mode)
{
    // The setup-retry state is not idle either, so a read is refused while the server setup is
    // being retried.
    if (m_pyne->readerState() != arcade::PyneManager::kReaderIdle)
        return;
    m_pyne->startCardRead(mode);
    m_phase = kPhaseReading;
}

void Opx3ApiManager::cancelCardRead()
{
    if (!isCancellable(m_status))
        return;
    m_phase = kPhaseIdle;
    m_status = kStatusIdle;
    if (m_pyne->readerState() != arcade::PyneManager::kReaderIdle)
        m_pyne->cancelCardRead();
}

void Opx3ApiManager::answerCardConfirm(bool accept)
{
    // 0 accepts and 1 declines, the values that PyneManager::stepConfirm() tests. Outside the
    // confirm status the answer is dropped.
    if (m_status == kStatusConfirm)
        m_pyne->setConfirmAnswer(accept ? 0 : 1);
}

bool Opx3ApiManager::requestLoadUser(const RJsonValue& keys)
{
    if (!m_pyne->requestLoadUser(keys, m_pyne->userId(), true))
        return false;
    m_phase = kPhaseLoading;
    return true;
}

bool Opx3ApiManager::requestSaveUser(const RJsonValue& saveData)
{
    if (!m_onlinePlay)
        return false;
    m_pyne->requestSaveUser(saveData, m_pyne->userId(), m_pyne->userName());
    m_phase = kPhaseSaving;
    // Set at once, so that a screen polling before the next update does not see the status of the
    // previous phase.
    m_status = kStatusSaving;
    return true;
}

void Opx3ApiManager::beginOnlinePlay()
{
    if (m_onlinePlay)
        return;
    m_onlinePlay = true;
    m_pyne->requestBeginGame();
}

std::string Opx3ApiManager::getDefaultPlayerName() const
{
    return m_pyne->defaultPlayerName();
}

RJsonValue Opx3ApiManager::getLoadedSaveData() const
{
    return m_pyne->loadedUser();
}

void Opx3ApiManager::addRankingRecord(int32_t rankingId, int32_t score, int32_t filter1, int32_t filter2,
                                      const std::u16string* optionalData)
{
    if (m_onlinePlay)
        m_pyne->addRankingRecord(rankingId, score, filter1, filter2, optionalData);
}

bool Opx3ApiManager::beginAccessCodeRead()
{
    // A second call while a lookup is active ends that lookup and returns false; it does not start
    // a new one.
    if (m_accessActive) {
        endAccessCodeRead();
        return false;
    }
    if (m_pyne->readerState() != arcade::PyneManager::kReaderIdle)
        return false;
    m_pyne->startCardRead(1);
    m_phase = kPhaseReading;
    m_accessActive = true;
    m_accessDone = false;
    m_accessFound = false;
    m_accessCode.clear();
    return true;
}

void Opx3ApiManager::endAccessCodeRead()
{
    if (!m_accessActive)
        return;
    cancelCardRead();
    m_accessActive = false;
    m_accessDone = false;
    m_accessFound = false;
    m_accessCode.clear();
}

bool Opx3ApiManager::hasCredit() const
{
    return qx::arcadelib::Credit_isFreePlay() || qx::arcadelib::Credit_getCredit() >= 1;
}

bool Opx3ApiManager::endPlay()
{
    using namespace qx::arcadelib;
    // The end-game request uses the save slot, so it waits there if a save is still in flight.
    if (m_onlinePlay) {
        m_onlinePlay = false;
        m_pyne->requestEndGame();
    }
    if (Sequence_isPlaying()) {
        SequenceResult result{};
        Sequence_endPlay(SequenceRecord{true, kPlayCode, 1}, result);
        arcade::CardRecord& record = m_daemon->cardRecord();
        // The id is reset to -1 after the log entry, so one play logs its end only once.
        if (record.cardId != -1) {
            Pyne_sendLog(record.cardId, kLogEndOfPlay, 0);
            record.cardId = -1;
        }
    }
    Core_execute();
    return true;
}

std::u16string Opx3ApiManager::getClosingTimeText() const
{
    int32_t seconds = 0;
    if (!qx::arcadelib::OpxSystemSetting_getTimeToClosingTime(seconds) || seconds == -1)
        return {};
    // Whole minutes, rounded down: 1859 seconds gives 30 and shows the notice, 1860 gives 31 and
    // shows none, and 59 gives 0 and falls through to the closed text.
    const int32_t minutes = seconds / 60;
    if (minutes > kNoticeMinutes)
        return {};
    if (minutes >= 1)
        return RStringUtil::format(u"あと%d分で閉店となります。閉店時間以降はPyneのプレイデータは保存されない場合があります。",
                                   minutes);
    return u"閉店時間になりました。以降のPyneのプレイデータは保存されない場合があります。";
}
