#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arcade/Opx3CardScreens.h"
#include "arcade/Opx3CardService.h"
#include "engine/data/RJsonValue.h"
#include "game/app/GameAppServices.h"
#include "game/app/GamePlatformManager.h"

namespace arcade {
class PyneManager;
class ZNDaemonManager;
}

// The game's gateway to the arcade platform: owns the daemon manager and
// the card manager, keeps the card sequence that the card screens poll,
// the online-play flag and the access-code lookup, and ends a play's
// sequence on the platform. It serves the card-service and game-server
// set-up slots while it lives.
class Opx3ApiManager : public GamePlatformManager, public GameServerSetup {
public:
    enum Phase : int32_t {
        kPhaseIdle = 0,
        kPhaseReading = 1,
        kPhaseLoading = 5,
        kPhaseSaving = 6,
    };

    Opx3ApiManager();
    ~Opx3ApiManager() override;

    // The maker the program installs (GamePlatformManager::setMaker).
    static std::unique_ptr<GamePlatformManager> make();
    // The living manager, or null.
    static Opx3ApiManager* instance();

    bool initialize() override;
    bool finalize() override;
    bool setCabinetInputCallback(CabinetInputCallback callback) override;
    // Once per fixed step: coins, the card status, the access-code lookup.
    void update() override;
    void setupGameServer(const std::vector<uint8_t>& titleKey, const std::u16string& playerName) override;

    int32_t cardPhase() const { return m_phase; }
    int32_t cardStatus() const { return m_status; }
    bool isOnlinePlay() const { return m_onlinePlay; }
    bool isCardDatabaseAlive() const;
    bool isCardServiceAvailable() const;
    void resetCardPhase()
    {
        m_phase = kPhaseIdle;
        m_status = 0;
    }
    void startCardRead(int32_t mode);
    void cancelCardRead();
    void answerCardConfirm(bool accept);
    bool requestLoadUser(const RJsonValue& keys);
    bool requestSaveUser(const RJsonValue& saveData);
    void beginOnlinePlay();
    std::string getDefaultPlayerName() const;
    RJsonValue getLoadedSaveData() const;
    void addRankingRecord(int32_t rankingId, int32_t score, int32_t filter1, int32_t filter2,
                          const std::u16string* optionalData);
    bool beginAccessCodeRead();
    void endAccessCodeRead();
    bool isAccessCodeReadActive() const { return m_accessActive; }
    bool isAccessCodeReadDone() const { return m_accessDone; }
    bool isAccessCodeFound() const { return m_accessFound; }
    const std::u16string& accessCode() const { return m_accessCode; }
    bool hasCredit() const;
    bool endPlay();
    std::u16string getClosingTimeText() const;

    arcade::ZNDaemonManager& daemonManager() { return *m_daemon; }
    arcade::PyneManager& cardManager() { return *m_pyne; }

private:
    void updateCardStatus();
    void updateAccessCodeRead();

    std::unique_ptr<arcade::ZNDaemonManager> m_daemon;
    std::unique_ptr<arcade::PyneManager> m_pyne;
    Opx3CardService m_cardService;
    Opx3CardScreens m_cardScreens;
    int32_t m_phase = kPhaseIdle;
    int32_t m_status = 0;
    bool m_accessActive = false;
    bool m_accessDone = false;
    bool m_accessFound = false;
    std::u16string m_accessCode;
    bool m_onlinePlay = false;
};
