/*
 * Creates the layers of the play screen and then copies values from the game data into them,
 * mostly only when a value differs from the one last shown. build has to come before update, which
 * dereferences the layers made there. update also drains the status gauges, so it changes game
 * state as well as the picture. The quest window is built with the rest, but its counts refresh
 * only through updateQuestWindow, which update does not call. The pop-up window and the boss
 * panel's exit are small state machines that advance one step per update.
 */
#include "game/play/HudPanel.h"

#include <algorithm>

#include "engine/core/RStringUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "game/app/LGameHudText.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"
#include "game/play/HudGaugeDrain.h"
#include "layout/LScreenText.h"

namespace {

constexpr int32_t kAnimeBase = 390;
// Added to kAnimeBase by layer index, so layer 3 gets priority 393. The table covers 12 of the 13
// layers; the last one, which plays the pop-up window, takes kLastAnimePriority.
constexpr std::array<int32_t, 12> kAnimeRaise{5, 5, 5, 3, 5, 4, 4, 5, 4, 5, 5, 5};
constexpr int32_t kLastAnimePriority = 290;
constexpr int32_t kPanelAnimeData = 6;
constexpr int32_t kPanelSsData = 0;
constexpr float kScreenCentreX = 640.0f;
constexpr float kScreenCentreY = 360.0f;
constexpr int32_t kTextPriority = 395;
constexpr int32_t kIconPriority = 390;
constexpr int32_t kFramePriority = 394;
constexpr float kWhiteGrey = 254.0f / 255.0f;
constexpr float kTextScale = 0.666f;
constexpr float kTopY = 20.0f;
constexpr float kMoneyRight = 1248.0f;
constexpr float kMoneyLabelX = 1024.0f;
constexpr float kTimerX = 542.0f;
constexpr float kGaugeMax = 6000.0f;
// Turns the frames within a second into hundredths. It lies just above 5/3, so whole results
// survive the cut to an integer: 30 frames give 50.001, shown as 50.
constexpr float kHundredths = 1.6667f;
constexpr int32_t kFramesPerHour = 216000;
constexpr int32_t kFramesPerMinute = 3600;
constexpr int32_t kFramesPerSecond = 60;

constexpr int32_t kBossLayer = 7;
constexpr int32_t kBossLayer2 = 8;
constexpr int32_t kPlayerIconLayer = 4;
constexpr uint16_t kPlayerIconPart = 20;
constexpr uint16_t kBossIconPart = 17;
constexpr int32_t kFirstBossIcon = 5;
constexpr int32_t kLastBossIcon = 13;
// The speed changes before the move, so the first step goes down by 3.85. The panel sinks about 51
// in 26 steps, then rises and passes -500 at step 112 with a speed of -12.8, before the limit of
// -24 takes hold.
constexpr float kBossSlideStart = 4.0f;
constexpr float kBossSlideAccel = 0.15f;
constexpr float kBossSlideFastest = -24.0f;
constexpr float kBossSlideEnd = -500.0f;
constexpr LColor kBossSecondColour{0.1254902f, 0.9411765f, 0.1254902f, 1.0f};

// The pop-up window plays on the last animation layer.
constexpr int32_t kWindowLayer = 12;
constexpr int16_t kWindowIdle = 1;
constexpr int16_t kWindowOpen = 100;
constexpr int16_t kWindowHold = 101;
constexpr int16_t kWindowClose = 102;
constexpr int16_t kPlayLooped = 3;
constexpr int16_t kPlayOnce = 0;

constexpr float kQuestMinWidth = 300.0f;
constexpr float kQuestRight = 1240.0f;
constexpr float kQuestTop = 48.0f;
constexpr float kQuestMargin = 20.0f;
constexpr float kQuestRowScale = 0.5f;
constexpr float kQuestRowStep = 24.0f;
constexpr float kQuestFrameExtra = 88.0f;
constexpr float kQuestFramePadding = 16.0f;
constexpr float kQuestTitleGrey = 192.0f / 255.0f;
constexpr LColor kQuestSubtitleColour{1.0f, 0.4588235f, 0.0627451f, 1.0f};
constexpr LColor kQuestShort{224.0f / 255.0f, 16.0f / 255.0f, 16.0f / 255.0f, 1.0f};
constexpr LColor kQuestHeld{224.0f / 255.0f, 224.0f / 255.0f, 224.0f / 255.0f, 1.0f};
constexpr LColor kQuestFrameColour{1.0f, 1.0f, 1.0f, 192.0f / 255.0f};
// The white texture a null one draws.
constexpr float kWhiteSize = 16.0f;

struct Rect {
    float x, y, w, h;
};
// Each x and y serves twice, as the place on the screen and as the corner of the source rectangle.
constexpr std::array<Rect, GamePlay::HudPanel::kFrameCount> kFrameRects{
    {{112, 8, 558, 44}, {112, 8, 4, 34}, {552, 6, 4, 44}, {552, 6, 53, 54}}};

// Indexed by playerIconIndex - 1, so index 3 picks the file ending in 04.
const std::array<const char16_t*, 3> kPlayerIcons{
    u"/spec_win/ssdata/sys_ui/tov_ui_syscg_player_icon_01.rtex",
    u"/spec_win/ssdata/sys_ui/tov_ui_syscg_player_icon_02.rtex",
    u"/spec_win/ssdata/sys_ui/tov_ui_syscg_player_icon_04.rtex",
};

rs_ptr<LTextLayer> makeText(float grey, float x, float y, float scale)
{
    rs_ptr<LTextLayer> text = makeHudText(kTextPriority, grey, x, y, scale);
    text->setColorRGBA(grey, grey, grey, 1.0f);
    text->setVisible(true);
    return text;
}

rs_ptr<LImageLayer> makeImage(int32_t priority, float x, float y)
{
    rs_ptr<LImageLayer> image(new LImageLayer(0, priority, nullptr));
    image->setPosition(x, y);
    return image;
}

rs_ptr<RTexture> loadSpecTexture(const std::u16string& path)
{
    return RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, path);
}

}

