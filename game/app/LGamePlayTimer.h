#pragma once

#include <array>
#include <cstdint>
#include <string>

// The cabinet's remaining play time and its panel: the count in frames, the
// time text and the colours of the two texts.
class LGamePlayTimer {
public:
    using Colour = std::array<float, 4>;

    static constexpr int32_t kLastMinutes = 1800;
    static constexpr int32_t kPulseFrom = 901;
    static constexpr int32_t kChimeSe = 5;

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

private:
    void setText();
};
