#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"
#include "layout/LListUtil.h"
#include "layout/LSubMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class PlainMode final : public LGameMode {};

LGameMode* createPlain()
{
    return new PlainMode();
}

class RecordingRequests final : public LModeRequests {
public:
    bool requestChangeMode(GameModeId id) override
    {
        requested = id;
        return true;
    }
    GameModeId requested = kGameModeNone;
};

TEST(LGameModeTest, NamesAndDescriptionsComeFromTheIdTable)
{
    LGameMode::registerCreator(17, createPlain);
    std::unique_ptr<LGameMode> mode(LGameMode::create(0, 17));
    LGameMode::registerCreator(17, nullptr);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->modeId, 0) << "the application sets the id";
    mode->modeId = 17;
    EXPECT_EQ(mode->getName(), u"GAMEMODE_TEST_GEV");
    EXPECT_EQ(mode->getDescription(), u"-");
    for (const int32_t outside : {-1, 29, 1000}) {
        mode->modeId = outside;
        EXPECT_EQ(mode->getName(), u"-");
        EXPECT_EQ(mode->getDescription(), u"-");
    }
    mode->modeId = 0;
    EXPECT_EQ(mode->getName(), u"GAMEMODE_INIT");
    mode->modeId = 28;
    EXPECT_EQ(mode->getName(), u"GAMEMODE_TEST_OPX3_RANKING");
}

TEST(LGameModeTest, FactoryPhasesAndMissingModes)
{
    EXPECT_EQ(LGameMode::create(0, 29), nullptr);
    EXPECT_EQ(LGameMode::create(0, -1), nullptr);
    EXPECT_EQ(LGameMode::create(0, 12), nullptr) << "no subsystem registered the game-over mode";
    EXPECT_EQ(LGameMode::create(0, 12), nullptr) << "asked again: still null, logged only once";

    LGameMode::testScenarioIndex = 5;
    for (int32_t id = 0; id < kGameModeCount; ++id) {
        if (id != kGameModeTestScenario) {
            EXPECT_EQ(LGameMode::create(1, id), nullptr);
        }
    }
    EXPECT_EQ(LGameMode::testScenarioIndex, 5) << "only the scenario id starts anything up";
    EXPECT_EQ(LGameMode::create(1, kGameModeTestScenario), nullptr);
    EXPECT_EQ(LGameMode::testScenarioIndex, -1);

    LGameMode::testScenarioIndex = 3;
    for (int32_t id = 0; id < kGameModeCount; ++id)
        EXPECT_EQ(LGameMode::create(2, id), nullptr);
    EXPECT_EQ(LGameMode::create(3, 1), nullptr);
    EXPECT_EQ(LGameMode::create(-1, 1), nullptr);
    EXPECT_EQ(LGameMode::testScenarioIndex, 3);
}

TEST(LGameModeTest, BaseUpdateFinishesOnceAChangeIsRequested)
{
    PlainMode mode;
    EXPECT_EQ(mode.update(), 0);
    mode.exitRequested = 1;
    EXPECT_EQ(mode.update(), 1);
}

TEST(LGameModeTest, TitleDebugAsksForItselfAndEndsAtOnce)
{
    RecordingRequests requests;
    LModeRequestSlot::install(&requests);
    std::unique_ptr<LGameMode> mode(LGameMode::create(0, kGameModeTitleDebug));
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->update(), 1);
    EXPECT_EQ(requests.requested, kGameModeTitleDebug);
    LModeRequestSlot::install(nullptr);
}

TEST(LGameModeTest, SubModesShareOneZeroRecord)
{
    const LSubMode a;
    const LSubMode b;
    ASSERT_EQ(a.sharedRecord(), b.sharedRecord());
    EXPECT_EQ(*static_cast<const uint32_t*>(a.sharedRecord()), 0u);
}

TEST(LDialogListenerTest, WorkRecordKeepsTheLastChoiceAndNeverClosesEarly)
{
    DialogListnerWork work;
    EXPECT_EQ(work.result, 0);
    for (int32_t step : {0, 1, 600})
        EXPECT_FALSE(work.shouldClose(step));
    work.onDialogResult(2);
    EXPECT_EQ(work.result, 2);
    work.onDialogResult(-1);
    EXPECT_EQ(work.result, -1);
}

// A dialog in the listener's phases: an opening update, a wait of 10, then
// ready steps that ask the listener before the dialog's own buttons; the
// update after a close reports the choice and finishes.
class TestDialog final : public LSubMode {
public:
    TestDialog(LDialogListener* listener, bool choices) : m_listener(listener), m_choices(choices) {}