namespace GamePlay {

HudPanel::~HudPanel()
{
    releaseQuestWindow();
}

void HudPanel::build(LGameData& data)
{
    rs_ptr<LAnimeData> cells;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(cells, kPanelAnimeData);
    for (size_t i = 0; i < m_anime.size(); ++i) {
        const int32_t priority = i < kAnimeRaise.size() ? kAnimeBase + kAnimeRaise[i] : kLastAnimePriority;
        m_anime[i] = new LSsLayer(0, priority, cells, kPanelSsData);
        m_anime[i]->setPosition(kScreenCentreX, kScreenCentreY);
        m_anime[i]->setVisible(false);
    }
    m_moneyLabel = makeText(kWhiteGrey, kMoneyLabelX, kTopY, kTextScale);
    m_moneyLabel->setText(TextTable::getUiText(u"COMMON_INFO:MONEY"));
    m_moneyValue = makeText(kWhiteGrey, kMoneyRight, kTopY, kTextScale);

    m_timer = new LAnimeTextLayer(0, kTextPriority, nullptr);
    m_timer->setGlyphTable(u"0123456789 :.", 0);
    m_timer->setPosition(kTimerX, kTopY);
    m_counter = new LAnimeTextLayer(0, kTextPriority, nullptr);
    m_counter->setGlyphTable(u"0123456789 ", -4);
    m_counter->setPosition(144.0f, 674.0f);
    m_counter->setVisible(false);

    m_buffIcons = {makeImage(kIconPriority, 192.0f, 666.0f), makeImage(kIconPriority, 240.0f, 666.0f)};
    for (size_t i = 0; i < m_frames.size(); ++i) {
        const Rect& r = kFrameRects[i];
        m_frames[i] = makeImage(kFramePriority, r.x, r.y);
        m_frames[i]->setSourceRect(r.x, r.y, r.w, r.h);
    }
    m_gauges = {makeImage(kIconPriority, 134.0f, 628.0f), makeImage(kIconPriority, 134.0f, 656.0f)};
    m_bossGauges = {makeImage(kIconPriority, 673.0f, 684.0f), makeImage(kIconPriority, 673.0f, 684.0f)};

    // Needs the layers made above. It can skip the boss bars while bossGaugeShown is still set
    // from before, so the flag is cleared next and the boss panel is hidden by a call of its own.
    resetLayers(data);
    m_bossShown = 0;
    m_bossSliding = 0;
    data.bossGaugeShown = 0;
    data.bossIconIndex = 0;
    showBossPanel(false, data);
    m_windowState = 0;
    m_windowRequested = false;
    buildQuestWindow(data);
    if (data.playerIconIndex >= 1 && data.playerIconIndex <= 3)
        m_anime[kPlayerIconLayer]->setPartOverride(
            kPlayerIconPart, loadSpecTexture(kPlayerIcons[static_cast<size_t>(data.playerIconIndex - 1)]));
}

void HudPanel::resetLayers(const LGameData& data)
{
    for (const rs_ptr<LSsLayer>& layer : m_anime)
        layer->setVisible(false);
    for (const rs_ptr<LImageLayer>& icon : m_buffIcons)
        icon->setVisible(false);
    for (const rs_ptr<LImageLayer>& frame : m_frames)
        frame->setVisible(false);
    // No wanted icon equals -1, so the next update writes both slots again after they were hidden
    // here.
    m_shownIcons = {-1, -1};
    if (!data.bossGaugeShown)
        showBossPanel(false, data);
}

void HudPanel::showBossPanel(bool show, const LGameData& data)
{
    m_anime[kBossLayer]->setVisible(show);
    m_anime[kBossLayer2]->setVisible(show);
    for (const rs_ptr<LImageLayer>& bar : m_bossGauges)
        bar->setVisible(show);
    const int32_t icon = data.bossIconIndex;
    // Indices 5 to 13 map to files 01 to 09, so 7 loads 03. Other indices set no override, and
    // hiding loads nothing.
    if (show && icon >= kFirstBossIcon && icon <= kLastBossIcon)
        m_anime[kBossLayer]->setPartOverride(
            kBossIconPart,
            loadSpecTexture(RStringUtil::format(u"/spec_win/ui/bossicon/tov_ui_syscg_bosslife_icon_%02d.rtex",
                                                icon - kFirstBossIcon + 1)));
}

void HudPanel::update(LGameData& data, CTovEffectManager& effects, const CTovPlayer& heroine)
{
    updateTimer(data.questClock);
    updateMoney(data.money);
    updateBuffIcons(data);
    // The HP bar is set before the drain and the hunger bar after it, so a drop in HP shows one
    // update later than a drop in hunger.
    setGaugeScale(*m_gauges[0], m_gaugeScales[0], data.gauges[0] / kGaugeMax);
    drainStatusGauges(data, effects, heroine);
    setGaugeScale(*m_gauges[1], m_gaugeScales[1], data.gauges[1] / kGaugeMax);
    // Acts only when the flag changes, so the boss icon is loaded as the panel appears and not at
    // every update.
    if ((data.bossGaugeShown != 0) != (m_bossShown != 0)) {
        m_bossShown = data.bossGaugeShown ? 1 : 0;
        showBossPanel(m_bossShown, data);
    }
    if (m_bossShown)
        updateBossPanel(data);
    if (m_windowRequested)
        updateWindow();
}

void HudPanel::updateTimer(int32_t frames)
{
    if (frames == m_shownTime)
        return;
    m_shownTime = frames;
    // A negative clock is shown as zero. 223530 frames read 01:02:05.50.
    const int32_t t = std::max(frames, 0);
    m_timer->setTextf(u"%02d:%02d:%02d.%02d", t / kFramesPerHour, t % kFramesPerHour / kFramesPerMinute,
                      t % kFramesPerMinute / kFramesPerSecond,
                      static_cast<int32_t>(static_cast<float>(t % kFramesPerSecond) * kHundredths));
}

void HudPanel::updateMoney(int32_t money)
{
    if (money == m_shownMoney)
        return;
    m_shownMoney = money;
    m_moneyValue->setTextf(u"%dG", money);
    // Has to follow the new text: the right edge is fixed, so a longer amount must start further
    // left.
    screentext::placeRight(*m_moneyValue, kMoneyRight, kTopY);
}

void HudPanel::updateBuffIcons(const LGameData& data)
{
    const TovItemInfo* row = TovItemTable::row(data.currentItem);
    // An index outside the icon table shows no icon.
    const int32_t first = row && row->buffKind > 0 && row->buffKind < TovBuffIconTable::kCount ? row->buffKind : 0;
    // The second slot always wants 0 and therefore stays hidden.
    const std::array<int32_t, 2> wanted{first, 0};
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] == m_shownIcons[i])
            continue;
        m_shownIcons[i] = wanted[i];
        LImageLayer& icon = *m_buffIcons[i];
        if (wanted[i] > 0)
            icon.setTexture(data.buffIcons[static_cast<size_t>(wanted[i])]);
        icon.setVisible(wanted[i] > 0);
    }
}

