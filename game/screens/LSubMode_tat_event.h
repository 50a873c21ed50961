#pragma once

#include "layout/LSubMode.h"

#include <cstdint>

// The recorded event script run over the current screen; only the base and
// story layers stay active while it runs, and it pops once the script ends.
class LSubMode_tat_event final : public LSubMode {
public:
    enum Step : int32_t { kRunning = 0, kEnding = 100 };
    static constexpr uint32_t kViewMask = 0xFF080001u;
    static constexpr uint32_t kButtonStart = 0x800;

    LSubMode_tat_event();
    ~LSubMode_tat_event() override;

    void enter() override;
    int32_t update() override;

    int32_t step() const { return m_step; }

private:
    int32_t m_step = kRunning;
};
