/*
 * Declares a menu mode driven by a fixed table of labels and target modes. enter must run before
 * update, which indexes the row layers it makes.
 */
#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LGameMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <string_view>
#include <vector>

struct TestMenuEntry {
    // Only a view: the text must outlive the entry, as the string literals in the table do.
    std::u16string_view label;
    GameModeId mode;
};

// The render-test menu: A starts the row's render test, B leaves for the
// debug title.
class LGameMode_test_tel final : public LGameMode {
public:
    static const std::array<TestMenuEntry, 6> entries;

    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    int32_t cursor() const { return m_cursor; }
    const std::vector<rs_ptr<LTextLayer>>& rows() const { return m_rows; }

private:
    int32_t m_step = 0;
    int32_t m_cursor = 0;
    GameModeId m_nextMode = kGameModeTitleDebug;
    std::vector<rs_ptr<LTextLayer>> m_rows;
};