// Stretches the bar sideways only: 3000 of 6000 gives 0.5. An exact comparison is enough, because
// unchanged values divide to the same result. The remembered scales start at -1, so the first
// scale of 0 or more is written.
void HudPanel::setGaugeScale(LImageLayer& bar, float& shown, float scale)
{
    if (scale == shown)
        return;
    shown = scale;
    bar.setScale(scale, 1.0f);
}

void HudPanel::updateBossPanel(const LGameData& data)
{
    const float life = data.bossLife;
    // A maximum of zero or less counts as 1, which keeps both divisions below defined.
    const float max = data.bossLifeMax > 0.0f ? data.bossLifeMax : 1.0f;
    // The sliding flag stops a restart at each step while life stays at 0, which would keep
    // resetting the speed and offset.
    if (!m_bossSliding && life <= 0.0f) {
        m_bossSliding = 1;
        m_bossSpeed = kBossSlideStart;
        m_bossOffset = 0.0f;
    }
    setGaugeScale(*m_bossGauges[0], m_bossScales[0], life / max);
    m_bossGauges[1]->setColor(kBossSecondColour);
    setGaugeScale(*m_bossGauges[1], m_bossScales[1], data.bossLifeShown / max);
    if (!m_bossSliding)
        return;
    // A short dip, then up and away: the speed turns negative and the
    // offset follows it until the panel is off the top.
    m_bossSpeed = std::max(m_bossSpeed - kBossSlideAccel, kBossSlideFastest);
    m_bossOffset += m_bossSpeed;
    if (m_bossOffset <= kBossSlideEnd) {
        m_bossShown = 0;
        m_bossSliding = 0;
    }
    for (int32_t layer : {kBossLayer, kBossLayer2})
        m_anime[static_cast<size_t>(layer)]->setOffset(0.0f, m_bossOffset);
    for (const rs_ptr<LImageLayer>& bar : m_bossGauges)
        bar->setOffset(0.0f, m_bossOffset, 0.0f);
}

