#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "arcade/PyneRequestSlot.h"
#include "arcade/ZNDaemonManager.h"
#include "engine/data/RJsonValue.h"

namespace zn::tarvo {
class GsMain;
}

namespace arcade {

// The card manager: drives the IC-card reader through a state machine,
// keeps the six request slots of the online requests and pumps them
// through the game-server client once per frame, and reads the replies
// into the loaded user, the online flag and the ranking list. Main thread
// only.
class PyneManager {
public:
    static constexpr int32_t kSlotCount = 6;
    static constexpr int32_t kNoUser = -1;
    static constexpr int32_t kTitleKeySize = 32;
    // Frames between two tries of a refused server set-up.
    static constexpr int32_t kSetupRetryFrames = 60;
    static constexpr int32_t kAlivePeriodStep = 60;
    static constexpr int32_t kAlivePeriodMax = 18000;

    enum ReaderState : int32_t {
        kReaderIdle = 0,
        kReaderSetupRetry = 1,
        kReaderStart = 2,
        kReaderReading = 3,
        kReaderConfirm = 4,
        kReaderResult = 5,
        kReaderCancel = 6,
        kReaderWaitIdle = 7,
    };
    enum ErrorCode : int32_t {
        kErrorNone = 0,
        kErrorConfirmRefused = 1,
        kErrorReader = 2,
        kErrorReaderMissing = 3,
    };

    PyneManager();
    ~PyneManager();
    PyneManager(const PyneManager&) = delete;
    PyneManager& operator=(const PyneManager&) = delete;

    bool initialize();
    // False, with the reader held in the retry state, when the client
    // refuses the configuration (a title key of any length but 32, no
    // server host).
    bool setupGameServer(CardRecord* cardRecord, const std::vector<uint8_t>& titleKey,
                         const std::u16string& defaultName);
    // The reader state machine, the request pump and the server-alive timer.
    bool update();

    void startCardRead(int32_t mode);
    void cancelCardRead();
    void clearUser();
    bool requestLoadUser(const RJsonValue& keys, int32_t userId, bool led);
    void requestSaveUser(const RJsonValue& saveData, int32_t userId, const std::string& name);
    void requestBeginGame();
    void requestHeartbeat();
    void requestContinueSave();
    void requestEndGame();
    void addRankingRecord(int32_t rankingId, int32_t score, int32_t filter1, int32_t filter2,
                          const std::u16string* optionalData);
    void requestRankings(std::span<const int32_t> rankingIds);
    RJsonValue getRankings() const { return m_rankingList; }
    void clearRequestSlot(int32_t n);
    void updateRequests();

    // Take the reply's user into the loaded user; false, with nothing
    // changed, for a reply that is not about the user asked for.
    bool parseUser(const std::string& reply, int32_t askedUserId);
    static bool parseOnlineFlags(const std::string& reply);
    void parseRankings(const std::string& reply);

    const PyneRequestSlot& slot(int32_t n) const { return m_slots[static_cast<size_t>(n)]; }
    int32_t readerState() const { return m_readerState; }
    int32_t confirmKind() const { return m_confirmKind; }
    void setConfirmAnswer(int32_t answer) { m_confirmAnswer = answer; }
    int32_t readMode() const { return m_readMode; }
    bool isReadDone() const { return m_readDone; }
    bool hasError() const { return m_error; }
    int32_t errorCode() const { return m_errorCode; }
    const std::u16string& accessCode() const { return m_accessCode; }
    int32_t userId() const { return m_userId; }
    const std::string& userName() const { return m_userName; }
    bool isMobile() const { return m_mobile; }
    bool isOnline() const { return m_online; }
    const std::string& defaultPlayerName() const { return m_defaultName; }
    bool isServerReached() const { return m_serverReached; }
    int32_t alivePeriod() const { return m_alivePeriod; }
    const RJsonValue& loadedUser() const { return m_loadedUser; }
    int32_t loadedUserId() const { return m_loadedUserId; }
    const RJsonValue& rankingsToSend() const { return m_rankingsToSend; }

    // The living card manager, or null.
    static PyneManager* instance();

private:
    void stepReader();
    void stepReading();
    void stepConfirm();
    void takeResult();
    void queue(int32_t n, int32_t kind, std::string body, int32_t userId);
    void queueUserOnly(int32_t kind);
    void sendSlot(int32_t n);
    void takeSlotResult(int32_t n);
    bool useReply(PyneRequestSlot& slot);
    void failRequest(PyneRequestSlot& slot);
    void stepAliveTimer();

    std::unique_ptr<zn::tarvo::GsMain> m_client;
    std::array<PyneRequestSlot, kSlotCount> m_slots;
    CardRecord* m_cardRecord = nullptr;
    std::vector<uint8_t> m_titleKey;

    int32_t m_readerState = kReaderIdle;
    int32_t m_confirmAnswer = 2;
    int32_t m_confirmKind = 2;
    int32_t m_readMode = 0;
    bool m_readDone = false;
    int32_t m_busyFrames = 0;
    bool m_error = false;
    int32_t m_errorCode = kErrorNone;
    bool m_led = false;
    int32_t m_retryFrames = 0;

    std::u16string m_accessCode;
    int32_t m_userId = kNoUser;
    std::string m_userName;
    bool m_mobile = false;
    bool m_online = false;
    std::string m_defaultName;

    bool m_serverReached = false;
    int32_t m_aliveCounter;
    int32_t m_alivePeriod = kAlivePeriodStep;

    RJsonValue m_rankingsToSend;
    RJsonValue m_rankingList;
    RJsonValue m_loadedUser;
    int32_t m_loadedUserId = kNoUser;
};

} // namespace arcade
