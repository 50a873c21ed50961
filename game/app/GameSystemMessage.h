#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LAnimeData.h"
#include "layout/LFrameLayer.h"
#include "layout/LTextLayer.h"

#include <string_view>

// The system message window: a text in a frame, centred on the screen.
class GameSystemMessage {
public:
    static constexpr int32_t kPriority = 4;
    static constexpr uint16_t kFontId = 2;
    static constexpr float kScreenWidth = 1280.0f;
    static constexpr float kScreenHeight = 720.0f;

    // The window as set-up builds it, hidden, its frame over `frameData`.
    void build(const rs_ptr<LAnimeData>& frameData);
    // Replaces the window with a new one over `frameData` showing `text`.
    void show(std::u16string_view text, const rs_ptr<LAnimeData>& frameData);
    void hide();
    void release();

    bool isShown() const { return m_shown; }
    const rs_ptr<LFrameLayer>& frame() const { return m_frame; }
    const rs_ptr<LTextLayer>& text() const { return m_text; }

private:
    rs_ptr<LFrameLayer> m_frame;
    rs_ptr<LTextLayer> m_text;
    bool m_shown = false;
};

// A text layer and a frame sized to it, both centred on (x, y); the text is
// laid out at once.
void layOutFramedText(LFrameLayer& frame, LTextLayer& text, std::u16string_view message, float x, float y);
// A frame layer with the nine parts of animation 0, frames 0 to 8.
rs_ptr<LFrameLayer> makeTextFrame(const rs_ptr<LAnimeData>& data, int32_t priority);
rs_ptr<LTextLayer> makeMessageText(int32_t priority);
