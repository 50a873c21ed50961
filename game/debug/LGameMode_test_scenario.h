#pragma once

#include "engine/core/rs_ptr.h"
#include "game/debug/DebugScrollList.h"
#include "layout/LGameMode.h"
#include "layout/LTextLayer.h"

#include <cstdint>
#include <memory>
#include <vector>

// The script run test: lists the story and quest scripts and runs the one
// chosen through the story-event mode, which comes back here.
class LGameMode_test_scenario final : public LGameMode {
public:
    static constexpr int32_t kVisibleRows = 12;

    void enter() override;
    void exit() override;
    int32_t update() override;
    void suspend() override;
    void resume() override;

    int32_t step() const { return m_step; }
    int32_t cursor() const { return m_cursor; }
    const std::vector<rs_ptr<LTextLayer>>& rows() const { return m_list->rows(); }
    const rs_ptr<LTextLayer>& title() const { return m_title; }

private:
    int32_t scanPlayer();

    int32_t m_step = 0;
    int32_t m_cursor = 0;
    std::unique_ptr<DebugScrollList> m_list;
    rs_ptr<LTextLayer> m_title;
};
