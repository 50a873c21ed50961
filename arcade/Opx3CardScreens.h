/*
 * Declares the adapter that lets the card screens work through the GameCardScreens interface while
 * the calls end in Opx3ApiManager and its managers. Reads and server requests are only started
 * here; the screens then poll the matching status, busy, failed or done query until it settles.
 */
#pragma once

#include "game/app/GameCardScreens.h"

class Opx3ApiManager;

// The card screens' service, served by the platform manager, its card
// manager and its daemon manager.
class Opx3CardScreens final : public GameCardScreens {
public:
    // Only the reference is stored, so the adapter can be built inside the manager's own
    // constructor, before the manager is ready for calls.
    explicit Opx3CardScreens(Opx3ApiManager& platform) : m_platform(platform) {}

    bool isOnline() const override;
    bool isCardServiceAvailable() const override;
    int32_t cardStatus() const override;
    void resetCardPhase() override;
    void startCardRead(int32_t mode) override;
    void cancelCardRead() override;
    void answerCardConfirm(bool accept) override;
    int32_t confirmKind() const override;
    void declineConfirm() override;
    int32_t readerState() const override;

    // False means that no user id is known; nothing was queued then and the card phase stays as it
    // was.
    bool requestLoadUser(const RJsonValue& keys) override;
    bool isHolderPlaying() const override;
    int32_t userId() const override;
    RJsonValue loadedSaveData() const override;
    std::string defaultPlayerName() const override;
    void clearUser() override;
    void clearRequestSlot(int32_t n) override;

    void beginOnlinePlay() override;
    bool hasCredit() const override;
    void beginPlaySequence() override;
    bool endPlay() override;

    bool isOnlinePlay() const override;
    bool requestSaveUser(const RJsonValue& saveData) override;
    bool isSaveRequestBusy() const override;
    bool isSaveRequestFailed() const override;
    void addRankingRecord(int32_t rankingId, int32_t score, int32_t filter1, int32_t filter2,
                          const std::u16string& text) override;

    bool isRankingRequestBusy() const override;
    bool isRankingRequestFailed() const override;
    void requestRankings(std::span<const int32_t> rankingIds) override;
    RJsonValue rankings() const override;

    bool beginAccessCodeRead() override;
    void endAccessCodeRead() override;
    bool isAccessCodeReadDone() const override;
    bool isAccessCodeFound() const override;
    std::u16string accessCode() const override;

private:
    // Not owned: the manager holds this adapter as a member and so outlives it.
    Opx3ApiManager& m_platform;
};
