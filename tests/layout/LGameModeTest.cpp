/*
 * Checks the game mode base class and its factory, the request slot, the dialog work record and
 * the scroll arithmetic for lists. Creators, the scenario index and the installed request receiver
 * are static state that outlives a test, so tests that register or install something take it out
 * again. A mode is created by phase and id, gets its id from the caller, and reports through the
 * result of update whether it has finished.
 */
#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"
#include "layout/LListUtil.h"
#include "layout/LSubMode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PlainMode final : public LGameMode {};

LGameMode* createPlain()
{
    return new PlainMode();
}

// Stands in for the application: it accepts a request and keeps the id, starting from
// kGameModeNone so that a missing request shows.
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
    // The factory hands over ownership, so the pointer goes straight into a unique_ptr.
    std::unique_ptr<LGameMode> mode(LGameMode::create(0, 17));
    // A null creator empties the entry again, so later tests do not find PlainMode under id 17.
    LGameMode::registerCreator(17, nullptr);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->modeId, 0) << "the application sets the id";
    mode->modeId = 17;
    EXPECT_EQ(mode->getName(), u"GAMEMODE_TEST_GEV");
    EXPECT_EQ(mode->getDescription(), u"-");
    // Ids outside the table, on either side, must give the placeholder and not read past its ends.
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
    // Phase 1 returns null for these ids and must leave the index at 5. The scenario id is left
    // out because it resets the index to -1.
    for (int32_t id = 0; id < kGameModeCount; ++id) {
        if (id != kGameModeTestScenario) {
            EXPECT_EQ(LGameMode::create(1, id), nullptr);
        }
    }
    EXPECT_EQ(LGameMode::testScenarioIndex, 5) << "only the scenario id starts anything up";
    EXPECT_EQ(LGameMode::create(1, kGameModeTestScenario), nullptr);
    EXPECT_EQ(LGameMode::testScenarioIndex, -1);

    LGameMode::testScenarioIndex = 3;
    // Phase 2 creates nothing and changes nothing, even for the scenario id.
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
    // The slot was given the address of a local object, so it is emptied before that object goes
    // out of scope.
    LModeRequestSlot::install(nullptr);
}

TEST(LGameModeTest, SubModesShareOneZeroRecord)
{
    const LSubMode a;
    const LSubMode b;
    // Both objects must return the same address, not just equal contents.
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

TEST(LListUtilTest, ScrollTopKeepsTheCursorInTheWindow)
{
    struct Case {
        int32_t cursor, top, visible, total, previous, expected;
    };
    // Read a row as cursor, top, visible, total, previous, expected. A step down by one scrolls
    // just enough: 5 - 5 + 1 = 1. A longer jump centres the cursor, 12 - 5 / 2 = 10, limited to
    // total - visible, so 19 gives 15 and not 17. With previous -1 the window moves as little as
    // possible. With no visible rows the top is the cursor itself.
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
