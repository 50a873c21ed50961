#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LDialogListener.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>

// The menu over a paused field: restart (or back to the return point),
// the button settings, the guide display and giving up.
class LSubMode_pause_top final : public LSubMode, public LDialogListener {
public:
    static constexpr int32_t kEntries = 4;
    static constexpr uint32_t kScreenMask = 0xff010001u;
    static constexpr uint32_t kCloseButtons = 0x80000001u;

    LSubMode_pause_top();
    ~LSubMode_pause_top() override;

    void enter() override;
    void exit() override;
    int32_t update() override;
    void onDialogResult(int32_t choice) override { answer = choice == 0; }

    void showEntries();
    void highlightEntry();
    void hideEntries();
    // A quest runs and its return point is stored.
    static bool hasReturnPoint();

    int32_t step = 0;
    int32_t cursor = 0;
    int32_t wait = 0;
    std::array<rs_ptr<LSsLayer>, kEntries> entryAnims;
    rs_ptr<LImageLayer> cover;
    std::array<rs_ptr<LTextLayer>, kEntries> entryTexts;
    int32_t entryCount = kEntries;
    bool answer = false;

private:
    void menuInput();
    void fadeCover(float from, float to);
    void giveUp();
    void setGuideLabel(uint8_t guide);
};
