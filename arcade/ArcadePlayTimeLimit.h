#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "game/app/GameAppServices.h"
#include "layout/LAnimeTextLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"

#include <array>
#include <cstdint>

// What a credit buys on a cabinet: the per-screen limit counter on its time
// background, the play time running out, and then the continue countdown,
// which either grants more play time or ends the play with the user's save
// and the game-over mode.
class ArcadePlayTimeLimit final : public GameContinueCountdown {
public:
    enum State : int32_t {
        kIdle = 0,
        kOffer = 100,
        kOfferShowing = 101,
        kCountdown = 102,
        kDecided = 103,
        kClosing = 104,
        kGranting = 105,
        kEndSave = 106,
        kGranted = 140,
        kGameOver = 150,
    };
    enum Choice : int32_t { kNoChoice = 0, kContinue = 1, kGiveUp = 2 };
    enum Colour : int32_t { kBlack, kGreen, kWhite, kColourCount };
    enum Place : int32_t { kTens, kUnits, kPlaceCount };

    static constexpr int32_t kCreatedCounter = 1260;
    static constexpr int32_t kShortLimit = 600;
    static constexpr int32_t kLongLimit = 3600;
    // Below this many frames of play time the countdown takes over.
    static constexpr int32_t kLastFrames = 57;

    // The layers, hidden, and the digits 07 in each colour.
    void create();
    void release();
    // The digit pairs show 7 + the continue-time setting, 07 for a setting
    // outside 0..8.
    void applyContinueTimeSetting();
    // Kind 1: the white continue message. Kind 2: the choice message for
    // the credit flag; 1 when it had reached its stop frame and was set
    // playing again.
    int32_t setContinueMessage(int32_t kind, bool credit);
    // Once per frame.
    void update();
    void start();
    void clear();

    bool isActive() const override { return m_active; }
    bool isOfferShown() const override { return m_active && m_state >= kOffer && m_state <= kClosing; }

    int32_t limitCounter() const { return m_counter; }
    int32_t state() const { return m_state; }
    int32_t choice() const { return m_choice; }
    const rs_ptr<LImageLayer>& limitBackground() const { return m_background; }
    const rs_ptr<LAnimeTextLayer>& limitText() const { return m_text; }
    const rs_ptr<LSsLayer>& countdownLayer() const { return m_countdown; }
    const rs_ptr<LSsLayer>& messageLayer() const { return m_message; }
    const rs_ptr<RTexture>& digit(Colour colour, Place place) const
    {
        return m_digits[size_t(colour)][size_t(place)];
    }

    // The play time granted for a continue-time setting.
    static int32_t grantedFrames(int32_t setting);

private:
    void updateLimitCounter();
    void updateIdle();
    void updateCountdown();
    void decideCountdown(bool credit);
    void endPlay();
    void grantContinue();
    void continueOnPlatform();
    void waitForEndSave();
    void enterGameOver();
    // The message plays `anime` in `endMode` with the digits of a colour.
    void playMessage(int16_t anime, int16_t endMode, Colour colour);
    void setDigits(Colour colour);
    void stopLayers();

    int32_t m_counter = 0;
    int32_t m_state = kIdle;
    bool m_active = false;
    int32_t m_choice = kNoChoice;
    int32_t m_savedSubModes = 0;
    rs_ptr<LImageLayer> m_background;
    rs_ptr<LAnimeTextLayer> m_text;
    rs_ptr<LSsLayer> m_countdown;
    rs_ptr<LSsLayer> m_message;
    std::array<std::array<rs_ptr<RTexture>, kPlaceCount>, kColourCount> m_digits;
};
