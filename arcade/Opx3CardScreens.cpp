/*
 * Passes the screens' calls on to Opx3ApiManager or, for reader details, user data and request
 * slots, straight to its PyneManager. Reads, loads and saves go through the platform manager,
 * because it has to set its card phase along with them. A play is framed by beginPlaySequence(),
 * which stores the card id in the daemon's record, and endPlay(), which logs with that id and
 * clears it.
 */
#include "arcade/Opx3CardScreens.h"

#include "arcade/Opx3ApiManager.h"
#include "arcade/PyneManager.h"
#include "arcade/ZNDaemonManager.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadePyne.h"

namespace {

// PyneManager queues ranking lists in this slot; the two numbers have to agree.
constexpr int32_t kRankingSlot = 2;
constexpr int32_t kPlayCode = 111;
constexpr int32_t kConfirmDecline = 1;
constexpr int32_t kLogStartOfPlay = 0;

}

bool Opx3CardScreens::isOnline() const
{
    return m_platform.isCardDatabaseAlive();
}

bool Opx3CardScreens::isCardServiceAvailable() const
{
    return m_platform.isCardServiceAvailable();
}

int32_t Opx3CardScreens::cardStatus() const
{
    return m_platform.cardStatus();
}

void Opx3CardScreens::resetCardPhase()
{
    m_platform.resetCardPhase();
}

void Opx3CardScreens::startCardRead(int32_t mode)
{
    m_platform.startCardRead(mode);
}

void Opx3CardScreens::cancelCardRead()
{
    m_platform.cancelCardRead();
}

void Opx3CardScreens::answerCardConfirm(bool accept)
{
    m_platform.answerCardConfirm(accept);
}

int32_t Opx3CardScreens::confirmKind() const
{
    return m_platform.cardManager().confirmKind();
}

void Opx3CardScreens::declineConfirm()
{
    // This skips the status check that answerCardConfirm() makes, so the answer is passed on
    // whatever the card status is.
    m_platform.cardManager().setConfirmAnswer(kConfirmDecline);
}

int32_t Opx3CardScreens::readerState() const
{
    return m_platform.cardManager().readerState();
}

bool Opx3CardScreens::requestLoadUser(const RJsonValue& keys)
{
    return m_platform.requestLoadUser(keys);
}

bool Opx3CardScreens::isHolderPlaying() const
{
    // The flag comes from the online entry in the reply to a user load, not from this cabinet's
    // own play, which isOnlinePlay() tells.
    return m_platform.cardManager().isOnline();
}

int32_t Opx3CardScreens::userId() const
{
    return m_platform.cardManager().userId();
}

RJsonValue Opx3CardScreens::loadedSaveData() const
{
    return m_platform.getLoadedSaveData();
}

std::string Opx3CardScreens::defaultPlayerName() const
{
    return m_platform.getDefaultPlayerName();
}

void Opx3CardScreens::clearUser()
{
    m_platform.cardManager().clearUser();
}

void Opx3CardScreens::clearRequestSlot(int32_t n)
{
    m_platform.cardManager().clearRequestSlot(n);
}

void Opx3CardScreens::beginOnlinePlay()
{
    m_platform.beginOnlinePlay();
}

bool Opx3CardScreens::hasCredit() const
{
    return m_platform.hasCredit();
}

void Opx3CardScreens::beginPlaySequence()
{
    using namespace qx::arcadelib;
    SequenceResult result{};
    Sequence_beginPlay(SequenceRecord{true, kPlayCode, 0}, result, 1);
    const int32_t id = m_platform.cardManager().userId();
    // Stored even when it is kNoUser, so that the id of an earlier player cannot remain for
    // endPlay() to log.
    m_platform.daemonManager().cardRecord().cardId = id;
    if (id != arcade::PyneManager::kNoUser)
        Pyne_sendLog(id, kLogStartOfPlay, 1);
}

bool Opx3CardScreens::endPlay()
{
    return m_platform.endPlay();
}

bool Opx3CardScreens::isOnlinePlay() const
{
    return m_platform.isOnlinePlay();
}

bool Opx3CardScreens::requestSaveUser(const RJsonValue& saveData)
{
    return m_platform.requestSaveUser(saveData);
}

bool Opx3CardScreens::isSaveRequestBusy() const
{
    // Slot 0 also carries the begin, heartbeat, continue and end requests, so the busy and failed
    // answers can stem from one of those as well as from a save.
    return m_platform.cardManager().slot(0).isBusy();
}

bool Opx3CardScreens::isSaveRequestFailed() const
{
    return m_platform.cardManager().slot(0).failed;
}

void Opx3CardScreens::addRankingRecord(int32_t rankingId, int32_t score, int32_t filter1, int32_t filter2,
                                       const std::u16string& text)
{
    // The pointer is never null here, so a record added this way carries optional data even when
    // the text is empty.
    m_platform.addRankingRecord(rankingId, score, filter1, filter2, &text);
}

bool Opx3CardScreens::isRankingRequestBusy() const
{
    return m_platform.cardManager().slot(kRankingSlot).isBusy();
}

bool Opx3CardScreens::isRankingRequestFailed() const
{
    return m_platform.cardManager().slot(kRankingSlot).failed;
}

void Opx3CardScreens::requestRankings(std::span<const int32_t> rankingIds)
{
    m_platform.cardManager().requestRankings(rankingIds);
}

RJsonValue Opx3CardScreens::rankings() const
{
    return m_platform.cardManager().getRankings();
}

bool Opx3CardScreens::beginAccessCodeRead()
{
    return m_platform.beginAccessCodeRead();
}

void Opx3CardScreens::endAccessCodeRead()
{
    m_platform.endAccessCodeRead();
}

bool Opx3CardScreens::isAccessCodeReadDone() const
{
    return m_platform.isAccessCodeReadDone();
}

bool Opx3CardScreens::isAccessCodeFound() const
{
    return m_platform.isAccessCodeFound();
}

std::u16string Opx3CardScreens::accessCode() const
{
    return m_platform.accessCode();
}
