#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LDialogListener.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <cstdint>
#include <string>
#include <vector>

// The game's one modal dialog: a veil, a framed message and, for choices,
// a list or a row of buttons with a blinking cursor bar. It runs on the
// application's sub-mode stack and reports the chosen index, or -1, to its
// listener once.
class LSubMode_dialog : public LSubMode {
public:
    enum Type : int32_t { kNotice = 0, kError = 1, kStandard = 2, kButtonRow = 3 };
    enum Step : int32_t {
        kMessageCreated = 0,
        kMessageShown = 1,
        kFinished = 2,
        kChoiceCreated = 100,
        kChoosing = 110,
        kAccepted = 120,
        kCancelled = 130,
        kForced = 200,
    };
    static constexpr uint32_t kButtonA = 0x1;
    static constexpr uint32_t kButtonB = 0x80000000u;

    // Each creator pushes the dialog and returns it.
    static LSubMode_dialog* openMessage(int32_t type, const std::u16string& text, int32_t frames);
    static LSubMode_dialog* openChoice(LDialogListener* listener, int32_t type, const std::u16string& message,
                                       int32_t cursor, const std::vector<std::u16string>& choices);
    // The second and third texts join the row when they are not null.
    static LSubMode_dialog* openButtons(LDialogListener* listener, int32_t type, const std::u16string& message,
                                        int32_t cursor, const char16_t* first, const char16_t* second,
                                        const char16_t* third);
    static LSubMode_dialog* openYesNo(LDialogListener* listener, const std::u16string& message, int32_t cursor);

    LSubMode_dialog(LDialogListener* listener, int32_t type, const std::u16string& message, int32_t cursor,
                    int32_t frameLimit, uint32_t cancelMask, const std::vector<std::u16string>& choices);
    ~LSubMode_dialog() override;

    void enter() override;
    void exit() override;
    void suspend() override;
    void resume() override;
    int32_t update() override;
    // The next update reports -1 and finishes.
    virtual void forceCancel() { step = kForced; }
    void updateLayout();

    int32_t step = kMessageCreated;
    int32_t wait = 0;
    LDialogListener* listener = nullptr;
    int32_t frameCounter = -1;
    int32_t frameLimit = 0;
    uint32_t cancelMask = 0;
    float z = -6.0f;
    int32_t cursor = 0;
    int32_t previousCursor = -1;
    int32_t choiceCount = 0;
    int32_t visibleRows = 0;
    int32_t topRow = 0;
    int32_t previousTopRow = 0;
    float firstItemX = 0.0f;
    float firstItemY = 0.0f;
    float itemSpacing = 0.0f;
    float cursorBaseX = 0.0f;
    float cursorBaseY = 0.0f;
    float cursorStep = 0.0f;
    rs_ptr<LFrameLayer> messageWindow;
    rs_ptr<LFrameLayer> listWindow;
    rs_ptr<LFrameLayer> cursorBar;
    rs_ptr<LTextLayer> messageText;
    std::vector<rs_ptr<LTextLayer>> choiceTexts;
    rs_ptr<LImageLayer> veil;
    int32_t type = kNotice;

private:
    struct Look;
    void buildButtonRow(const Look& look, float windowY, float windowHeight, int32_t rowHeight);
    void buildList(const Look& look, float windowHeight, int32_t rowHeight);
    void chooseStep();
    void moveCursor();
    bool isShownRow(int32_t row) const { return row >= topRow && row < topRow + visibleRows; }
};
