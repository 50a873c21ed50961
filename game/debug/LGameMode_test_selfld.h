#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LGameMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <vector>

struct FieldSelectEntry {
    int32_t fieldId = 0;
    std::array<char16_t, 50> label{};
    int32_t grid = 0;
};

// The field select: one row per field of the field list; A starts game play
// on it with the backpack's stock cleared and full HP.
class LGameMode_test_selfld final : public LGameMode {
public:
    static constexpr int32_t kVisibleRows = 9;
    static constexpr size_t kLabelLength = 49;
    // Outlives the mode, so that it reopens on the field chosen last.
    static inline int32_t savedCursor = -1;

    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    int32_t topRow() const { return m_top; }
    const std::vector<FieldSelectEntry>& entries() const { return m_entries; }
    const std::vector<rs_ptr<LTextLayer>>& rows() const { return m_rows; }

private:
    void moveCursor(int32_t player);
    void decide();
    void draw();

    int32_t m_step = 0;
    GameModeId m_nextMode = 0;
    int32_t m_top = 0;
    std::vector<rs_ptr<LTextLayer>> m_rows;
    std::vector<FieldSelectEntry> m_entries;
};
