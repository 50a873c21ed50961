#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/rs_ptr.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"

// The cabinet's remaining play time and its panel: the count in frames, the
// time text and the colours of the two texts over an animated background.
class LGamePlayTimer {
public:
    using Colour = std::array<float, 4>;

    static constexpr int32_t kLastMinutes = 1800;
    static constexpr int32_t kPulseFrom = 901;
    static constexpr int32_t kChimeSe = 5;

    // The background, the label and the time texts, hidden, with no time
    // left. Before it the panel keeps only its state.
    void create();
    // True when the chime sound effect is due this frame. A count that does
    // not run (countdown or a mode without a clock) greys the texts.
    bool step(bool running);
    void show(bool shown);

    int32_t remaining = 0;
    bool shown = false;
    float blinkPhase = 0.0f;
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    Colour secondColour{1.0f, 1.0f, 1.0f, 1.0f};
    std::u16string label = u"のこり時間";
    std::u16string text;

    const rs_ptr<LSsLayer>& backgroundLayer() const { return m_background; }
    const rs_ptr<LTextLayer>& labelLayer() const { return m_label; }
    const rs_ptr<LTextLayer>& timeLayer() const { return m_time; }

private:
    // The time text from the count; the colours and the text go to the
    // layers, the time text right-aligned when `place`.
    void setText(bool place);

    rs_ptr<LSsLayer> m_background;
    rs_ptr<LTextLayer> m_label;
    rs_ptr<LTextLayer> m_time;
};
