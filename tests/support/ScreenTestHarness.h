#pragma once

#include "engine/core/RSystem.h"
#include "engine/input/RInputManager.h"
#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TextTestFonts.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace qx::test {

// The screens' test bench: the game application (not started) over the GL
// 2D screens with the test fonts, the play data with its guide bar, and
// scripted inputs for players 0 to 3, and on request the recording sound
// front-end. Each step samples the inputs and runs one fixed step of the
// modes and sub-modes. Open it after QX_REQUIRE_GL_CONTEXT.
class ScreenTestHarness {
public:
    static constexpr int32_t kPlayers = 4;
    static constexpr int32_t kCloseSteps = 1000;

    ScreenTestHarness()
    {
        RSystem::initialize();
        for (int32_t player = 0; player < kPlayers; ++player)
            input.registerPlayer(player, &players[size_t(player)]);
        LGameData::setInstance(&playData);
        playData.initialize();
    }
    ~ScreenTestHarness()
    {
        // A change request closes whatever the test left open.
        app.requestChangeMode(kGameModeTitle);
        for (int32_t i = 0; i < kCloseSteps && app.modes().subModeCount() > 0; ++i)
            app.modes().updateTopSubMode();
        sound.reset();
        LGameData::setInstance(nullptr);
    }
    ScreenTestHarness(const ScreenTestHarness&) = delete;
    ScreenTestHarness& operator=(const ScreenTestHarness&) = delete;

    // One fixed step with player 0 holding `buttons`.
    void step(uint32_t buttons = 0) { stepPlayer(0, buttons); }
    void stepPlayer(int32_t player, uint32_t buttons)
    {
        players[size_t(player)].buttons = buttons;
        input.sampleStep(true);
        app.modes().step();
        if (sound)
            sound->poll();
    }
    // Sounds from now on go to a recording front-end over a data tree.
    void recordSound(const std::filesystem::path& fsroot) { sound = std::make_unique<RecordingSound>(fsroot); }
    // The SE ids played since the last call.
    std::vector<int32_t> sounds() { return sound ? sound->take() : std::vector<int32_t>{}; }
    void steps(int32_t count, uint32_t buttons = 0)
    {
        for (int32_t i = 0; i < count; ++i)
            step(buttons);
    }
    // A press: one step held, one released.
    void press(uint32_t buttons)
    {
        step(buttons);
        step(0);
    }
    int32_t subModes() { return app.modes().subModeCount(); }

    Gl2dScreens screens;
    TextTestFonts fonts;
    RInputManager input;
    std::array<ScriptedInput, kPlayers> players;
    LGameData playData;
    GameApp app;
    std::unique_ptr<RecordingSound> sound;
};

} // namespace qx::test
