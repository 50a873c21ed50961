#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "layout/LImageLayer.h"

#include <array>
#include <cstdint>

class GameCreditQueries;

// The cabinet's credit display along the foot of the screen: the insert-coin
// or press-start message, blinking, the credit label and the credit digits,
// and the coins towards the next credit out of two.
class ArcadeCreditOverlay {
public:
    enum Layer : int32_t { kMessage, kLabel, kTens, kUnits, kRemain, kSlash, kCoinsPerCredit, kLayerCount };
    enum Texture : int32_t {
        kInsertCoins,
        kInsertMoreCoins,
        kPressStart,
        kDigit0,
        kSlashTexture = kDigit0 + 10,
        kCreditLabel,
        kFreePlayLabel,
        kTextureCount,
    };
    static constexpr float kStartAlpha = 30.0f;
    static constexpr float kEndAlpha = -15.0f;
    static constexpr int32_t kBlinkPeriod = 45;

    // The seven layers and sixteen textures.
    void create();
    // One fixed step over the credits the queries report (none without them).
    void update(const GameCreditQueries* queries, bool creditScreen, bool cardReader, bool continueOffer);

    LImageLayer* layer(Layer which) const { return m_layers[size_t(which)].get(); }
    const rs_ptr<RTexture>& texture(int32_t which) const { return m_textures[size_t(which)]; }
    bool isMessageShown() const { return m_shown; }

private:
    void show(Layer which, int32_t texture);
    void hide(Layer which);
    void blink();

    std::array<rs_ptr<LImageLayer>, kLayerCount> m_layers;
    std::array<rs_ptr<RTexture>, kTextureCount> m_textures;
    bool m_shown = false;
    float m_startAlpha = kStartAlpha;
    float m_endAlpha = kEndAlpha;
    int32_t m_blinkCounter = 0;
};
