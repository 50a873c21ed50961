#pragma once

#include "engine/app/RAppServiceSlot.h"
#include "engine/data/RJsonValue.h"

#include <cstdint>
#include <span>
#include <string>

// What the title and the card screens ask of the platform manager and its
// card manager; the arcade subsystem installs it. Without it the card
// service counts as down.
class GameCardScreens {
public:
    virtual ~GameCardScreens() = default;

    // The card database alive and the game server reached.
    virtual bool isOnline() const = 0;
    // Online with a reader present.
    virtual bool isCardServiceAvailable() const = 0;
    virtual int32_t cardStatus() const = 0;
    // The card phase and the card status back to 0.
    virtual void resetCardPhase() = 0;
    virtual void startCardRead(int32_t mode) = 0;
    virtual void cancelCardRead() = 0;
    virtual void answerCardConfirm(bool accept) = 0;
    // 1 a new card, otherwise the mobile-phone terms.
    virtual int32_t confirmKind() const = 0;
    // The card manager's own answer: the new card is declined.
    virtual void declineConfirm() = 0;
    // The card manager's reader state; 0 idle.
    virtual int32_t readerState() const = 0;

    virtual bool requestLoadUser(const RJsonValue& keys) = 0;
    // The server still counts the loaded holder as playing.
    virtual bool isHolderPlaying() const = 0;
    virtual int32_t userId() const = 0;
    virtual RJsonValue loadedSaveData() const = 0;
    virtual std::string defaultPlayerName() const = 0;
    virtual void clearUser() = 0;
    virtual void clearRequestSlot(int32_t n) = 0;

    virtual void beginOnlinePlay() = 0;
    virtual bool hasCredit() const = 0;
    // The platform's play sequence begun and the card log sent for the
    // card user, when the platform daemon exists.
    virtual void beginPlaySequence() = 0;
    virtual bool endPlay() = 0;

    // The end of an attempt: the user save sent in request slot 0 during
    // online play, and a ranking record queued for the next save.
    virtual bool isOnlinePlay() const = 0;
    virtual bool requestSaveUser(const RJsonValue& saveData) = 0;
    virtual bool isSaveRequestBusy() const = 0;
    virtual bool isSaveRequestFailed() const = 0;
    virtual void addRankingRecord(int32_t rankingId, int32_t score, int32_t filter1, int32_t filter2,
                                  const std::u16string& text) = 0;

    virtual bool isRankingRequestBusy() const = 0;
    virtual bool isRankingRequestFailed() const = 0;
    virtual void requestRankings(std::span<const int32_t> rankingIds) = 0;
    virtual RJsonValue rankings() const = 0;

    // False when a lookup was still running: it is ended instead.
    virtual bool beginAccessCodeRead() = 0;
    virtual void endAccessCodeRead() = 0;
    virtual bool isAccessCodeReadDone() const = 0;
    virtual bool isAccessCodeFound() const = 0;
    virtual std::u16string accessCode() const = 0;
};
using GameCardScreensSlot = RAppServiceSlot<GameCardScreens>;