    void close() { m_end = End::Closed; }
    int32_t update() override
    {
        if (m_wait < 0) {
            m_wait = 10;
            return 0;
        }
        if (m_wait > 0) {
            --m_wait;
            return 0;
        }
        switch (m_end) {
        case End::Decided:
            report(cursor);
            return 1;
        case End::Cancelled:
            if (m_choices)
                report(-1);
            return 1;
        case End::Closed:
            report(-1);
            return 1;
        case End::None:
            break;
        }
        ++m_stepCount;
        if (exitRequested || (m_listener && m_listener->shouldClose(m_stepCount)) || cancelPressed)
            m_end = End::Cancelled;
        else if (decidePressed)
            m_end = End::Decided;
        return 0;
    }

    bool cancelPressed = false;
    bool decidePressed = false;
    int32_t cursor = 0;

private:
    enum class End { None, Decided, Cancelled, Closed };
    void report(int32_t choice)
    {
        if (m_listener)
            m_listener->onDialogResult(choice);
    }

    LDialogListener* m_listener;
    bool m_choices;
    int32_t m_wait = -1;
    int32_t m_stepCount = -1;
    End m_end = End::None;
};

// Records the results and the step counts it was asked with; closes from
// its step count on.
class RecordingListener final : public LDialogListener {
public:
    explicit RecordingListener(int32_t closeFrom = -1) : m_closeFrom(closeFrom) {}
    void onDialogResult(int32_t choice) override { results.push_back(choice); }
    bool shouldClose(int32_t stepCount) override
    {
        asked.push_back(stepCount);
        return m_closeFrom >= 0 && stepCount >= m_closeFrom;
    }

    std::vector<int32_t> results;
    std::vector<int32_t> asked;

private:
    int32_t m_closeFrom;
};

// The update (from 1) in which the dialog finishes, at most 100.
int32_t updatesUntilDone(TestDialog& dialog, int32_t pressAt = 0)
{
    for (int32_t update = 1; update <= 100; ++update) {
        if (update == pressAt)
            dialog.close();
        if (dialog.update() == 1)
            return update;
    }
    return -1;
}

TEST(LDialogListenerTest, DialogsReportOnceInTheUpdateThatFinishes)
{
    struct Case {
        const char* what;
        bool choices, cancel, decide;
        int32_t closeFrom, closeAt, doneAt;
        std::vector<int32_t> results;
    };
    const Case cases[] = {
        {"cancelled", true, true, false, -1, 0, 13, {-1}},
        {"decided on row 2", true, false, true, -1, 0, 13, {2}},
        {"listener closes a choice dialog at step 0", true, false, false, 0, 0, 13, {-1}},
        {"listener closes a message dialog at step 0", false, false, false, 0, 0, 13, {}},
        {"message dialog closed from outside", false, false, false, -1, 5, 12, {-1}},
    };
    for (const Case& c : cases) {
        RecordingListener listener(c.closeFrom);
        TestDialog dialog(&listener, c.choices);
        dialog.cancelPressed = c.cancel;
        dialog.decidePressed = c.decide;
        dialog.cursor = 2;
        EXPECT_EQ(updatesUntilDone(dialog, c.closeAt), c.doneAt) << c.what;
        EXPECT_EQ(listener.results, c.results) << c.what;
        if (c.closeAt == 0) {
            EXPECT_EQ(listener.asked, std::vector<int32_t>{0}) << c.what << ": asked from step 0, once";
        }
    }
    for (const bool cancel : {true, false}) {
        DialogListnerWork work;
        TestDialog dialog(&work, true);
        dialog.cancelPressed = cancel;
        dialog.decidePressed = !cancel;
        dialog.cursor = 2;
        updatesUntilDone(dialog);
        EXPECT_EQ(work.result, cancel ? -1 : 2);
    }
    TestDialog withListener(nullptr, true);
    DialogListnerWork work;
    TestDialog withWork(&work, true);
    withListener.exitRequested = withWork.exitRequested = 1;
    EXPECT_EQ(updatesUntilDone(withListener), updatesUntilDone(withWork))
        << "a null listener closes exactly as one that never closes early";
}

TEST(LListUtilTest, ScrollTopKeepsTheCursorInTheWindow)
{
    struct Case {
        int32_t cursor, top, visible, total, previous, expected;
    };
    const Case cases[] = {
        {5, 0, 5, 20, 4, 1},   {12, 0, 5, 20, 3, 10}, {19, 0, 5, 20, 0, 15}, {2, 10, 5, 20, 14, 0},
        {5, 0, 5, 20, -1, 1},  {9, 4, 5, 20, 9, 9},   {0, 3, 5, 4, 1, 0},    {4, 5, 5, 20, -1, 4},
        {0, 19, 5, 20, 1, 0},  {3, 0, 0, 20, 2, 3},   {7, 0, 0, 20, -1, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LListUtil::calcScrollTop(c.cursor, c.top, c.visible, c.total, c.previous), c.expected)
            << "cursor " << c.cursor << " top " << c.top << " visible " << c.visible << " total " << c.total
            << " previous " << c.previous;
}

} // namespace
