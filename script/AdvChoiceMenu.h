#pragma once

#include "engine/core/rs_ptr.h"

#include <array>
#include <cstdint>
#include <string_view>

class AdvMessageWindow;
class LFrameLayer;
class LTextLayer;

// The story choice menu of up to ten items: its window opening and closing,
// the cursor moved by key repeat and the pick. Main thread only.
class AdvChoiceMenu {
public:
    static constexpr int32_t kItems = 10;
    static constexpr uint32_t kUp = 0x2000;
    static constexpr uint32_t kDown = 0x4000;
    static constexpr uint32_t kFirst = 0x8000;
    static constexpr uint32_t kLast = 0x10000;
    static constexpr uint32_t kDecide = 30;
    static constexpr uint32_t kHide = 2;
    static constexpr float kWindowWidth = 608.0f;
    static constexpr float kLineHeight = 32.0f;

    AdvChoiceMenu() = default;
    AdvChoiceMenu(const AdvChoiceMenu&) = delete;
    AdvChoiceMenu& operator=(const AdvChoiceMenu&) = delete;

    void build(const rs_ptr<LFrameLayer>& cursorFrame, const rs_ptr<LFrameLayer>& window,
               const std::array<rs_ptr<LTextLayer>, kItems>& texts);
    void releaseLayers();
    void reset();

    // "SltDel": no items.
    void clear();
    // False for a number outside 0..9, which is ignored.
    bool add(int32_t number, std::u16string_view text);
    // "SltRun": the window laid out for the items and opened.
    void run();
    // The per-frame step; 1 while the menu runs.
    int32_t step(AdvMessageWindow& window);
    void showLayers(bool on);

    const rs_ptr<LFrameLayer>& cursorFrame() const { return m_cursorFrame; }
    const rs_ptr<LFrameLayer>& window() const { return m_window; }
    const rs_ptr<LTextLayer>& text(int32_t item) const { return m_texts[static_cast<size_t>(item)]; }

    uint8_t choiceOpen = 0;
    int32_t chosenItem = 0;
    int32_t choiceState = 0;
    int32_t choiceCount = 0;
    int32_t cursor = 0;
    float choiceTextX = 88.0f;
    float choiceTopY = 72.0f;
    float cursorY = 0.0f;
    float cursorTargetY = 0.0f;
    float choiceOpenProgress = 0.0f;
    float choiceWindowX = 640.0f;
    float choiceWindowTop = 0.0f;
    float topMargin = 0.0f;

private:
    void placeItem(int32_t item);
    void placeWindow();
    void emptyTexts();
    void moveCursor();
    float lineY(int32_t item) const { return kLineHeight * static_cast<float>(item) - kLineHeight + choiceTopY; }

    rs_ptr<LFrameLayer> m_cursorFrame;
    rs_ptr<LFrameLayer> m_window;
    std::array<rs_ptr<LTextLayer>, kItems> m_texts;
};
