#pragma once

#include <cstdint>

class R2dScreen;

// The one callback a text measurement makes for every glyph it passes:
// the glyph's number, its character, where it stands and the screen.
template <class Char>
class CalcTextCallBackFunctor {
public:
    virtual void onGlyph(int32_t glyph, Char c, float x, float y, R2dScreen* screen) = 0;

protected:
    CalcTextCallBackFunctor() = default;
    ~CalcTextCallBackFunctor() = default;
};