// Overwrites the animation, hold and state together, so a request made while a window is playing
// starts over with the new one.
void HudPanel::requestWindow(int16_t anime, int16_t hold)
{
    m_windowAnime = anime;
    m_windowHold = hold;
    m_windowState = kWindowOpen;
    m_windowRequested = true;
}

void HudPanel::updateWindow()
{
    LSsLayer& window = *m_anime[kWindowLayer];
    switch (m_windowState) {
    case kWindowOpen:
        window.play(m_windowAnime, kPlayLooped);
        window.setVisible(true);
        m_windowState = kWindowHold;
        break;
    case kWindowHold:
        // A hold of 30 is counted down over the 30 updates after the opening one; the window then
        // also waits for play state 0 before it closes. A negative hold never reaches 0, so that
        // window stays until another request.
        if (m_windowHold > 0)
            --m_windowHold;
        if (m_windowHold == 0 && window.getPlayState() == 0) {
            window.play(static_cast<int16_t>(m_windowAnime + 1), kPlayOnce);
            m_windowState = kWindowClose;
        }
        break;
    case kWindowClose:
        if (window.getPlayState() == 0) {
            window.setVisible(false);
            m_windowRequested = false;
            m_windowState = kWindowIdle;
        }
        break;
    default:
        break;
    }
}

// Also runs at the start of each build, so rows are counted from 0 and no old layers remain when
// there is no running quest.
void HudPanel::releaseQuestWindow()
{
    m_questTitle = nullptr;
    m_questSubtitle = nullptr;
    m_questHeaders = {};
    m_questRows = {};
    m_questFrame = nullptr;
    m_questRowCount = 0;
    m_questWindowBuilt = false;
}

