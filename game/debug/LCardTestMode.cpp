/*
 * Runs one update of a test mode in a fixed order: the timer, then the wait, then the derived
 * class's step, then the step's name.
 */
#include "game/debug/LCardTestMode.h"

#include "game/debug/CardTestSteps.h"
#include "game/screens/LSubMode_dialog.h"

void LCardTestMode::start(int32_t timerFrames, int32_t lowestTimer, std::span<const std::u16string_view> stepNames)
{
    m_steps.change(0);
    m_timer = timerFrames;
    m_lowestTimer = lowestTimer;
    m_wait = 0;
    m_skipTimer = false;
    m_stepNames = stepNames;
    m_listener.result = -1;
    cardtest::coverScreens();
}

void LCardTestMode::exit()
{
    m_layers.release();
}

int32_t LCardTestMode::update()
{
    if (exitRequested)
        return 1;
    beginUpdate();
    if (!m_skipTimer && m_timer > m_lowestTimer)
        --m_timer;
    m_skipTimer = false;
    m_layers.showTime(m_timer);
    // The timer above keeps counting during a wait. A wait of 3 skips three updates, and the entry
    // of a new step is not taken until the wait is over.
    if (m_wait > 0) {
        --m_wait;
        return 0;
    }
    const int32_t finished = runStep(m_steps.takeEntry());
    m_layers.showStep(m_steps.step(), m_stepNames);
    return finished;
}

void LCardTestMode::openButtons(const char16_t* message, const char16_t* first, const char16_t* second,
                                const char16_t* third)
{
    // Cleared first, so that an earlier dialog's answer is not taken for this one's.
    m_listener.result = -1;
    LSubMode_dialog::openButtons(&m_listener, LSubMode_dialog::kNotice, message, 0, first, second, third);
}

void LCardTestMode::changeByAnswer(std::initializer_list<int32_t> byAnswer, int32_t otherwise)
{
    const int32_t answer = m_listener.result;
    // With byAnswer {5, 9}, answer 1 gives step 9, while -1 or 2 gives otherwise.
    m_steps.change(answer >= 0 && size_t(answer) < byAnswer.size() ? *(byAnswer.begin() + answer) : otherwise);
}
