#pragma once

#include "engine/core/RSystem.h"
#include "engine/input/RInputManager.h"
#include "game/app/GameApp.h"
#include "game/debug/GameDebugModes.h"
#include "tests/engine/scene/PipelineFsTest.h"
#include "tests/support/ScriptedInput.h"

#include <gtest/gtest.h>

#include <memory>

namespace qx::test {

// A data tree and the render pipeline on the test GL context, the game
// application's world and screens, and player 0's buttons scripted; modes
// are made through the mode factory.
class DebugModeFixture : public scenetest::PipelineFsTest {
protected:
    void SetUp() override
    {
        PipelineFsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RSystem::initialize();
        GameDebugModes::install();
        app = std::make_unique<GameApp>();
        app->createUiWorlds();
        input.registerPlayer(0, &player);
    }
    void TearDown() override
    {
        input.removeInput(&player);
        app.reset();
        PipelineFsTest::TearDown();
    }

    RGraphicContext& graphics() { return m_context; }

    template <class Mode>
    std::unique_ptr<Mode> make(GameModeId id)
    {
        LGameMode* mode = LGameMode::create(0, id);
        Mode* typed = dynamic_cast<Mode*>(mode);
        EXPECT_NE(typed, nullptr) << "mode " << id;
        if (!typed)
            delete mode;
        return std::unique_ptr<Mode>(typed);
    }

    // One fixed step with these buttons held, then the mode's update.
    int32_t step(LMode& mode, uint32_t buttons)
    {
        player.buttons = buttons;
        input.sampleStep(true);
        app->fade().step();
        return mode.update();
    }
    // Holds the buttons for one step, then releases them for one.
    void press(LMode& mode, uint32_t buttons)
    {
        step(mode, buttons);
        step(mode, 0);
    }
    // Runs the mode on into its step 100.
    template <class Mode>
    void reachMain(Mode& mode)
    {
        for (int32_t i = 0; i < 40 && mode.step() != 100; ++i)
            step(mode, 0);
        ASSERT_EQ(mode.step(), 100);
    }

    RInputManager input;
    ScriptedInput player;
    std::unique_ptr<GameApp> app;
};

}