void HudPanel::buildQuestWindow(const LGameData& data)
{
    releaseQuestWindow();
    const TovQuestInfo* quest = data.questRunning ? data.questRow() : nullptr;
    if (!quest)
        return;
    m_questTitle = makeText(kQuestTitleGrey, 0.0f, 0.0f, 1.0f);
    m_questTitle->setText(TextTable::getQuestName(data.questIndex));
    m_questTitle->rebuild();
    // The title decides the width, so its layout is rebuilt before textWidth is read. The right
    // edge is fixed at 1240: the minimum width of 300 puts the left edge at 940, a title of 420
    // puts it at 820.
    m_questWidth = std::max(kQuestMinWidth, m_questTitle->textWidth);
    m_questX = kQuestRight - m_questWidth;
    m_questY = kQuestTop;
    const float centre = m_questX + m_questWidth / 2.0f;
    screentext::placeCentred(*m_questTitle, centre, m_questY + 68.0f);

    m_questSubtitle = makeText(1.0f, 0.0f, 0.0f, kTextScale);
    m_questSubtitle->setColor(kQuestSubtitleColour);
    m_questSubtitle->setText(TextTable::getQuestDesc(data.questIndex));
    screentext::placeCentred(*m_questSubtitle, centre, m_questY + 32.0f);

    const float right = m_questX + m_questWidth - kQuestMargin;
    m_questHeaders[0] = makeText(kWhiteGrey, m_questX + kQuestMargin, m_questY + 128.0f, kQuestRowScale);
    m_questHeaders[0]->setText(TextTable::getUiText(u"ITEM_LIST:INFO_Recipe"));
    m_questHeaders[1] = makeText(kWhiteGrey, 0.0f, 0.0f, kQuestRowScale);
    m_questHeaders[1]->setText(TextTable::getUiText(u"ITEM_LIST:INFO_Quantity"));
    screentext::placeRight(*m_questHeaders[1], right, m_questY + 128.0f);

    for (const std::array<int16_t, 2>& goal : quest->itemGoal) {
        // Goals without a needed amount take no row, and once five rows are filled the remaining
        // goals are passed over.
        if (goal[1] <= 0 || m_questRowCount == kQuestRows)
            continue;
        QuestRow& row = m_questRows[static_cast<size_t>(m_questRowCount)];
        const float y = m_questY + 152.0f + kQuestRowStep * static_cast<float>(m_questRowCount);
        row.item = goal[0];
        row.needed = goal[1];
        row.name = makeText(kWhiteGrey, m_questX + kQuestMargin, y, kQuestRowScale);
        row.name->setText(TextTable::getItemName(row.item));
        // Created without text; updateQuestWindow writes it, aligns it to the right and reuses the
        // y given here.
        row.count = makeText(kWhiteGrey, right, y, kQuestRowScale);
        ++m_questRowCount;
    }
    // Two rows give 152 + 48 + 16 = 216, a vertical scale of 13.5 on the 16-unit white square. At
    // the minimum width the frame is 388 wide, 44 beyond the window's width on either side.
    const float height = 152.0f + kQuestRowStep * static_cast<float>(m_questRowCount) + kQuestFramePadding;
    m_questFrame = makeImage(kFramePriority, m_questX - kQuestFrameExtra / 2.0f, m_questY);
    m_questFrame->setScale((m_questWidth + kQuestFrameExtra) / kWhiteSize, height / kWhiteSize);
    m_questFrame->setColor(kQuestFrameColour);
    // Must be set before the call below, which returns at once while it is false and otherwise
    // fills in the first counts and colours.
    m_questWindowBuilt = true;
    updateQuestWindow(true, data);
}

void HudPanel::updateQuestWindow(bool show, const LGameData& data)
{
    // A false show leaves the layers as they are; it does not hide them.
    if (!m_questWindowBuilt || !show)
        return;
    const float right = m_questX + m_questWidth - kQuestMargin;
    for (int32_t i = 0; i < m_questRowCount; ++i) {
        QuestRow& row = m_questRows[static_cast<size_t>(i)];
        const int32_t held = data.itemCount(row.item);
        const std::u16string text = RStringUtil::format(u"%d/%3d", held, row.needed);
        // Holding 3 of 10 gives "3/ 10", since the needed amount is padded to three places.
        if (text != row.count->text()) {
            row.count->setText(text);
            screentext::placeRight(*row.count, right, row.count->y());
        }
        const LColor& colour = held < row.needed ? kQuestShort : kQuestHeld;
        // Red is the same in both colours, so green tells short from held. New rows start in a
        // lighter grey that matches neither, so the first call colours them.
        if (row.count->color().r != colour.r || row.count->color().g != colour.g) {
            row.name->setColor(colour);
            row.count->setColor(colour);
        }
    }
}

// Eight fixed slots come first, then name and count row by row, so row index 4 fills slots 16 and
// 17. The pointers hold no references, so fetch them again after the quest window is rebuilt.
std::array<LDirtyLayer*, 8 + 2 * HudPanel::kQuestRows> HudPanel::textLayers() const
{
    std::array<LDirtyLayer*, 8 + 2 * kQuestRows> layers{m_moneyLabel.get(),      m_moneyValue.get(),
                                                        m_timer.get(),           m_counter.get(),
                                                        m_questTitle.get(),      m_questSubtitle.get(),
                                                        m_questHeaders[0].get(), m_questHeaders[1].get()};
    for (size_t i = 0; i < m_questRows.size(); ++i) {
        layers[8 + 2 * i] = m_questRows[i].name.get();
        layers[9 + 2 * i] = m_questRows[i].count.get();
    }
    return layers;
}

}
