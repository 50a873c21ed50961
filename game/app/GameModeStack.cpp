/*
 * Runs one game mode at a time with a stack of sub-modes over it, and changes modes across frames
 * instead of on the spot. A change request only sets exit flags and the next id; step() later sees
 * the mode finish, deletes it and starts a wait, which beginFrame() counts down before it makes
 * the next mode. While a sub-mode is stacked, the top one alone gets the frame hook, the steps and
 * the drawing. start() comes first, as it starts the mode classes and sets the first id.
 */
#include "game/app/GameModeStack.h"

#include "engine/render/RGraphicContext.h"
#include "game/app/LGameData.h"

#include <algorithm>
#include <cstdio>

GameModeStack::GameModeStack()
{
    LModeRequestSlot::install(this);
}

GameModeStack::~GameModeStack()
{
    // Only its own registration is cleared, so a stack installed later stays in the slot.
    if (LModeRequestSlot::get() == this)
        LModeRequestSlot::install(nullptr);
    // Sub-modes are stacked over the game mode and go first, top first.
    while (!m_subModes.empty())
        m_subModes.pop_back();
}

LMode* GameModeStack::topMode() const
{
    if (!m_subModes.empty())
        return m_subModes.back().get();
    return m_current.get();
}

bool GameModeStack::requestChangeMode(GameModeId id)
{
    // Scripts pass ids too: an id outside the table would make no mode.
    if (id < 0 || id >= kGameModeCount) {
        std::fprintf(stderr, "GameModeStack: mode change to id %d refused\n", id);
        return false;
    }
    // Nothing is deleted here, as the caller may be one of these modes; each leaves when its own
    // update() answers 1.
    for (const std::unique_ptr<LSubMode>& subMode : m_subModes)
        subMode->exitRequested = 1;
    if (m_current)
        m_current->exitRequested = 1;
    m_nextId = id;
    // The next screen sets its own guide; none carries over.
    if (LGameData* data = LGameData::instance())
        data->resetGuideBar();
    return true;
}

bool GameModeStack::pushSubMode(LSubMode* subMode)
{
    if (!subMode)
        return false;
    if (LMode* top = topMode()) {
        top->suspend();
        top->onChildPushed(subMode);
    }
    // Stacked before enter() runs, so a push made from enter() lands above it.
    m_subModes.emplace_back(subMode);
    subMode->enter();
    return true;
}

void GameModeStack::updateTopSubMode()
{
    if (m_subModes.empty())
        return;
    // The update may push another sub-mode over this one before it finishes.
    LSubMode* const updated = m_subModes.back().get();
    if (updated->update() != 1)
        return;
    // Searched for again because a push during update() can move the vector's storage and leave
    // this sub-mode below the top. The object itself stays put, so `updated` still identifies it.
    const auto entry = std::find_if(m_subModes.begin(), m_subModes.end(),
                                    [updated](const std::unique_ptr<LSubMode>& held) { return held.get() == updated; });
    // Taken off before exit(), so topMode() no longer answers the finished sub-mode.
    std::unique_ptr<LSubMode> finished = std::move(*entry);
    m_subModes.erase(entry);
    finished->exit();
    if (LMode* top = topMode()) {
        top->onChildPopped(finished.get());
        top->resume();
    }
}

void GameModeStack::setFirstMode(int32_t id)
{
    if (id >= 0 && id < kGameModeCount && LGameMode::hasCreator(id)) {
        s_firstMode = id;
        return;
    }
    if (id != kGameModeInit)
        std::fprintf(stderr, "GameModeStack: start mode %d has no mode, starting with %d\n", id, kGameModeInit);
    s_firstMode = kGameModeInit;
}

void GameModeStack::start()
{
    m_current.reset();
    for (GameModeId id = 0; id < kGameModeCount; ++id)
        LGameMode::create(1, id);
    m_currentId = kGameModeNone;
    m_previousId = kGameModeNone;
    m_nextId = s_firstMode;
    m_modeWait = 0;
    m_subModes.reserve(8);
}

void GameModeStack::shutdown()
{
    while (!m_subModes.empty())
        m_subModes.pop_back();
    if (m_current) {
        m_current->exit();
        m_current.reset();
    }
    // Phase 2 comes after the last mode is deleted, so no held mode outlives the shutdown of its
    // class.
    for (GameModeId id = 0; id < kGameModeCount; ++id)
        LGameMode::create(2, id);
}

void GameModeStack::beginFrame()
{
    if (LMode* top = topMode()) {
        top->onFrame();
        return;
    }
    if (m_modeWait > 0) {
        --m_modeWait;
        return;
    }
    if (m_nextId == kGameModeNone)
        return;
    m_current.reset(LGameMode::create(0, m_nextId));
    // A mode no subsystem provides leaves the id waiting for one that does.
    if (!m_current)
        return;
    m_current->modeId = m_nextId;
    m_currentId = m_nextId;
    m_nextId = kGameModeNone;
    m_current->enter();
}

void GameModeStack::step()
{
    if (!m_subModes.empty()) {
        updateTopSubMode();
        return;
    }
    if (!m_current || m_current->update() != 1)
        return;
    // A mode that ends without a requested successor leads to the initialisation mode.
    if (m_nextId == kGameModeNone)
        m_nextId = kGameModeInit;
    m_current->exit();
    m_current->exitRequested = 0;
    m_current.reset();
    m_previousId = m_currentId;
    m_currentId = kGameModeNone;
    // With 2 keep-alive frames the wait is 3: three beginFrame() calls count it down and the
    // fourth makes the next mode.
    m_modeWait = RGraphicContext::currentKeepAliveFrames() + 1;
}

void GameModeStack::draw()
{
    if (LMode* top = topMode())
        top->onDraw();
}
