/*
 * Runs the real application loop to check the chain of modes from start to title, and the save
 * flow's hold on the system message. The fixture installs the creators for the initialisation,
 * logo and event modes along with the script service, and the first test writes the logo and
 * script files those modes load. That test steps whole frames and records each mode as it becomes
 * current. The second updates just the top sub mode, so its updates can be counted exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/screens/LGameMode_boot_logo.h"
#include "game/screens/LGameMode_init.h"
#include "game/screens/LGameMode_tat_event.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "script/TatManager.h"
#include "script/TatManagerService.h"
#include "tests/game/app/GameAppRun.h"
#include "tools/anime/LAnimeDataWriter.h"

namespace {

// The started application from mode 0 with nothing pressed: the
// initialisation, both logos, the prologue in the event mode, then the title.
class StartupChainTest : public qx::test::GameAppFsTest {
protected:
    void SetUp() override
    {
        GameAppFsTest::SetUp();
        LGameMode_init::install();
        LGameMode_boot_logo::install();
        LGameMode_tat_event::install();
        TatManagerService::install();
    }
    void TearDown() override
    {
        // The creators are registered for the whole process, so they are taken out before the base
        // fixture goes, or later tests would find them.
        LGameMode::registerCreator(kGameModeInit, nullptr);
        LGameMode::registerCreator(kGameModeBootLogo, nullptr);
        LGameMode::registerCreator(kGameModeTatEvent, nullptr);
        GameAppFsTest::TearDown();
    }
};

TEST_F(StartupChainTest, InitThenBothLogosThenThePrologueThenTheTitle)
{
    QX_REQUIRE_GL_CONTEXT();
    const std::vector<uint8_t> logo = qx::tools::LAnimeDataWriter::rtexAtlas(8, 8, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
    for (const char* path : {"/spec_win/ui/logo/lumo_logo_720p.rtex", "/spec_win/ui/logo/qmd_logo720p.rtex"})
        put(path, std::string(logo.begin(), logo.end()));
    // A single end command, so the event mode has nothing to wait for.
    put("/common/script_tat/opx3/quest/prologue.txt", "end\n");

    qx::test::runGameApp([&](GameApp& app) {
        std::vector<GameModeId> current;
        bool saveDataPushed = false;
        // Stops when the title is requested, not when it starts, so the title is missing from the
        // recorded modes. The frame limit ends a chain that gets stuck.
        for (int32_t frame = 0; frame < 3000 && app.modes().nextId() != kGameModeTitle; ++frame) {
            app.preUpdate(1.0f, 1.0f);
            app.update();
            app.endFrame(1.0f);
            const GameModeId id = app.modes().currentId();
            // A mode is recorded once for a stay of many frames, and frames with no current mode
            // are skipped.
            if (id != kGameModeNone && (current.empty() || current.back() != id))
                current.push_back(id);
            // Kept once true, because the save data sub mode is gone again long before the loop
            // ends.
            saveDataPushed = saveDataPushed || (id == kGameModeInit && app.modes().subModeCount() == 1);
        }
        EXPECT_EQ(current, (std::vector<GameModeId>{kGameModeInit, kGameModeBootLogo, kGameModeTatEvent}));
        EXPECT_TRUE(saveDataPushed);
        EXPECT_EQ(app.modes().nextId(), kGameModeTitle);
        EXPECT_EQ(TatManager::nextEventPath(), u"/common/script_tat/opx3/quest/prologue.txt");
    });
}

TEST_F(StartupChainTest, SaveFlowClosesTheSystemMessageOnItsSixthUpdate)
{
    QX_REQUIRE_GL_CONTEXT();
    qx::test::runGameApp([&](GameApp& app) {
        app.showSystemMessage(u"Saving");
        ASSERT_TRUE(app.systemMessage().isShown());
        LSubMode_saveData_confData::open();
        ASSERT_EQ(app.modes().subModeCount(), 1);
        // After five updates both the message and the sub mode must still be there; the sixth
        // removes them together.
        for (int32_t n = 1; n <= 5; ++n)
            app.updateTopSubMode();
        EXPECT_TRUE(app.systemMessage().isShown());
        EXPECT_EQ(app.modes().subModeCount(), 1);
        app.updateTopSubMode();
        EXPECT_FALSE(app.systemMessage().isShown());
        EXPECT_EQ(app.modes().subModeCount(), 0);
    });
}

}
