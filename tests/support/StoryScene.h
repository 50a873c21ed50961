#pragma once

#include "engine/input/RInputManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameStoryFastForward.h"
#include "game/app/LGameData.h"
#include "script/AdvPictureManager.h"
#include "script/AdvPictureService.h"
#include "script/AdvSoundEffects.h"
#include "script/TatManager.h"
#include "script/TatManagerService.h"
#include "script/TatVM.h"
#include "script/TatVMHost.h"
#include "tests/game/app/GameAppRun.h"
#include "tests/support/ScriptedInput.h"
#include "tools/anime/LAnimeDataWriter.h"
#include "tools/fsroot/FsrootWriter.h"

#include <string>
#include <vector>

namespace qx::test {

// A story scene on a started game application: the presenter that the
// game's set-up built, scripted input for players 0 and 1, and the sound
// effects it plays, recorded. With the script manager in the game, scenarios
// run on its machine and a step is the game's own fixed step; without it the
// presenter drives a bare machine of the scene's, and a step is the input,
// that machine's wait, the presenter and the fade.
class StoryScene : public TatVMHost {
public:
    explicit StoryScene(GameApp& game) : app(game)
    {
        s_sounds = &sounds;
        advsound::setPlayer([](int32_t id) { s_sounds->push_back(id); });
        RInputManager* input = RInputManager::instance();
        input->registerPlayer(0, &players[0]);
        input->registerPlayer(1, &players[1]);
        machine.prepare();
        machine.setHost(this);
        if (!TatManager::instance())
            pictures().setMachine(&machine);
    }
    ~StoryScene() override
    {
        pictures().setMachine(nullptr);
        RInputManager* input = RInputManager::instance();
        input->registerPlayer(0, nullptr);
        input->registerPlayer(1, nullptr);
        advsound::setPlayer(nullptr);
        GameStoryFastForward::setActive(false);
        s_sounds = nullptr;
    }

    static AdvPictureManager& pictures() { return *AdvPictureManager::instance(); }
    static LGameData& playData() { return *LGameData::instance(); }

    // The script as the command left it: running, or suspended by it.
    void runScript() { machine.runState = TatVM::kRunning; }
    bool scriptRuns() const { return machine.runState == TatVM::kRunning && machine.waitCounter == 0; }

    // The scene's own machine has no module: it is stepped only to count its waits.
    void step(int32_t steps = 1)
    {
        for (int32_t i = 0; i < steps; ++i) {
            RInputManager::instance()->sampleStep(true);
            if (TatManager::instance()) {
                app.updateModes();
                continue;
            }
            if (machine.runState == TatVM::kRunning && machine.waitCounter != 0)
                machine.execute();
            pictures().update();
            app.fade().step();
        }
    }
    // Steps until the script runs again, at most `limit` steps; the count.
    int32_t stepsUntilScriptRuns(int32_t limit)
    {
        int32_t steps = 0;
        while (!scriptRuns() && steps < limit) {
            step();
            ++steps;
        }
        return steps;
    }
    // Held for one step, then released.
    void press(int32_t player, uint32_t mask)
    {
        players[player].buttons = mask;
        step();
        players[player].buttons = 0;
    }

    void copyScriptData() override {}
    void setKeyIconWanted(int32_t value) override { pictures().setKeyIconWanted(value); }

    GameApp& app;
    TatVM machine;
    ScriptedInput players[2];
    std::vector<int32_t> sounds;

private:
    static inline std::vector<int32_t>* s_sounds = nullptr;
};

// The game's data tree with the message window's texture, the game started
// with the story pictures in its slot, and `during` run on a story scene.
class StorySceneTest : public GameAppFsTest {
protected:
    template <class During>
    void runScene(During during)
    {
        ASSERT_TRUE(qx::tools::FsrootWriter::write(root()));
        putPicture("/spec_win/ui/adv/result_text_window.rtex", 1024, 384, 0xFFFFFFFFu);
        AdvPictureService service;
        AdvPictureService::install(&service);
        runGameApp([&](GameApp& game) {
            ASSERT_NE(AdvPictureManager::instance(), nullptr);
            StoryScene scene(game);
            during(scene);
        });
        AdvPictureService::install(nullptr);
    }
    // The same with the script manager in the game.
    template <class During>
    void runScenario(During during)
    {
        TatManagerService::install();
        runScene(during);
        GameScriptServiceSlot::install(nullptr);
    }

    // A picture file of one colour (0xAABBGGRR), as PNG bytes whatever its extension.
    void putPicture(const std::string& path, int32_t width, int32_t height, uint32_t colour)
    {
        put(path, bytesOf(qx::tools::LAnimeDataWriter::pngAtlas(width, height,
                                                                [colour](int32_t, int32_t) { return colour; })));
    }

private:
    static std::string bytesOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
};

} // namespace qx::test
