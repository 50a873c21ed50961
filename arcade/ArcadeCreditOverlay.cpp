/*
 * Turns the reported credits into a choice of textures and visible layers, once per step. create()
 * loads the textures and builds the layers; until then update() returns at once. update() picks
 * the message and the digits, and finishes with blink(), which fades the message by the m_shown
 * flag set earlier in the same step.
 */
#include "arcade/ArcadeCreditOverlay.h"

#include "engine/fs/RResourceUtil.h"
#include "game/app/GameCreditQueries.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kOverlayView = 2;
constexpr float kRowY = 645.0f;
constexpr std::array<float, ArcadeCreditOverlay::kLayerCount> kLayerX = {159.0f, 694.0f, 954.0f, 978.0f,
                                                                         1019.0f, 1039.0f, 1059.0f};
// The digits have pictures for 0 to 9 only.
constexpr int32_t kMostCredits = 99;
constexpr int32_t kMostRemain = 9;
constexpr int32_t kCoinsNeeded = 2;

std::u16string texturePath(int32_t texture)
{
    using Overlay = ArcadeCreditOverlay;
    // The order follows the first three Texture values, which index this table directly.
    static const char16_t* const kNames[] = {u"insert_coins", u"insert_more_coins", u"press_start_button"};
    std::u16string name;
    if (texture < Overlay::kDigit0)
        name = kNames[texture];
    else if (texture < Overlay::kSlashTexture)
        name = u"credit_num_" + std::u16string(1, char16_t(u'0' + texture - Overlay::kDigit0));
    else if (texture == Overlay::kSlashTexture)
        name = u"credit_num_slush";
    else if (texture == Overlay::kCreditLabel)
        name = u"credit";
    else
        name = u"free_play";
    return u"/spec_opx3/credit/" + name + u".rtex";
}

} // namespace

void ArcadeCreditOverlay::create()
{
    for (int32_t i = 0; i < kTextureCount; ++i)
        m_textures[size_t(i)] = RResourceUtil::loadTexture(u"/spec_opx3/", texturePath(i));
    for (int32_t i = 0; i < kLayerCount; ++i) {
        m_layers[size_t(i)] = new LImageLayer(kOverlayView, 0, nullptr);
        m_layers[size_t(i)]->setPosition(kLayerX[size_t(i)], kRowY);
    }
    // The slash and the coins needed keep these textures, so update() only switches their
    // visibility.
    m_layers[kSlash]->setTexture(m_textures[kSlashTexture]);
    m_layers[kCoinsPerCredit]->setTexture(m_textures[kDigit0 + kCoinsNeeded]);
    m_shown = false;
    m_startAlpha = kStartAlpha;
    m_endAlpha = kEndAlpha;
    m_blinkCounter = 0;
}

void ArcadeCreditOverlay::show(Layer which, int32_t texture)
{
    LImageLayer& layer = *m_layers[size_t(which)];
    layer.setTexture(m_textures[size_t(texture)]);
    layer.setVisible(true);
}

void ArcadeCreditOverlay::hide(Layer which)
{
    m_layers[size_t(which)]->setVisible(false);
}

void ArcadeCreditOverlay::update(const GameCreditQueries* queries, bool creditScreen, bool cardReader,
                                 bool continueOffer)
{
    if (!m_layers[kMessage])
        return;
    const bool freePlay = queries && queries->isFreePlay();
    // The clamps keep the digit indices inside the ten digit textures: 120 credits show as 99, and
    // a negative count as 0.
    const int32_t credit = std::clamp(queries ? queries->credit() : 0, 0, kMostCredits);
    const int32_t remain = std::clamp(queries ? queries->remain() : 0, 0, kMostRemain);

    m_shown = creditScreen;
    if (!creditScreen) {
        hide(kMessage);
    } else if (!freePlay && credit == 0) {
        // Coins already paid towards a credit change the wording, so a remain of 1 asks for more
        // coins.
        show(kMessage, remain > 0 ? kInsertMoreCoins : kInsertCoins);
    } else if (cardReader || continueOffer) {
        hide(kMessage);
        // Cleared although the credit screen is on, so blink() leaves the hidden message at alpha
        // 1.
        m_shown = false;
    } else {
        show(kMessage, kPressStart);
    }

    if (freePlay) {
        show(kLabel, kFreePlayLabel);
        for (Layer digit : {kTens, kUnits, kRemain, kSlash, kCoinsPerCredit})
            hide(digit);
    } else {
        show(kLabel, kCreditLabel);
        // No leading zero: 7 credits show the units alone, 12 show 1 and 2.
        if (credit / 10 > 0)
            show(kTens, kDigit0 + credit / 10);
        else
            hide(kTens);
        show(kUnits, kDigit0 + credit % 10);
        if (remain > 0) {
            show(kRemain, kDigit0 + remain);
            m_layers[kSlash]->setVisible(true);
            m_layers[kCoinsPerCredit]->setVisible(true);
        } else {
            for (Layer digit : {kRemain, kSlash, kCoinsPerCredit})
                hide(digit);
        }
    }
    blink();
}

void ArcadeCreditOverlay::blink()
{
    // Counter 45 reaches the end value; the next step swaps the ends and restarts at 0, which
    // gives the same value again, so the fade turns without a jump.
    if (++m_blinkCounter > kBlinkPeriod) {
        m_blinkCounter = 0;
        std::swap(m_startAlpha, m_endAlpha);
    }
    const float t = std::clamp(static_cast<float>(m_blinkCounter) / kBlinkPeriod, 0.0f, 1.0f);
    // The first fade gives 30 minus the counter: 1 at step 29, 0 at step 30, -15 at step 45. The
    // range reaches past 0..1 at both ends and is passed on unclamped.
    const float alpha = m_shown ? m_startAlpha + (m_endAlpha - m_startAlpha) * t : 1.0f;
    LImageLayer& message = *m_layers[kMessage];
    const LColor& colour = message.color();
    if (colour.a != alpha)
        message.setColorRGBA(colour.r, colour.g, colour.b, alpha);
}
