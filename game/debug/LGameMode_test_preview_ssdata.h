#pragma once

#include "engine/core/rs_ptr.h"
#include "game/debug/SsPreviewDataSet.h"
#include "layout/LGameMode.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"

// Pages through the SS data sets of the application, their animations and
// single frames, over a grey backdrop.
class LGameMode_test_preview_ssdata final : public LGameMode {
public:
    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    int32_t setIndex() const { return m_setIndex; }
    int32_t selectedAnime() const { return m_selected; }
    const rs_ptr<LSsLayer>& layer() const { return m_layer; }
    const rs_ptr<LTextLayer>& info() const { return m_info; }
    const rs_ptr<LTextLayer>& help() const { return m_help; }

private:
    // Runs the step's entry work on its first update.
    bool entering();
    void goTo(int32_t step);
    void bindSet(int32_t index);
    void handlePlayer(int32_t player);
    void drawInfo();

    int32_t m_step = 0;
    bool m_entered = false;
    int32_t m_setIndex = 0;
    int32_t m_selected = 0;
    bool m_originCentred = true;
    rs_ptr<LTextLayer> m_help;
    rs_ptr<LSsLayer> m_layer;
    rs_ptr<LTextLayer> m_info;
    rs_ptr<LImageLayer> m_backdrop;
};
