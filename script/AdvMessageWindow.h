#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RFont.h"
#include "engine/render/RTextWriter.h"
#include "script/AdvMessageText.h"

#include <array>
#include <cstdint>
#include <string_view>

class LImageLayer;
class LSsLayer;
class RSprite;

// The story message window: the message typed out by its control codes on
// a text writer over the window image, and the key wait with its icon.
// Main thread only.
class AdvMessageWindow {
public:
    static constexpr int32_t kGlyphSprites = 256;
    enum Mode : int32_t { kSpeaker = 0, kNarration = 1, kFreeText = 3 };
    static constexpr uint32_t kAdvanceMask = 0x80000001;
    static constexpr uint32_t kHideMask = 2;

    // What a rebuild of the window keeps of the message on screen.
    struct HeldMessage {
        AdvMessageText text;
        int32_t mode = kNarration;
        uint8_t readFlag = 0;
        uint8_t narrationLayout = 1;
    };

    AdvMessageWindow();
    ~AdvMessageWindow();
    AdvMessageWindow(const AdvMessageWindow&) = delete;
    AdvMessageWindow& operator=(const AdvMessageWindow&) = delete;

    // The writer on the message font, the window image and the key-wait icon.
    void build(const rs_ptr<RFont>& font, const rs_ptr<LImageLayer>& windowImage, const rs_ptr<LSsLayer>& keyIcon);
    // Frees the writer's sprites and drops the layers.
    void releaseWriter();
    // Nothing shown, typed or waited for.
    void reset();

    void startSpeaker(std::u16string_view name, std::u16string_view text, bool read);
    void startNarration(std::u16string_view text, bool read);
    void startFreeText(std::u16string_view text, int32_t line);
    // "WinFrame" other than "ON": the text goes and the window closes.
    void close();
    void clearText();
    // False when the game fast-forwards and so nothing waits.
    bool startKeyWait(bool fastForwarding);
    void resetZoom();

    // The per-frame steps; each returns 1 when it was busy.
    int32_t stepTyping();
    int32_t stepKeyWait();

    void showLayers(bool on);
    void showWindowImage(bool on);
    HeldMessage held() const;
    // The held message put again at once, as after a rebuild of the window.
    void relayout(const HeldMessage& message);

    RTextWriter& writer() { return m_writer; }
    const rs_ptr<LImageLayer>& windowImage() const { return m_windowImage; }
    const rs_ptr<LSsLayer>& keyIcon() const { return m_keyIcon; }

    uint8_t windowShown = 0;
    uint8_t readFlag = 0;
    int32_t messageState = 0;
    int32_t frameCount = 0;
    int32_t charInterval = 1;
    int32_t waitCount = 0;
    int32_t readPos = 0;
    int32_t messageMode = kSpeaker;
    AdvMessageText text;
    uint8_t narrationLayout = 0;
    int32_t keyWaitState = 0;
    int32_t keyWaitCount = 0;
    int32_t keyIconWanted = 0;
    int32_t defaultInterval = 1;
    float textZoom = 1.0f;
    float textScale = 0.85f;
    int32_t textOffsetX = 32;
    int32_t textOffsetY = 2;

private:
    void begin(int32_t mode);
    void setArea(int16_t x, int16_t y, int16_t height);
    void layoutWindow();
    void showKeyIcon(bool on);
    void endKeyWait(bool opening);
    void shiftPen();
    void beginTyping();
    void typeStep();
    void putNameLine();

    RTextWriter m_writer;
    std::array<rs_ptr<RSprite>, kGlyphSprites> m_glyphs;
    rs_ptr<LImageLayer> m_windowImage;
    rs_ptr<LSsLayer> m_keyIcon;
};
