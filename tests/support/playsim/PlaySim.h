#pragma once
// Plays fields headless and deterministically: a temporary data tree made by
// the builders (with the heroine's model set), the game application not started (no window, GL or sound
// device), the real play data, a scripted pad, the recording screens fake
// and the play mode driven through the mode stack once per fixed step. Each
// step leaves a trace line, folds it into a running hash and checks the
// invariants that hold in every step of play.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/fs/RFileSystem.h"
#include "engine/input/RInputManager.h"
#include "game/app/GameApp.h"
#include "game/app/LGameData.h"
#include "game/play/LGameMode_GamePlay.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TempDir.h"
#include "tests/support/playsim/PlaySimScreens.h"
#include "tools/col/ColBuilder.h"

namespace qx::test {

class PlaySim {
public:
    // Pad bits the timeline names; jump, lure and second are the buttons
    // of the default key configuration.
    static constexpr uint32_t kPadA = 0x1;
    static constexpr uint32_t kPadLure = 0x8;
    static constexpr uint32_t kPadJump = 0x10;
    static constexpr uint32_t kPadSecond = 0x20;
    static constexpr uint32_t kPadStart = 0x800;
    static constexpr uint32_t kPadSelect = 0x1000;
    static constexpr uint32_t kPadUp = 0x2000;
    static constexpr uint32_t kPadDown = 0x4000;
    static constexpr uint32_t kPadLeft = 0x8000;
    static constexpr uint32_t kPadRight = 0x10000;
    // A run that never reaches play stops here instead of hanging.
    static constexpr int32_t kWatchdogSteps = 100000;

    // One entry of an input timeline: the pad bits held over [from, to].
    struct Input {
        int32_t from = 0;
        int32_t to = 0;
        uint32_t bits = 0;
    };
    using Timeline = std::vector<Input>;
    // "0-59 hold start; 60 press select": steps (a single one or a range),
    // then hold or press and a button name (a, b, start, select, left,
    // right, up, down, jump, lure, second); press holds for the one step.
    // Empty on a fault.
    static Timeline parseTimeline(const std::string& text, std::string* error = nullptr);

    PlaySim();
    ~PlaySim();
    PlaySim(const PlaySim&) = delete;
    PlaySim& operator=(const PlaySim&) = delete;

    // A field of the field list with that hit map, in folder "fNN/".
    void addField(int32_t id, const tools::ColBuilder& col);
    // Writes the field list, then asks for the play mode on (field, entry)
    // and runs the mode stack until it is current.
    void start(int32_t field, int32_t entry);
    // Sound effects from now on play on a loopback device; each step's
    // started ids join its trace line.
    void recordSound() { m_sound = std::make_unique<RecordingSound>(m_root); }
    // The application's transitions take `steps` updates from now on (a
    // hidden layer of that many frames per animation); without this they
    // end at once.
    void setTransitionSteps(int32_t steps);
    // The animation the transition layer plays last, or -1 without one.
    int32_t transitionAnime() const;
    // One fixed step with the pad holding bits.
    void step(uint32_t bits = 0);
    // Steps until the timeline's last step (or `steps` when longer).
    void run(const Timeline& timeline, int32_t steps = 0);
    // Steps until the mode is in play; false when it ended or hung.
    bool runToPlay();
    // Into play, then on until the start countdown is down to `left`.
    bool runToCountdown(uint16_t left);

    // The current play mode, or null (another mode, or between modes).
    LGameMode_GamePlay* mode() const;
    GameModeId currentMode() { return app.modes().currentId(); }
    int32_t subModes() { return app.modes().subModeCount(); }
    int32_t stepCount() const { return m_steps; }
    // Every `every`-th trace line and the last, then the hash: what a
    // scenario's golden holds.
    std::string checkpoints(int32_t every) const;
    uint64_t hash() const { return m_hash; }
    const std::filesystem::path& root() const { return m_root; }

    std::vector<std::string> trace;
    std::vector<std::string> failures;
    // Not a mode's own: held here so every scenario starts afresh.
    LGameData data;
    GameApp app;
    RInputManager input;
    ScriptedInput pad;
    PlaySimScreens screens;

private:
    void record();
    void checkInvariants(const LGameMode_GamePlay& mode);

    TempDir m_dir;
    std::unique_ptr<RecordingSound> m_sound;
    std::filesystem::path m_previous;
    std::filesystem::path m_root;
    RFileSystem m_fs;
    std::vector<RJsonValue> m_fields;
    int32_t m_steps = 0;
    uint64_t m_hash = 14695981039346656037ull;
};

}
