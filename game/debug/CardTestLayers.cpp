/*
 * Manages the text layers of a card test screen: title, time, optional step, message and detail.
 * build creates them and has to run before the show calls; release drops them, after which only
 * showStep checks for a missing layer.
 */
#include "game/debug/CardTestLayers.h"

namespace {

constexpr uint16_t kFont = 2;
constexpr float kTimeY = 100.0f;
constexpr float kStepY = 40.0f;
constexpr float kDetailScale = 0.75f;

rs_ptr<LTextLayer> makeText(int32_t priority, float scale)
{
    rs_ptr<LTextLayer> layer = new LTextLayer(0, priority, kFont, -1, -2);
    layer->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    layer->setScale(scale, scale);
    return layer;
}

}

void CardTestLayers::build(std::u16string_view title, bool withStep, float messageX, float messageY,
                           bool centredMessage)
{
    m_title = makeText(1, 1.0f);
    m_title->setPosition(0.0f, 0.0f);
    m_title->setText(title);
    m_time = makeText(10, 1.0f);
    m_time->setColorRGBA(1.0f, 0.2f, 0.2f, 1.0f);
    m_time->setText(u"Time ??");
    centreOnX(*m_time, kTimeY);
    if (withStep) {
        m_step = makeText(1, 1.0f);
        m_step->setPosition(0.0f, kStepY);
        m_step->setText(u"step : ??");
    }
    m_message = makeText(10, kDetailScale);
    m_message->setPosition(messageX, messageY);
    m_messageY = messageY;
    m_shownStep = -1;
    m_centredMessage = centredMessage;
    m_detail = makeText(10, kDetailScale);
}

void CardTestLayers::release()
{
    m_title = nullptr;
    m_time = nullptr;
    m_step = nullptr;
    m_message = nullptr;
    m_detail = nullptr;
}

void CardTestLayers::centreOnX(LTextLayer& layer, float y)
{
    // The width is read just below, so the layer is rebuilt first to bring it up to date with the
    // new text. A width of 200 puts the left edge 100 before kCentreX.
    layer.rebuild();
    layer.setPosition(kCentreX - layer.textWidth / 2.0f, y);
}

void CardTestLayers::showTime(int32_t timerFrames)
{
    // Whole seconds at 60 frames each, rounded down for positive values: 150 frames show "Time
    // 02".
    m_time->setTextf(u"Time %02d", timerFrames / 60);
    centreOnX(*m_time, kTimeY);
}

void CardTestLayers::showMessage(std::u16string_view text, float r, float g, float b)
{
    m_message->setText(text);
    m_message->setColorRGBA(r, g, b, 1.0f);
    m_message->setVisible(true);
    // The text's width may have changed, so x is worked out again at the y kept by build.
    if (m_centredMessage)
        centreOnX(*m_message, m_messageY);
}

void CardTestLayers::hideMessage()
{
    m_message->clearText();
}

void CardTestLayers::showStep(int32_t step, std::span<const std::u16string_view> names)
{
    if (!m_step || step == m_shownStep)
        return;
    m_shownStep = step;
    m_step->setTextf(u"step : %ls", step >= 0 && size_t(step) < names.size() ? names[size_t(step)] : u"???");
}
