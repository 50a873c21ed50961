#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LDialogListener.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// One row of the button-setting screen.
struct ButtonSettingTableEntry {
    uint16_t row;
    int32_t keyIndex;
    uint16_t assignable;
    std::u16string_view textKey;
};

// What the screen shows for a button mask.
struct ButtonLabelEntry {
    uint32_t mask;
    std::u16string_view label;
};

// The button-setting screen: the play functions' buttons edited on a
// working copy of the key configuration, written back (and saved) when the
// player leaves.
class LSubMode_opx3_buttonSetting : public LSubMode, public LDialogListener {
public:
    static constexpr int32_t kRows = 14;
    static constexpr int32_t kAssignableRows = 12;
    static constexpr int32_t kResetRow = 12;
    static constexpr int32_t kReturnRow = 13;
    static constexpr int32_t kLongHoldSteps = 60;
    static const std::array<ButtonSettingTableEntry, kRows> kTable;
    static const std::array<ButtonLabelEntry, 9> kLabels;
    // The key-configuration word of each assignable row.
    static const std::array<int32_t, kAssignableRows> kKeyWordOfRow;

    ~LSubMode_opx3_buttonSetting() override;

    void enter() override;
    int32_t update() override;
    void onDialogResult(int32_t choice) override { confirmed = choice == 0; }

    void loadKeyConfig();
    void resetWorkingCopy() { working = saved; }
    bool buildLayers();
    void handleInput(int32_t player);
    void updateRows();
    bool storeKeyConfig();
    // "--" for a mask without a label.
    static std::u16string_view labelOf(int32_t mask);

    int32_t step = 0;
    bool leaveRequested = false;
    bool resetRequested = false;
    bool confirmed = false;
    int32_t cursor = 0;
    int32_t rowCount = 0;
    int32_t top = 0;
    int32_t visibleRows = 0;
    int32_t holdCounter = 0;
    std::vector<rs_ptr<LTextLayer>> nameLayers;
    std::vector<rs_ptr<LTextLayer>> valueLayers;
    rs_ptr<LImageLayer> background;
    rs_ptr<LFrameLayer> highlight;
    std::array<int32_t, kAssignableRows> working{};
    std::array<int32_t, kAssignableRows> saved{};

private:
    void moveCursor(int32_t player);
    void assign(int32_t player, bool longHold);
};
