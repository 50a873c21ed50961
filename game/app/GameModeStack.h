#pragma once

#include "layout/LGameMode.h"
#include "layout/LSubMode.h"

#include <cstdint>
#include <memory>
#include <vector>

// The game's mode state: the current game mode with its current, previous
// and next ids, the wait between two modes and the stack of sub-modes over
// it. It owns every mode it holds and answers the modes' change requests.
class GameModeStack final : public LModeRequests {
public:
    GameModeStack();
    ~GameModeStack() override;
    GameModeStack(const GameModeStack&) = delete;
    GameModeStack& operator=(const GameModeStack&) = delete;

    // Defers a change to `id`: every held mode is asked to exit and `id`
    // becomes the next one. Ids outside the table are refused.
    bool requestChangeMode(GameModeId id) override;
    // Suspends the top mode and enters `subMode` over it; the stack owns it
    // from then on. Null is refused.
    bool pushSubMode(LSubMode* subMode);
    // Steps the top sub-mode; one that finishes is taken off, exited,
    // reported to the new top and deleted.
    void updateTopSubMode();

    // The mode the set-up starts with ("startMode" of "arcade.ini"): any
    // other id outside the table or without a creator is logged and the
    // initialisation mode is taken.
    static void setFirstMode(int32_t id);
    static GameModeId firstMode() { return s_firstMode; }

    // The set-up: the mode classes start (phase 1 for every id), no mode is
    // current and the first frame makes the first mode.
    void start();
    // The teardown: stacked sub-modes are deleted without their exit, the
    // game mode exits and is deleted, and the mode classes shut down.
    void shutdown();

    // The beginning of a frame: the top mode's frame hook, else the wait,
    // else the next mode is made and entered.
    void beginFrame();
    // One fixed step of the top mode; a game mode that finishes is exited
    // and deleted, and the wait starts.
    void step();
    // The end of a frame: the top mode draws.
    void draw();

    LGameMode* currentMode() const { return m_current.get(); }
    LMode* topMode() const;
    GameModeId currentId() const { return m_currentId; }
    GameModeId previousId() const { return m_previousId; }
    GameModeId nextId() const { return m_nextId; }
    int32_t modeWait() const { return m_modeWait; }
    int32_t subModeCount() const { return static_cast<int32_t>(m_subModes.size()); }

private:
    static inline GameModeId s_firstMode = kGameModeInit;

    std::unique_ptr<LGameMode> m_current;
    GameModeId m_currentId = kGameModeNone;
    GameModeId m_previousId = kGameModeNone;
    GameModeId m_nextId = kGameModeNone;
    int32_t m_modeWait = 0;
    // Bottom first; the top is the back.
    std::vector<std::unique_ptr<LSubMode>> m_subModes;
};
