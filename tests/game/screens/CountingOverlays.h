/*
 * Stands in for the overlay service so that a test can tell how often a screen applied, started or
 * cleared the play time limit; the other calls do nothing.
 */
#pragma once

#include "game/app/GameAppServices.h"

namespace qx::test {

// The overlay service in its slot while it lives, counting the play-time
// calls the screens make.
class CountingOverlays final : public GameOverlayService {
public:
    CountingOverlays() { GameOverlayServiceSlot::install(this); }
    // Empties the slot instead of restoring an earlier service, so two of these must not overlap
    // in lifetime.
    ~CountingOverlays() override { GameOverlayServiceSlot::install(nullptr); }
    // A copy's destructor would empty the slot while the first object still lives.
    CountingOverlays(const CountingOverlays&) = delete;
    CountingOverlays& operator=(const CountingOverlays&) = delete;

    void setup() override {}
    void teardown() override {}
    void createCreditOverlay() override {}
    void updateCreditOverlay() override {}
    void updateCardServiceNotice() override {}
    void updateClosingTimeNotice() override {}
    void updatePlayTimeLimit() override {}
    void applyContinueTimeSetting() override { ++applied; }
    void startPlayTimeLimit() override { ++started; }
    void clearPlayTimeLimit() override { ++cleared; }

    int32_t applied = 0;
    int32_t started = 0;
    int32_t cleared = 0;
};

} // namespace qx::test
