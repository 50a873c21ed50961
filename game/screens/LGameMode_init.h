#pragma once

#include "layout/LGameMode.h"

#include <array>
#include <cstdint>

// Game mode 0, once per start of the program: the system save data
// installed, the stored key configurations applied, the effect files
// preloaded, the field list loaded and the input bindings rebuilt; then the
// boot logo. It draws nothing of its own.
class LGameMode_init final : public LGameMode {
public:
    static constexpr int32_t kProfileCount = 4;
    static constexpr int32_t kPreloadSlots = 50;

    // Registers the mode's creator with the mode factory.
    static void install();
    // The generator's four seed words for a millisecond clock reading: the
    // reading times 1000 as a 64-bit number, shifted by 0, 8, 16 and 24.
    static std::array<uint32_t, 4> seedWords(uint32_t milliseconds);

    void enter() override;
    int32_t update() override;

    int32_t step() const { return m_step; }

private:
    // The four stored profiles into the first four bindings, each applied.
    static void applyKeyProfiles();

    int32_t m_step = 0;
    int32_t m_counter = 0;
};
