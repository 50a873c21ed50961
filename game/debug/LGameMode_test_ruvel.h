#pragma once

#include "engine/core/rs_ptr.h"
#include "layout/LGameMode.h"
#include "layout/LTextLayer.h"

// Sample texts in the message font; Start leaves for the previous mode.
class LGameMode_test_ruvel final : public LGameMode {
public:
    void enter() override;
    void exit() override;
    int32_t update() override;

    int32_t step() const { return m_step; }
    const rs_ptr<LTextLayer>& text(int32_t index) const { return m_texts[size_t(index)]; }

private:
    int32_t m_step = 0;
    rs_ptr<LTextLayer> m_texts[2];
};
