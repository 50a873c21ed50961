#pragma once

#include "engine/app/RAppServiceSlot.h"
#include "layout/LMode.h"

#include <cstdint>

// The ids of the game modes; kGameModeNone stands for no mode wherever an
// id is kept.
using GameModeId = int32_t;
constexpr GameModeId kGameModeCount = 29;
constexpr GameModeId kGameModeNone = 29;
constexpr GameModeId kGameModeInit = 0;
constexpr GameModeId kGameModeTitleDebug = 1;
constexpr GameModeId kGameModeTatEvent = 4;
constexpr GameModeId kGameModeBootLogo = 7;
constexpr GameModeId kGameModeTitle = 8;
constexpr GameModeId kGameModeCardAccessCodeConfirm = 10;
constexpr GameModeId kGameModeCardReader = 11;
constexpr GameModeId kGameModeTestScenario = 14;

// The name and description of each id, in id order.
struct GameModeIdRow {
    const char16_t* name;
    const char16_t* description;
};
extern const GameModeIdRow GameModeIdTable[kGameModeCount];

// One of the game modes; exactly one is current at a time, created by id.
class LGameMode : public LMode {
public:
    using Creator = LGameMode* (*)();

    std::u16string getDescription() const override;
    std::u16string getName() const override;
    // The continue counter ran out while this mode was current.
    virtual void onTimeUp() {}

    // Phase 0 makes the mode of `id` (the caller owns it), phase 1 starts
    // the mode classes up and phase 2 shuts them down; every other call
    // answers null. An id whose subsystem registered no creator answers null.
    static LGameMode* create(int32_t phase, GameModeId id);
    // The subsystems that hold the modes register them at start-up; null
    // removes one.
    static void registerCreator(GameModeId id, Creator creator);
    static bool hasCreator(GameModeId id);

    // The scenario test mode's remembered scenario, -1 for none.
    static int32_t testScenarioIndex;

    // Set by the application right after the factory returns.
    int32_t modeId = 0;
};

// Where a mode asks for the next game mode: the application installs it.
class LModeRequests {
public:
    virtual ~LModeRequests() = default;
    virtual bool requestChangeMode(GameModeId id) = 0;
};
using LModeRequestSlot = RAppServiceSlot<LModeRequests>;

// An idle mode: it asks for itself again and ends at once, so it is made
// anew after every mode-change wait until another mode is asked for.
class LGameMode_title_debug final : public LGameMode {
public:
    int32_t update() override;
};
