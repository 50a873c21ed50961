#pragma once

#include <deque>

#include "layout/LPointerSource.h"

namespace qx::test {

// A pointer source that plays back queued states, one per dispatch, and
// reads "no pointer" once the queue is empty. Installed for its lifetime.
class ScriptedPointer : public LPointerSource {
public:
    ScriptedPointer() { LPointerSource::install(this); }
    ~ScriptedPointer() override { LPointerSource::install(nullptr); }
    ScriptedPointer(const ScriptedPointer&) = delete;
    ScriptedPointer& operator=(const ScriptedPointer&) = delete;

    LPointerState read() override
    {
        if (m_states.empty())
            return {};
        const LPointerState state = m_states.front();
        m_states.pop_front();
        return state;
    }

    void push(const LPointerState& state) { m_states.push_back(state); }
    void at(int32_t x, int32_t y) { push({true, false, false, x, y, 0, 0.0f}); }
    void press(int32_t x, int32_t y, uint32_t buttons = 1) { push({true, true, false, x, y, buttons, 0.0f}); }
    void release(int32_t x, int32_t y, uint32_t buttons = 1) { push({true, false, true, x, y, buttons, 0.0f}); }
    void wheel(int32_t x, int32_t y, float delta) { push({true, false, false, x, y, 0, delta}); }
    void absent() { push({}); }

private:
    std::deque<LPointerState> m_states;
};

} // namespace qx::test
