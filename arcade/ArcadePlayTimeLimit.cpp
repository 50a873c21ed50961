/*
 * Prepares the play-time limit and runs its idle state. While idle, a frame counts down both the
 * on-screen limit counter and the play timer; when the timer reaches its last 57 frames, the state
 * moves on to the continue offer, or straight to the end of play if continuing is switched off.
 * The later states are in ArcadePlayTimeLimitStates.cpp. update() does nothing until create() has
 * built the layers.
 */
#include "arcade/ArcadePlayTimeLimit.h"

#include "arcade/ArcadeTimeDisplay.h"

#include "engine/fs/RResourceUtil.h"
#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "game/app/SystemSaveData.h"

#include <string>

namespace {

constexpr uint16_t kView = 0;
constexpr int32_t kPriority = 8;
constexpr float kBackgroundX = 910.0f;
constexpr float kBackgroundY = 50.0f;
constexpr float kTextX = 890.0f;
constexpr float kTextY = 42.0f;
// Whole seconds from ten on sit further left than the single digits.
constexpr float kWideTextX = 864.0f;
constexpr float kNarrowTextX = 884.0f;
constexpr float kShownTextY = 29.0f;
constexpr int32_t kWideFrom = 600;
constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kContinueAnime = 11;
constexpr int32_t kContinueSsData = 5;
constexpr float kScreenCentreX = 640.0f;
constexpr float kScreenCentreY = 360.0f;
constexpr int32_t kSettingCount = 9;
constexpr int32_t kFirstMinutes = 7;
constexpr int32_t kFramesPerMinute = 3600;
// Seven minutes and one second on top of the setting's extra minutes.
constexpr int32_t kBaseGrant = 25260;

rs_ptr<RTexture> loadDigit(ArcadePlayTimeLimit::Colour colour, int32_t value)
{
    // Indexed by Colour, so the letters keep that enum's order: kGreen with 7 loads
    // continue_txt_num_g_7.rtex. The value must be 0 to 9, as it becomes one character.
    static const char16_t kColourLetters[] = {u'b', u'g', u'w'};
    const std::u16string path = std::u16string(u"/spec_win/ssdata/continue/continue_txt_num_") +
                                kColourLetters[colour] + u'_' + char16_t(u'0' + value) + u".rtex";
    return RResourceUtil::loadTexture(u"/spec_win/", path);
}

} // namespace

void ArcadePlayTimeLimit::create()
{
    m_background = ArcadeTimeDisplay::makeBackground(kBackgroundX, kBackgroundY);
    m_text = ArcadeTimeDisplay::makeDigits(kTextX, kTextY);
    rs_ptr<LAnimeData> continueCells;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(continueCells, kContinueAnime);
    m_countdown = new LSsLayer(kView, kPriority, continueCells, kContinueSsData);
    m_message = new LSsLayer(kView, kPriority, continueCells, kContinueSsData);
    for (LSsLayer* layer : {m_countdown.get(), m_message.get()}) {
        layer->setPosition(kScreenCentreX, kScreenCentreY);
        layer->setVisible(false);
    }
    for (int32_t colour = 0; colour < kColourCount; ++colour) {
        m_digits[size_t(colour)][kTens] = loadDigit(Colour(colour), 0);
        m_digits[size_t(colour)][kUnits] = loadDigit(Colour(colour), kFirstMinutes);
    }
    m_counter = kCreatedCounter;
    m_state = kIdle;
    m_active = false;
    m_choice = kNoChoice;
}

void ArcadePlayTimeLimit::release()
{
    m_background = nullptr;
    m_text = nullptr;
    m_countdown = nullptr;
    m_message = nullptr;
    for (auto& pair : m_digits)
        pair = {};
    m_counter = 0;
    m_state = kIdle;
    m_active = false;
}

void ArcadePlayTimeLimit::applyContinueTimeSetting()
{
    const int32_t setting = SystemSaveData::getContinueTime();
    // Setting 8 gives 15 minutes, split below into the digits 1 and 5.
    const int32_t minutes = kFirstMinutes + (setting >= 0 && setting < kSettingCount ? setting : 0);
    for (int32_t colour = 0; colour < kColourCount; ++colour) {
        m_digits[size_t(colour)][kTens] = loadDigit(Colour(colour), minutes / 10);
        m_digits[size_t(colour)][kUnits] = loadDigit(Colour(colour), minutes % 10);
    }
}

int32_t ArcadePlayTimeLimit::grantedFrames(int32_t setting)
{
    // The digits show 07 for a setting outside 0..8, so that is what it grants.
    const int32_t extra = setting >= 0 && setting < kSettingCount ? setting : 0;
    // Setting 3 grants 3 * 3600 + 25260 = 36060 frames, which is ten minutes and one second at 60
    // frames a second.
    return extra * kFramesPerMinute + kBaseGrant;
}

void ArcadePlayTimeLimit::start()
{
    const LGameData* data = LGameData::instance();
    // Without game data the short limit applies.
    m_counter = data && data->longPlayTime ? kLongLimit : kShortLimit;
    m_state = kIdle;
    m_active = false;
}

void ArcadePlayTimeLimit::clear()
{
    m_counter = 0;
    m_state = kIdle;
    m_active = false;
    if (LGameData* data = LGameData::instance()) {
        // updateIdle() skips the counting while both of these are set, so clearing them lets the
        // next play count again.
        data->playTimeLimitState = 0;
        data->longPlayTime = 0;
    }
}

void ArcadePlayTimeLimit::updateLimitCounter()
{
    if (m_counter <= 0)
        return;
    --m_counter;
    // A counter that reaches 0 hides the display in this same step; later calls return above
    // without touching the layers.
    const bool shown = m_counter > 0;
    if (m_text) {
        m_text->setTextf(u"%d", m_counter / kFramesPerSecond);
        // 600 frames read 10 and use the wide position, 599 read 9 and use the narrow one.
        m_text->setPosition(m_counter >= kWideFrom ? kWideTextX : kNarrowTextX, kShownTextY);
        m_text->setVisible(shown);
        m_background->setVisible(shown);
    }
}

void ArcadePlayTimeLimit::updateIdle()
{
    LGameData* data = LGameData::instance();
    // A play timer at 0 holds the limit counter too.
    if (!data || data->playTimer().remaining == 0)
        return;
    // With both flags set neither count moves and the display stays hidden.
    if (data->playTimeLimitState && data->longPlayTime) {
        if (m_text) {
            m_text->setVisible(false);
            m_background->setVisible(false);
        }
        return;
    }
    updateLimitCounter();
    data->updatePlayTimer();
    // Read again after the tick: 58 keeps the play going, 57 starts the offer or the end. A value
    // below 1 is left alone here.
    const int32_t left = data->playTimer().remaining;
    if (left < 1 || left > kLastFrames)
        return;
    data->showPlayTimer(false);
    if (SystemSaveData::isContinueOn())
        m_state = kOffer;
    else
        endPlay();
}
