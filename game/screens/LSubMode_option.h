#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "game/screens/LSubMode_opx3_buttonSetting.h"
#include "layout/LDialogListener.h"
#include "layout/LFrameLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <string_view>

// The options page: three volumes heard at once, the buttons of seven play
// functions, the default buttons, and two play options. Everything is
// written to the system save data on leaving, and only when it changed.
class LSubMode_option : public LSubMode, public LDialogListener {
public:
    static constexpr int32_t kRows = 13;
    static constexpr int32_t kFirstButtonRow = 3;
    static constexpr int32_t kLastButtonRow = 9;
    static constexpr int32_t kDefaultRow = 10;
    static constexpr int32_t kQuestInfoRow = 11;
    static constexpr int32_t kUpForGoalRow = 12;
    static constexpr int32_t kSelectSystemFlag = 13;
    static constexpr uint32_t kViewMask = 0xff010001u;
    static const std::array<ButtonLabelEntry, 10> kLabels;

    LSubMode_option();
    ~LSubMode_option() override;

    void enter() override;
    int32_t update() override;
    void onDialogResult(int32_t button) override { confirmed = button == 0; }

    void drawRow(int32_t row, bool selected);
    void showKeyPrompt(int32_t row);
    void moveCursor(int32_t delta);
    // "--" for a mask without a label.
    static std::u16string_view labelOf(int32_t mask);

    struct Row {
        rs_ptr<LTextLayer> label;
        rs_ptr<LTextLayer> value;
    };

    int32_t step = 0;
    int32_t resumeStep = 0;
    int32_t cursor = 0;
    int32_t waitCounter = 0;
    int32_t rowCount = kRows;
    rs_ptr<LSsLayer> windowLayer;
    rs_ptr<LSsLayer> titleLayer;
    rs_ptr<LSsLayer> cursorLayer;
    std::array<Row, kRows> rows;
    std::array<int32_t, kRows> values{};
    std::array<rs_ptr<LTextLayer>, 3> headers;
    rs_ptr<LFrameLayer> promptFrame;
    rs_ptr<LTextLayer> promptText;
    rs_ptr<RTexture> titleTexture;
    bool confirmed = false;

private:
    void buildLayers();
    void readValues();
    void handleInput(int32_t player);
    void waitForButton(int32_t player);
    void restoreDefaults();
    void saveOnLeaving();
    void showPage(bool shown);
    void setGuide(int32_t id);
};
