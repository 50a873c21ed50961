#pragma once

#include "layout/LGameMode.h"

// An empty screen that leaves for the previous mode on 0x2 or 0x4.
class LGameMode_test_001 final : public LGameMode {
public:
    void enter() override;
    int32_t update() override;

    int32_t step() const { return m_step; }

private:
    int32_t m_step = 0;
};
