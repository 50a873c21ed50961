#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LGameMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct StageMenuEntry {
    std::u16string_view label;
    int32_t fieldId;
    int32_t grid;
};

// The stage menu: row 0 opens the model viewer, the others start game play
// on a fixed field and grid.
class LGameMode_ReleaseScene final : public LGameMode {
public:
    static const std::array<StageMenuEntry, 7> entries;

    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    int32_t cursor() const { return m_cursor; }
    const std::vector<rs_ptr<LTextLayer>>& rows() const { return m_rows; }

private:
    int32_t m_step = 0;
    int32_t m_cursor = 0;
    GameModeId m_nextMode = 0;
    std::vector<rs_ptr<LTextLayer>> m_rows;
};
