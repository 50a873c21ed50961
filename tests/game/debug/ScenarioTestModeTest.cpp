/*
 * Walks the cursor of the script list, starts scripts from it and checks what the mode hands to
 * the mode stack and to TatManager. The fixture opens the mode on row 0 and closes it after each
 * test; decide presses A and runs the mode on until the outcome is known. The cursor's place is
 * kept in static state, so it carries over from one mode object to the next.
 */
#include "engine/core/RSystem.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugModeIds.h"
#include "game/debug/LGameMode_test_scenario.h"
#include "game/debug/ScenarioScriptTable.h"
#include "script/TatManager.h"
#include "tests/game/debug/DebugModeFixture.h"

using namespace debuginput;

namespace qx::test {
namespace {

class ScenarioTestModeTest : public DebugModeFixture {
protected:
    void SetUp() override
    {
        DebugModeFixture::SetUp();
        // A skip or fatal failure in the base set-up does not leave this function by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        LGameMode::testScenarioIndex = 0;
        open();
    }
    void TearDown() override
    {
        // The mode is null when the set-up was skipped.
        if (mode)
            mode->exit();
        mode.reset();
        DebugModeFixture::TearDown();
    }
    void open()
    {
        mode = make<LGameMode_test_scenario>(kGameModeTestScenario);
        ASSERT_TRUE(mode);
        mode->enter();
        reachMain(*mode);
    }
    std::u16string cursorName() const { return std::u16string(ScenarioScriptTable[size_t(mode->cursor())]); }
    // Runs the mode on until it finishes or is back in its list.
    int32_t decide()
    {
        // Answers 1 when the mode finishes, 0 when it is back at step 100 and -1 when neither
        // happens within 10 steps.
        step(*mode, kA);
        for (int32_t i = 0; i < 10; ++i) {
            if (step(*mode, 0) == 1)
                return 1;
            if (mode->step() == 100)
                return 0;
        }
        return -1;
    }

    std::unique_ptr<LGameMode_test_scenario> mode;
};

TEST_F(ScenarioTestModeTest, TheTitleNamesTheApplicationAndItsVersion)
{
    EXPECT_EQ(mode->title()->text(), u"スクリプト実行テスト\n" + RSystem::title() + u" " + app->version());
}

TEST_F(ScenarioTestModeTest, UpWrapsOnlyOnANewPressAndRightStopsOnTheLast)
{
    press(*mode, kDown);
    // Held from row 1, Up reaches the first name and stays there.
    for (int32_t i = 0; i < 60; ++i)
        step(*mode, kUp);
    EXPECT_EQ(mode->cursor(), 0);
    step(*mode, 0);
    press(*mode, kUp);
    EXPECT_EQ(cursorName(), u"/quest/tutorial_02.txt");
    EXPECT_EQ(mode->rows()[LGameMode_test_scenario::kVisibleRows - 1]->text(), u"/quest/tutorial_02.txt");

    press(*mode, kUp);
    press(*mode, kLeft);
    // Up went from the last row 177 to 176, and Left takes 12 off: 164. Right then gives 176, and
    // the next one stops at 177 instead of 188.
    EXPECT_EQ(mode->cursor(), 176 - 12);
    press(*mode, kRight);
    press(*mode, kRight);
    EXPECT_EQ(mode->cursor(), 177);
}

TEST_F(ScenarioTestModeTest, AMissingScriptKeepsTheListAndARunScriptReopensOnIt)
{
    EXPECT_EQ(decide(), 0);
    EXPECT_EQ(mode->cursor(), 0);

    put("/common/script_tat/opx3/quest/tutorial_02.txt", "x");
    press(*mode, kUp);
    EXPECT_EQ(decide(), 1);
    EXPECT_EQ(app->modes().nextId(), kGameModeTatEvent);
    EXPECT_EQ(TatManager::nextEventMode(), kGameModeTestScenario);
    EXPECT_EQ(TatManager::nextEventPath(), u"/common/script_tat/opx3/quest/tutorial_02.txt");
    mode->exit();
    open();
    EXPECT_EQ(cursorName(), u"/quest/tutorial_02.txt");
}

TEST_F(ScenarioTestModeTest, BStartsTheGameAnew)
{
    // Another mode is requested first, so the init id below must come from the B press.
    app->requestChangeMode(kGameModeRelease);
    EXPECT_EQ(step(*mode, kB), 1);
    EXPECT_EQ(app->modes().nextId(), kGameModeInit);
}

}
}
