#pragma once

#include "engine/core/rs_ptr.h"
#include "game/debug/DebugScrollList.h"
#include "layout/LGameMode.h"
#include "layout/LTextLayer.h"

#include <cstdint>
#include <memory>
#include <vector>

// The language select: A stores the text language, saves the system data
// and then sets the game language; 0x4 backs out. Either returns to the
// previous mode. Every player is read in turn.
class LGameMode_debug_languageSelect final : public LGameMode {
public:
    static constexpr int32_t kItemCount = 4;
    static constexpr int32_t kVisibleRows = 10;

    void enter() override;
    void exit() override;
    int32_t update() override;
    void suspend() override;
    void resume() override;

    int32_t step() const { return m_step; }
    int32_t cursor() const { return m_cursor; }
    const rs_ptr<LTextLayer>& title() const { return m_title; }
    const std::vector<rs_ptr<LTextLayer>>& rows() const { return m_list->rows(); }

private:
    void scanPlayers();

    int32_t m_step = 0;
    int32_t m_cursor = 0;
    std::unique_ptr<DebugScrollList> m_list;
    rs_ptr<LTextLayer> m_title;
};
