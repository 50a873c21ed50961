#pragma once

#include <array>
#include <cstdint>

#include "engine/core/rs_ptr.h"
#include "layout/LAnimeTextLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"

class CTovEffectManager;
class CTovPlayer;
class LGameData;

namespace GamePlay {

// The 2D layers over a field during play: money and play time, the two
// status gauges, the buff icons, the boss life panel and the window of the
// running quest's items. Texts and bars are written only when their value
// changes, so that a quiet frame lays nothing out again.
class HudPanel {
public:
    static constexpr int32_t kAnimeLayerCount = 13;
    static constexpr int32_t kQuestRows = 5;
    static constexpr int32_t kFrameCount = 4;

    HudPanel() = default;
    ~HudPanel();
    HudPanel(const HudPanel&) = delete;
    HudPanel& operator=(const HudPanel&) = delete;

    void build(LGameData& data);
    void update(LGameData& data, CTovEffectManager& effects, const CTovPlayer& heroine);
    void showBossPanel(bool show, const LGameData& data);
    void resetLayers(const LGameData& data);
    void updateWindow();
    void buildQuestWindow(const LGameData& data);
    void updateQuestWindow(bool show, const LGameData& data);
    // Plays the pop-up window's animation anime looped for hold frames, then
    // anime + 1 once.
    void requestWindow(int16_t anime, int16_t hold);

    struct QuestRow {
        rs_ptr<LTextLayer> name;
        rs_ptr<LTextLayer> count;
        int16_t item = 0;
        int16_t needed = 0;
    };

    const rs_ptr<LSsLayer>& animeLayer(int32_t i) const { return m_anime[static_cast<size_t>(i)]; }
    const rs_ptr<LTextLayer>& moneyLabel() const { return m_moneyLabel; }
    const rs_ptr<LTextLayer>& moneyValue() const { return m_moneyValue; }
    const rs_ptr<LAnimeTextLayer>& timer() const { return m_timer; }
    const rs_ptr<LAnimeTextLayer>& counter() const { return m_counter; }
    const rs_ptr<LImageLayer>& buffIcon(int32_t i) const { return m_buffIcons[static_cast<size_t>(i)]; }
    const rs_ptr<LImageLayer>& gauge(int32_t i) const { return m_gauges[static_cast<size_t>(i)]; }
    const rs_ptr<LImageLayer>& bossGauge(int32_t i) const { return m_bossGauges[static_cast<size_t>(i)]; }
    bool questWindowBuilt() const { return m_questWindowBuilt; }
    float questWindowX() const { return m_questX; }
    float questWindowWidth() const { return m_questWidth; }
    const rs_ptr<LTextLayer>& questTitle() const { return m_questTitle; }
    const QuestRow& questRow(int32_t i) const { return m_questRows[static_cast<size_t>(i)]; }
    int32_t questRowCount() const { return m_questRowCount; }
    bool bossShown() const { return m_bossShown; }
    bool bossSliding() const { return m_bossSliding; }
    float bossSpeed() const { return m_bossSpeed; }
    float bossOffset() const { return m_bossOffset; }
    int16_t windowState() const { return m_windowState; }
    bool built() const { return m_timer != nullptr; }
    // Every text layer of the panel (null where the quest window has none),
    // for a check that a quiet frame leaves them as they were.
    std::array<LDirtyLayer*, 8 + 2 * kQuestRows> textLayers() const;

private:
    void updateTimer(int32_t frames);
    void updateMoney(int32_t money);
    void updateBuffIcons(const LGameData& data);
    void updateBossPanel(const LGameData& data);
    void setGaugeScale(LImageLayer& bar, float& shown, float scale);
    void releaseQuestWindow();

    std::array<rs_ptr<LSsLayer>, kAnimeLayerCount> m_anime;
    rs_ptr<LTextLayer> m_moneyLabel;
    rs_ptr<LTextLayer> m_moneyValue;
    rs_ptr<LAnimeTextLayer> m_timer;
    rs_ptr<LAnimeTextLayer> m_counter;
    std::array<rs_ptr<LImageLayer>, 2> m_buffIcons;
    std::array<rs_ptr<LImageLayer>, kFrameCount> m_frames;
    std::array<rs_ptr<LImageLayer>, 2> m_gauges;
    std::array<rs_ptr<LImageLayer>, 2> m_bossGauges;
    std::array<float, 2> m_gaugeScales{-1.0f, -1.0f};
    std::array<float, 2> m_bossScales{-1.0f, -1.0f};
    int32_t m_shownTime = -1;
    int32_t m_shownMoney = -1;
    std::array<int32_t, 2> m_shownIcons{-1, -1};

    float m_questX = 0.0f;
    float m_questY = 0.0f;
    float m_questWidth = 0.0f;
    rs_ptr<LTextLayer> m_questTitle;
    rs_ptr<LTextLayer> m_questSubtitle;
    std::array<rs_ptr<LTextLayer>, 2> m_questHeaders;
    std::array<QuestRow, kQuestRows> m_questRows;
    rs_ptr<LImageLayer> m_questFrame;
    int32_t m_questRowCount = 0;
    bool m_questWindowBuilt = false;

    float m_bossSpeed = 0.0f;
    float m_bossOffset = 0.0f;
    uint8_t m_bossShown = 0;
    uint8_t m_bossSliding = 0;

    int16_t m_windowState = 0;
    int16_t m_windowAnime = 0;
    int16_t m_windowHold = 0;
    bool m_windowRequested = false;
};

}
