#include "game/app/LGamePlayTimer.h"

#include <cmath>

#include "engine/core/RStringUtil.h"

namespace {

constexpr float kBlinkStart = 180.0f;
constexpr float kBlinkStep = 6.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr float kIdleGrey = 126.0f / 255.0f;
constexpr float kCountGrey = 254.0f / 255.0f;

LGamePlayTimer::Colour grey(float v)
{
    return {v, v, v, 1.0f};
}

}

void LGamePlayTimer::setText()
{
    text = RStringUtil::format(u"%02d:%02d", remaining / 3600 % 60, remaining / 60 % 60);
}

void LGamePlayTimer::show(bool show)
{
    shown = show;
    if (!show)
        remaining = 0;
}

bool LGamePlayTimer::step(bool running)
{
    if (!shown) {
        remaining = 0;
        return false;
    }
    if (!running) {
        secondColour = grey(kIdleGrey);
        setText();
        return false;
    }
    if (remaining == 0)
        return false;
    --remaining;
    secondColour = grey(kCountGrey);
    setText();
    if (remaining >= kLastMinutes) {
        blinkPhase = kBlinkStart;
        colour = grey(1.0f);
        return false;
    }
    bool chime = false;
    float e = 0.0f;
    if (remaining <= kPulseFrom) {
        chime = remaining % 60 == 1;
        blinkPhase += kBlinkStep;
        e = 0.5f * std::cos(blinkPhase * kDegrees) + 0.5f;
    }
    colour = {1.0f, e, e, 1.0f};
    return chime;
}
