/*
 * Counts the remaining play time down by one per running step and draws it as minutes and seconds.
 * create makes the layers; before it, the state still changes but nothing is drawn. step works out
 * the colours first, then setText passes them to both texts. Hiding the panel discards the count.
 */
#include "game/app/LGamePlayTimer.h"

#include <cmath>

#include "engine/core/RStringUtil.h"
#include "game/app/GameApp.h"
#include "game/app/LGameHudText.h"

namespace {

constexpr float kBlinkStart = 180.0f;
// At 6 degrees a step, one blink takes 60 steps.
constexpr float kBlinkStep = 6.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr float kIdleGrey = 126.0f / 255.0f;
constexpr float kCountGrey = 254.0f / 255.0f;
constexpr float kTextY = 20.0f;
constexpr float kTimeRight = 1248.0f;
constexpr float kTextScale = 0.666f;
// The background: a row of the anime-data and SS-data tables, played
// looping from its first frame behind the texts.
constexpr int32_t kBackgroundAnimeData = 6;
constexpr int32_t kBackgroundSsData = 0;
constexpr int32_t kBackgroundPriority = 8;
constexpr int16_t kBackgroundAnime = 54;
constexpr int16_t kLoopFromLoopFrame = 3;
constexpr float kScreenCentreX = 640.0f;
constexpr float kScreenCentreY = 360.0f;

LGamePlayTimer::Colour grey(float v)
{
    return {v, v, v, 1.0f};
}

}

void LGamePlayTimer::create()
{
    remaining = 0;
    rs_ptr<LAnimeData> cells;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(cells, kBackgroundAnimeData);
    m_background = new LSsLayer(0, kBackgroundPriority, cells, kBackgroundSsData);
    m_background->setPosition(kScreenCentreX, kScreenCentreY);
    m_background->play(kBackgroundAnime, kLoopFromLoopFrame);
    m_label = makeHudText(7, kCountGrey, 1024.0f, kTextY, kTextScale);
    m_label->setText(label);
    m_time = makeHudText(7, kCountGrey, kTimeRight, kTextY, kTextScale);
    setText(true);
    show(false);
}

void LGamePlayTimer::setText(bool place)
{
    // The count is in frames at 60 a second, so 5400 gives 01:30. Part seconds are cut off: 59
    // shows 00:00.
    text = RStringUtil::format(u"%02d:%02d", remaining / 3600 % 60, remaining / 60 % 60);
    if (!m_time)
        return;
    for (LTextLayer* layer : {m_label.get(), m_time.get()}) {
        layer->setColorRGBA(colour[0], colour[1], colour[2], colour[3]);
        layer->setSubColorRGBA(secondColour[0], secondColour[1], secondColour[2], secondColour[3]);
    }
    m_time->setText(text);
    if (place) {
        // The width is read after the rebuild so that it fits the new text; a width of 100 puts
        // the left edge at 1148.
        m_time->rebuild();
        m_time->setPosition(kTimeRight - m_time->textWidth, kTextY);
    }
}

void LGamePlayTimer::show(bool show)
{
    shown = show;
    if (!show)
        remaining = 0;
    // The time layer is created last, so once it exists the other two do as well.
    if (m_time) {
        m_background->setVisible(show);
        m_label->setVisible(show);
        m_time->setVisible(show);
    }
}

bool LGamePlayTimer::step(bool running)
{
    if (!shown) {
        remaining = 0;
        return false;
    }
    // The count and the main colour stay as they are while the clock is stopped.
    if (!running) {
        secondColour = grey(kIdleGrey);
        setText(false);
        return false;
    }
    if (remaining == 0)
        return false;
    --remaining;
    secondColour = grey(kCountGrey);
    bool chime = false;
    // From 1800 up the text is white and the phase is held at 180 degrees, where the cosine term
    // is 0. The later pulse therefore starts from red without a jump.
    if (remaining >= kLastMinutes) {
        blinkPhase = kBlinkStart;
        colour = grey(1.0f);
    } else {
        float e = 0.0f;
        if (remaining <= kPulseFrom) {
            // Due at 901, 841 and so on down to 1, once every 60 steps.
            chime = remaining % 60 == 1;
            blinkPhase += kBlinkStep;
            e = 0.5f * std::cos(blinkPhase * kDegrees) + 0.5f;
        }
        // Green and blue share e: 0 gives solid red, 1 gives white. Between 1799 and 902 e stays
        // 0, so the red is steady.
        colour = {1.0f, e, e, 1.0f};
    }
    setText(true);
    return chime;
}
