#pragma once
// The end of an attempt for the screens' tests: the data the pause menu,
// the restart-at-camp menu, the result and the game over draw from, and a
// stand-in game-play mode that pushes the menus as play does. Programs that
// use it link qx_tool_anime and qx_tool_ss.
#include "game/app/GameApp.h"
#include "game/app/GameAppCaches.h"
#include "game/app/GameAppServices.h"
#include "game/app/SystemSaveData.h"
#include "game/screens/LSubMode_dialog.h"
#include "game/app/GamePlayLink.h"
#include "game/app/LGameData.h"
#include "game/play/TovPlayScreens.h"
#include "game/screens/LPlayScreens.h"
#include "layout/LGameMode.h"
#include "layout/LSsLayer.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/game/screens/CountingOverlays.h"
#include "tests/support/ScreenTestHarness.h"
#include "tests/support/TopMenuFixture.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/ss/LSsDataWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace qx::test {

struct EndingTree {
    // The system UI's animations: 174, the result board (173) kBoardFrames
    // frames long, the others kAnimeFrames.
    static constexpr uint16_t kAnimeCount = 174;
    static constexpr uint16_t kBoardFrames = 120;
    static constexpr uint16_t kAnimeFrames = 10;

    // The screens' tree, the system UI above, the time glyphs (anime row 4),
    // the result and game-over pictures and every camp picture.
    static void write(const std::filesystem::path& fsroot, bool withLogo = true)
    {
        using qx::tools::LAnimeDataWriter;
        using qx::tools::LSsDataWriter;
        ScreenUiTree::write(fsroot);
        LAnimeDataWriter::Document cells;
        cells.animes.assign(kAnimeCount, {{0, 0, 8, 8}});
        for (const int32_t row : {4, 6}) {
            const std::u16string path = g_animeDataTable[size_t(row)].path;
            const std::string file(path.begin(), path.end());
            put(fsroot, file, LAnimeDataWriter::text(cells));
            put(fsroot, file.substr(0, file.size() - 5) + ".rtex", texture());
        }
        LSsDataWriter::Block block;
        block.keys = {LSsDataWriter::Key{}};
        for (uint16_t anime = 0; anime < kAnimeCount; ++anime) {
            LSsDataWriter::Anime a;
            a.parts = {{"bace", 0, 0, 0}, {"tov_ui_result_txt_item", 0, 0, 0}};
            a.frames.assign(anime == 173 ? kBoardFrames : kAnimeFrames, {0});
            block.animes.push_back(a);
        }
        const std::vector<uint8_t> ss = LSsDataWriter::write(block);
        const std::u16string ssPath = g_ssDataTable[0].path;
        put(fsroot, std::string(ssPath.begin(), ssPath.end()), std::string(ss.begin(), ss.end()));
        if (withLogo)
            put(fsroot, "/spec_opx3/result_logo.rtex", texture());
        put(fsroot, "/spec_win/ui/result/result_bg.rtex", texture());
        put(fsroot, "/spec_win/ssdata/sys_ui/title_result.rtex", texture());
        put(fsroot, "/spec_opx3/jaepo_pr.rtex", texture());
        for (const char* stem : {"camp01_0", "camp02_0", "campEX_0"}) {
            for (const char set : {'1', '2', '3'})
                put(fsroot, std::string("/spec_win/ui/camp/") + stem + set + ".rtex", texture());
        }
    }
    static void put(const std::filesystem::path& fsroot, const std::string& enginePath, const std::string& bytes)
    {
        const std::filesystem::path file = fsroot / enginePath.substr(1);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    static std::string texture()
    {
        const std::vector<uint8_t> bytes =
            qx::tools::LAnimeDataWriter::rtexAtlas(8, 8, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
        return std::string(bytes.begin(), bytes.end());
    }
};

// Mode 6 as far as the menus see it: it hands itself to the play data,
// pushes the chosen menu on its first update and counts its HUD updates and
// resumes.
class StandInPlay final : public LGameMode, public GamePlayLink {
public:
    enum class Menu { None, Pause, Camp };
    static inline Menu s_menu = Menu::Pause;
    static inline int32_t s_hudUpdates = 0;
    static inline int32_t s_resumes = 0;
    static inline int32_t s_entries = 0;

    static void install()
    {
        s_hudUpdates = s_resumes = s_entries = 0;
        LGameMode::registerCreator(6, [] { return static_cast<LGameMode*>(new StandInPlay()); });
    }

    void enter() override
    {
        ++s_entries;
        if (LGameData* data = LGameData::instance())
            data->gamePlay = this;
    }
    void exit() override
    {
        if (LGameData* data = LGameData::instance())
            data->gamePlay = nullptr;
    }
    void resume() override { ++s_resumes; }
    int32_t update() override
    {
        if (exitRequested)
            return 1;
        TovPlayScreens* screens = TovPlayScreensSlot::get();
        if (!m_pushed && screens && s_menu != Menu::None && GameApp::instance()) {
            m_pushed = true;
            GameApp::instance()->pushSubMode(s_menu == Menu::Pause ? screens->makePauseTop()
                                                                    : screens->makeRestartCamp());
        }
        return 0;
    }

    void clearPlayerTimers() override {}
    void setPlayerTimer(int32_t, int32_t) override {}
    void updateHud() override { ++s_hudUpdates; }
    std::vector<int16_t> factoryValues(std::u16string_view) const override { return {}; }

private:
    bool m_pushed = false;
};

// The screens' bench over a written tree, with the quest rows, the play
// screens and the stand-in play installed, the application's transition
// layer made as the set-up makes it, and the overlays counting the
// play-time limit's calls. Each frame runs the modes, the fade, the layer
// behaviours and the layers.
class EndingBench {
public:
    explicit EndingBench(const std::filesystem::path& fsroot)
    {
        bench.recordSound(fsroot);
        bench.app.preloadCaches();
        rs_ptr<LAnimeData> cells;
        bench.app.transition().layer = new LSsLayer(0, 1000, bench.app.getAnimeData(cells, 16), 10);
        LPlayScreens::install();
        StandInPlay::install();
    }
    ~EndingBench()
    {
        TovPlayScreensSlot::install(nullptr);
        bench.app.transition().layer = nullptr;
        bench.app.releaseCaches();
    }
    EndingBench(const EndingBench&) = delete;
    EndingBench& operator=(const EndingBench&) = delete;

    void frame(uint32_t buttons = 0)
    {
        bench.players[0].buttons = buttons;
        bench.input.sampleStep(true);
        bench.app.modes().beginFrame();
        bench.app.updateModes();
        if (bench.sound)
            bench.sound->poll();
    }
    void frames(int32_t count, uint32_t buttons = 0)
    {
        for (int32_t i = 0; i < count; ++i)
            frame(buttons);
    }
    void press(uint32_t buttons)
    {
        frame(buttons);
        frame();
    }
    // Frames until the condition holds; false after the limit.
    template <class Condition>
    bool until(Condition condition, int32_t limit = 2000)
    {
        for (int32_t i = 0; i < limit; ++i) {
            if (condition())
                return true;
            frame();
        }
        return condition();
    }
    template <class Mode>
    Mode* top()
    {
        return dynamic_cast<Mode*>(bench.app.modes().topMode());
    }
    template <class Mode>
    Mode* current()
    {
        return dynamic_cast<Mode*>(bench.app.modes().currentMode());
    }
    GameModeId nextId() { return bench.app.modes().nextId(); }

    ScreenTestHarness bench;
    CountingOverlays overlays;
};

// The offline tests of the end of an attempt: a fresh system save data,
// the tree under the test root, the quest rows and the bench.
class EndingTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        SystemSaveData::reset();
        EndingTree::write(root());
        reopen();
    }
    void TearDown() override
    {
        ending.reset();
        SystemSaveData::reset();
        FsTestRoot::TearDown();
    }
    // A new bench for the next case of a table.
    void reopen()
    {
        ending.reset();
        ending = std::make_unique<EndingBench>(root());
    }
    LGameData& data() { return ending->bench.playData; }
    LSubMode_dialog* dialog() { return ending->top<LSubMode_dialog>(); }
    // Waits for the open yes/no question (its cursor on No) and answers it.
    void answer(bool yes)
    {
        static constexpr uint32_t kA = 0x1;
        static constexpr uint32_t kLeft = 0x8000;
        ASSERT_TRUE(ending->until(
            [&] { return dialog() && dialog()->step == LSubMode_dialog::kChoosing && dialog()->wait == 0; }));
        if (yes)
            ending->press(kLeft);
        ending->press(kA);
        ASSERT_TRUE(ending->until([&] { return !dialog(); }));
    }

    TopMenuFixture quests;
    std::unique_ptr<EndingBench> ending;
};

}
