#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LTextLayer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The plain text of the card and ranking test modes: a title, the time
// left, the step reached, a message and one line of details (the access
// code or the card's user).
class CardTestLayers {
public:
    static constexpr float kCentreX = 640.0f;

    // The message sits at (x, y) or, when centred, centred on x.
    void build(std::u16string_view title, bool withStep, float messageX, float messageY, bool centredMessage);
    void release();

    void showTime(int32_t timerFrames);
    // The message text, centred when the message layer is.
    void showMessage(std::u16string_view text, float r = 1.0f, float g = 1.0f, float b = 1.0f);
    void hideMessage();
    // "step : " and the step's name, once the step differs from the one shown;
    // a step without a name shows "???".
    void showStep(int32_t step, std::span<const std::u16string_view> names);

    const rs_ptr<LTextLayer>& title() const { return m_title; }
    const rs_ptr<LTextLayer>& time() const { return m_time; }
    const rs_ptr<LTextLayer>& step() const { return m_step; }
    const rs_ptr<LTextLayer>& message() const { return m_message; }
    const rs_ptr<LTextLayer>& detail() const { return m_detail; }

private:
    static void centreOnX(LTextLayer& layer, float y);

    rs_ptr<LTextLayer> m_title;
    rs_ptr<LTextLayer> m_time;
    rs_ptr<LTextLayer> m_step;
    rs_ptr<LTextLayer> m_message;
    rs_ptr<LTextLayer> m_detail;
    int32_t m_shownStep = -1;
    float m_messageY = 0.0f;
    bool m_centredMessage = false;
};
