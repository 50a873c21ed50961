#pragma once

#include <cstdint>

// A screen's step machine: a step's entry actions run on its first update
// and its running actions on the updates after.
class LModeSteps {
public:
    void change(int32_t next)
    {
        m_step = next;
        m_entering = true;
    }
    // True on the first update of the current step, once.
    bool takeEntry()
    {
        const bool entering = m_entering;
        m_entering = false;
        return entering;
    }
    int32_t step() const { return m_step; }

private:
    int32_t m_step = 0;
    bool m_entering = true;
};
