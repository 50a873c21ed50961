#pragma once

#include "engine/core/RByteWriter.h"
#include "layout/LSubMode.h"

#include <cstdint>

// An invisible sub-mode that brings the system save data into a known
// state: the save flow stores the sound volumes after a settings screen's
// change, the start-up flow installs a default block with the platform's two
// backup records laid over it. Both take six updates.
class LSubMode_saveData_confData final : public LSubMode {
public:
    static constexpr int32_t kSaveFlow = 0;
    static constexpr int32_t kStartupFlow = 1;

    explicit LSubMode_saveData_confData(int32_t flow) : m_flow(flow) {}

    // Pushes the save flow over the current mode.
    static void open();

    int32_t update() override;

private:
    int32_t updateSave();
    int32_t updateStartup();
    // The default block with the valid backup records copied over it.
    void buildReadBuffer();
    void installReadBuffer();

    int32_t m_step = 0;
    int32_t m_wait = 0;
    int32_t m_flow;
    // The block the start-up flow builds before it installs it.
    RByteWriter m_readBuffer;
};
