#pragma once

#include "engine/core/RSystem.h"
#include "engine/input/RInputManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameAppCaches.h"
#include "game/app/LGameData.h"
#include "tests/support/Gl2dScreens.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TextTestFonts.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/ss/LSsDataWriter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace qx::test {

// The data tree the screens and the arcade overlays draw from: 2D animation
// rows 0, 1, 6, 8, 11, 16, 46 and 47 of one 8 x 8 cell per animation, SS row
// 0 (the system UI), SS row 5 (continue, animations 0 to 11 of
// kContinueFrames frames, each with the two digit parts) and SS row 10 (the
// screen transition, animations 0 to 4 of kTransitionFrames), the credit
// textures, each (its index + 1) pixels wide in the order of kCreditNames,
// the continue digits, (digit + 1) wide and (colour + 1) high in the order
// black, green, white, and the time background. Programs that use it link
// qx_tool_anime and qx_tool_ss.
struct ScreenUiTree {
    static constexpr int32_t kAnimes = 64;
    static constexpr std::array<int32_t, 12> kContinueFrames = {8, 8, 8, 8, 8, 30, 30, 8, 8, 30, 90, 600};
    static constexpr std::array<const char*, 16> kCreditNames = {
        "insert_coins", "insert_more_coins", "press_start_button", "credit_num_0", "credit_num_1", "credit_num_2",
        "credit_num_3", "credit_num_4", "credit_num_5", "credit_num_6", "credit_num_7", "credit_num_8",
        "credit_num_9", "credit_num_slush", "credit", "free_play"};
    static constexpr std::array<int32_t, 8> kAnimeRows = {0, 1, 6, 8, 11, 16, 46, 47};
    static constexpr int32_t kTransitionFrames = 30;

    static void write(const std::filesystem::path& fsroot)
    {
        using qx::tools::LAnimeDataWriter;
        using qx::tools::LSsDataWriter;
        LAnimeDataWriter::Document cells;
        cells.animes.assign(kAnimes, {{0, 0, 8, 8}});
        for (const int32_t row : kAnimeRows) {
            const std::u16string path = g_animeDataTable[size_t(row)].path;
            const std::string file(path.begin(), path.end());
            put(fsroot, file, LAnimeDataWriter::text(cells));
            put(fsroot, file.substr(0, file.size() - 5) + ".rtex", texture(8, 8));
        }
        LSsDataWriter::Block system;
        system.keys = {LSsDataWriter::Key{}};
        for (int32_t anime = 0; anime < kAnimes; ++anime)
            system.animes.push_back({{{"bace", 0, 0, 0}}, {{0}}, 60});
        putBlock(fsroot, 0, system);
        LSsDataWriter::Block continueBlock;
        continueBlock.keys = {LSsDataWriter::Key{}, LSsDataWriter::Key{}};
        continueBlock.keys[1].part = 1;
        for (const int32_t frames : kContinueFrames) {
            continueBlock.animes.push_back(
                {{{"_SK_continue_txt_num_02", 0, 0, 0}, {"_SK_continue_txt_num_01", 0, 0, 0}},
                 std::vector<std::vector<uint16_t>>(size_t(frames), {0, 1}), 60});
        }
        putBlock(fsroot, 5, continueBlock);
        LSsDataWriter::Block transition;
        transition.keys = {LSsDataWriter::Key{}};
        for (int32_t anime = 0; anime < 5; ++anime)
            transition.animes.push_back({{{"cover", 0, 0, 0}}, std::vector<std::vector<uint16_t>>(kTransitionFrames, {0}), 60});
        putBlock(fsroot, 10, transition);
        for (size_t i = 0; i < kCreditNames.size(); ++i)
            put(fsroot, std::string("/spec_opx3/credit/") + kCreditNames[i] + ".rtex", texture(int32_t(i) + 1, 4));
        const char colours[] = {'b', 'g', 'w'};
        for (int32_t colour = 0; colour < 3; ++colour) {
            for (int32_t digit = 0; digit < 10; ++digit) {
                put(fsroot,
                    std::string("/spec_win/ssdata/continue/continue_txt_num_") + colours[colour] + '_' +
                        char('0' + digit) + ".rtex",
                    texture(digit + 1, colour + 1));
            }
        }
        put(fsroot, "/spec_opx3/time/time_bg.rtex", texture(16, 8));
    }

private:
    static std::string texture(int32_t width, int32_t height)
    {
        const std::vector<uint8_t> bytes =
            qx::tools::LAnimeDataWriter::rtexAtlas(width, height, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
        return std::string(bytes.begin(), bytes.end());
    }
    static void putBlock(const std::filesystem::path& fsroot, int32_t row, const qx::tools::LSsDataWriter::Block& block)
    {
        const std::vector<uint8_t> bytes = qx::tools::LSsDataWriter::write(block);
        const std::u16string path = g_ssDataTable[size_t(row)].path;
        put(fsroot, std::string(path.begin(), path.end()), std::string(bytes.begin(), bytes.end()));
    }
    static void put(const std::filesystem::path& fsroot, const std::string& enginePath, const std::string& bytes)
    {
        const std::filesystem::path file = fsroot / enginePath.substr(1);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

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
