#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "game/play/CTovFieldWorld.h"
#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"
#include "layout/LSsLayer.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <memory>

// Game mode 3, the hub between plays: over the live field 1000 it offers
// the tutorial list, the time-attack list and the way back to the title,
// and starts the quest chosen in a list through its story script. Entering
// opens the time-attack list at once; the menu shows when the player backs
// out of it.
class LGameMode_topMenu final : public LGameMode, public LDialogListener {
public:
    static constexpr GameModeId kModeId = 3;
    static constexpr int32_t kEntryCount = 3;
    static constexpr int32_t kNoEntry = 3;
    static constexpr int32_t kBackgroundField = 1000;
    static const std::array<int32_t, 21> kChallengeIds;

    // The entry the menu opens on; the entry of the last quest start.
    static int32_t s_lastEntry;

    static void install();

    ~LGameMode_topMenu() override;

    void enter() override;
    void exit() override;
    int32_t update() override;
    void onDialogResult(int32_t choice) override { quitAnswer = choice == 0; }

    int32_t step = 0;
    int32_t counter = 0;
    std::array<rs_ptr<LSsLayer>, 14> layers;
    std::array<rs_ptr<LTextLayer>, kEntryCount> texts;
    rs_ptr<RTexture> menuPicture;
    std::array<int32_t, kEntryCount> entryIds{};
    int32_t entryCount = 0;
    std::array<bool, kEntryCount> entryEnabled{};
    int32_t cursor = 0;
    std::unique_ptr<CTovFieldWorld> field;
    bool quitAnswer = false;

private:
    void setupEntries();
    void buildLayers();
    void showMenu();
    void highlight();
    void showTexts(bool shown);
    void chooseEntry(int32_t player);
    // 1 when the quest's script took over; otherwise back to step 0.
    int32_t startQuest();
    int32_t runStep(int32_t player);
};
