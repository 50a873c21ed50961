#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_preview_ssdata.h"
#include "tests/game/debug/DebugModeFixture.h"

#include <GL/glew.h>

namespace {

using qx::test::DebugModeFixture;

class DebugModeRunTest : public DebugModeFixture {};

// Each mode of the factory enters, runs 120 drawn frames, leaves with its
// back button and leaves no GL error behind.
TEST_F(DebugModeRunTest, EveryModeRunsAndLeavesWithItsBackButtonWithoutAGlError)
{
    struct Case {
        GameModeId id;
        uint32_t back;
    };
    const Case cases[] = {
        {kGameModeTestTelModelViewer, 0x80000000u}, {kGameModeTestTelDeferredLight, 0x80000000u},
        {kGameModeTestTelWaterRipple, 0x80000000u}, {kGameModeTestTelDynamicText, 0x80000000u},
        {kGameModeTestTelSwitchParticleTexture, 0x80000000u}, {kGameModeTestTelAnimationAdd, 0x80000000u},
        {kGameModeTestPreviewSsdata, 0x80000000u}, {kGameModeTest001, 0x2},
        {kGameModeTestRuvel, 0x800}, {kGameModeTestMorin, 0x80000000u},
    };
    while (glGetError() != GL_NO_ERROR) {
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<LGameMode> mode(LGameMode::create(0, c.id));
        ASSERT_TRUE(mode);
        mode->modeId = c.id;
        // A mode that asks for the next one changes this id.
        app->modes().requestChangeMode(kGameModeInit);
        mode->exitRequested = 0;
        mode->enter();
        for (int32_t frame = 0; frame < 120; ++frame) {
            // Turning keys on the odd frames, nothing on the even ones.
            EXPECT_EQ(step(*mode, frame % 2 ? 0x1000000u : 0u), 0);
            drawWorld(*GameApp::world());
        }
        step(*mode, c.back);
        bool finished = false;
        for (int32_t frame = 0; frame < 60 && !finished; ++frame) {
            finished = step(*mode, 0) == 1 || app->modes().nextId() != kGameModeInit;
            // The preview asks for the previous mode, which a mode made here lacks.
            if (const auto* preview = dynamic_cast<const LGameMode_test_preview_ssdata*>(mode.get()))
                finished = finished || preview->step() == 1001;
            drawWorld(*GameApp::world());
        }
        EXPECT_TRUE(finished);
        mode->exit();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

}
