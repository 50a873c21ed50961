#pragma once

#include "engine/core/rs_ptr.h"

#include <string>

class LFrameLayer;
class LTextLayer;

// The card screens' framed message: a text centred on the screen in a
// dialog frame sized to it, or the text alone lower down inside a dialog.
class LCardMessagePanel {
public:
    static constexpr float kCentreX = 640.0f;
    static constexpr float kCentreY = 360.0f;

    LCardMessagePanel();
    ~LCardMessagePanel();
    LCardMessagePanel(const LCardMessagePanel&) = delete;
    LCardMessagePanel& operator=(const LCardMessagePanel&) = delete;

    // The frame on the dialog animation and the text, both hidden.
    void build();
    void show(float scale, const std::u16string& text);
    // The text centred `offset` below the screen's centre, without the frame.
    void showLow(float scale, float offset, const std::u16string& text);
    void hide();

    const LTextLayer* text() const { return m_text.get(); }
    const LFrameLayer* frame() const { return m_frame.get(); }

private:
    // Lays the text out at the scale and centres it on (x, y).
    void place(float scale, const std::u16string& text, float y);

    rs_ptr<LFrameLayer> m_frame;
    rs_ptr<LTextLayer> m_text;
};
