/*
 * Tests the button setting screen, which edits a working copy of twelve button masks and writes it
 * to the key words in SystemSaveData when it is left from one of its last two rows. open() pushes
 * the screen, moveTo() brings the cursor to a row, and runOut() steps until the screen and the
 * save flow over it are gone. Setting exitRequested instead closes the screen without storing,
 * which keeps the cases of one test apart.
 */
#include "game/app/SystemSaveData.h"
#include "game/screens/LSubMode_opx3_buttonSetting.h"

#include "tests/engine/fs/FsTestRoot.h"
#include "tests/support/ScreenTestHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using qx::test::ScreenTestHarness;
using Masks = std::array<int32_t, 12>;
using Sounds = std::vector<int32_t>;

// The confirm bit 0x1 is not one of the masks the rows hold, such as 2, 8, 16 or 32, so confirming
// and assigning a button are different input.
constexpr uint32_t kA = 0x1;
constexpr uint32_t kB = 0x80000000u;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
constexpr uint32_t kRight = 0x10000;
constexpr int32_t kSeEnter = 1;
constexpr int32_t kSeCancel = 2;
// In row order, as in the working copy. A 0 means the row has no button.
constexpr Masks kDefaults{16, 32, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0};

class ButtonSettingTest : public FsTestRoot {
protected:
    void SetUp() override
    {
        FsTestRoot::SetUp();
        QX_REQUIRE_GL_CONTEXT();
        SystemSaveData::reset();
        bench = std::make_unique<ScreenTestHarness>();
        bench->recordSound(root());
    }
    void TearDown() override
    {
        bench.reset();
        SystemSaveData::reset();
        FsTestRoot::TearDown();
    }

    // The screen pushed and stepped to its input step.
    LSubMode_opx3_buttonSetting& open()
    {
        screen = new LSubMode_opx3_buttonSetting();
        bench->app.pushSubMode(screen);
        bench->steps(3);
        EXPECT_EQ(screen->step, 100);
        bench->sounds();
        return *screen;
    }
    void moveTo(int32_t row)
    {
        while (screen->cursor != row)
            bench->press(screen->cursor < row ? kDown : kUp);
        bench->sounds();
    }
    // The stored words in row order.
    static Masks storedByRow()
    {
        Masks masks{};
        // Rows and stored words are numbered differently, so the screen's own table translates
        // between them.
        for (size_t row = 0; row < masks.size(); ++row)
            masks[row] = SystemSaveData::getKeyConfig(LSubMode_opx3_buttonSetting::kKeyWordOfRow[row]);
        return masks;
    }
    // Steps until the screen and the save flow over it are gone.
    int32_t runOut()
    {
        // Gives up after 100 steps so that a stuck screen cannot hang the run. The count lets a
        // caller see that closing took more than one step.
        int32_t count = 0;
        while (bench->subModes() > 0 && count < 100) {
            bench->step();
            ++count;
        }
        return count;
    }

    std::unique_ptr<ScreenTestHarness> bench;
    LSubMode_opx3_buttonSetting* screen = nullptr;
};

TEST_F(ButtonSettingTest, AButtonPressedOnARowIsAssignedOrSwapped)
{
    struct Case {
        int32_t row;
        uint32_t button;
        Masks want;
    };
    // Row 1 takes 16 from row 0, which gets the old 32 back. Mask 64 is free, so it is simply
    // assigned. Row 4 was empty, so row 3 loses its 2 and is left with 0. Pressing a row's own
    // button changes nothing, unlike a clear.
    const Case cases[] = {
        {1, 16, {32, 16, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {5, 64, {16, 32, 8, 2, 0, 64, 0, 0, 0, 0, 0, 0}},
        {4, 2, {16, 32, 8, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
        {0, 16, kDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        LSubMode_opx3_buttonSetting& s = open();
        moveTo(c.row);
        bench->press(c.button);
        EXPECT_EQ(s.working, c.want);
        EXPECT_EQ(bench->sounds(), Sounds{kSeEnter});
        EXPECT_EQ(storedByRow(), kDefaults) << "nothing is stored before leaving";
        s.exitRequested = 1;
        runOut();
    }
}

TEST_F(ButtonSettingTest, HoldingRightSixtyStepsClearsTheRowWithTheButtonOfThatStep)
{
    LSubMode_opx3_buttonSetting& s = open();
    // The clear happens only when the counter of held Right steps is exactly 60. Step 59 with
    // button 32 therefore still swaps, and so does step 61 with button 8.
    bench->steps(58, kRight);
    bench->step(kRight | 32);
    EXPECT_EQ(s.working[0], 32) << "the 59th step swaps as usual";
    EXPECT_EQ(s.working[1], 16);
    bench->sounds();
    bench->step(kRight);
    bench->step(kRight | 8);
    EXPECT_EQ(s.holdCounter, 61);
    EXPECT_EQ(s.working[0], 8) << "past 60 the hold no longer counts";
    // One step without Right starts the count again. After 59 more steps, button 4 falls on the
    // 60th and clears row 0 instead of being assigned to it.
    bench->step();
    bench->steps(59, kRight);
    bench->sounds();
    bench->step(kRight | 4);
    EXPECT_EQ(s.holdCounter, 60);
    EXPECT_EQ(s.working[0], 0);
    EXPECT_EQ(bench->sounds(), Sounds{kSeCancel});
}

TEST_F(ButtonSettingTest, UpWrapsOnlyOnANewPress)
{
    LSubMode_opx3_buttonSetting& s = open();
    // Holding Up for 120 steps keeps the cursor on row 0; only after a step without Up does the
    // next press wrap to the last row.
    bench->steps(120, kUp);
    EXPECT_EQ(s.cursor, 0);
    bench->step();
    bench->step(kUp);
    EXPECT_EQ(s.cursor, LSubMode_opx3_buttonSetting::kReturnRow);
    bench->steps(120, kDown);
    EXPECT_EQ(s.cursor, LSubMode_opx3_buttonSetting::kReturnRow) << "held Down stops at the last row";
}

TEST_F(ButtonSettingTest, CancelLeavesOnlyFromTheLastTwoRowsAndEveryLeaveWritesAndSaves)
{
    struct Case {
        int32_t row;
        uint32_t button;
        bool leaves;
    };
    const Case cases[] = {{0, kB, false}, {11, kB, false}, {12, kB, true}, {13, kB, true}, {13, kA, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Mask 512 has no label, so the row shows dashes, but the mask still has to survive being
        // loaded and stored.
        SystemSaveData::setKeyConfig(0, 512);
        LSubMode_opx3_buttonSetting& s = open();
        EXPECT_EQ(s.valueLayers[0]->text(), u"--");
        moveTo(c.row);
        bench->step(c.button);
        EXPECT_EQ(s.leaveRequested, c.leaves);
        EXPECT_EQ(bench->sounds(), c.leaves ? Sounds{c.button == kA ? kSeEnter : kSeCancel} : Sounds{});
        if (!c.leaves) {
            s.exitRequested = 1;
            runOut();
            continue;
        }
        EXPECT_EQ(bench->subModes(), 2) << "the save flow is pushed over the screen";
        // Overwrites the stored word while the save flow is open. Had the screen written its copy
        // after the flow, the word would be 512 again at the end.
        SystemSaveData::setKeyConfig(0, 0);
        EXPECT_GT(runOut(), 1);
        EXPECT_EQ(SystemSaveData::getKeyConfig(0), 0) << "the working copy was stored before the save flow";
    }
    SystemSaveData::setKeyConfig(0, 512);
    open();
    moveTo(13);
    bench->press(kA);
    runOut();
    EXPECT_EQ(SystemSaveData::getKeyConfig(0), 512) << "an unlabelled mask stays";
}

TEST_F(ButtonSettingTest, RestoreToDefaultShowsTheDefaultsAndStoresThemOnLeaving)
{
    SystemSaveData::setKeyConfig(0, 64);
    SystemSaveData::setKeyConfig(7, 128);
    LSubMode_opx3_buttonSetting& s = open();
    moveTo(LSubMode_opx3_buttonSetting::kResetRow);
    bench->press(kA);
    // Waits for both conditions, because the screen must be at its input step and have nothing on
    // top before the next moves.
    for (int32_t i = 0; i < 20 && (s.step != 100 || bench->subModes() > 1); ++i)
        bench->step();
    EXPECT_EQ(s.working, kDefaults);
    // The row texts are compared one step after the working copy has changed.
    bench->step();
    EXPECT_EQ(s.valueLayers[0]->text(), LSubMode_opx3_buttonSetting::labelOf(16));
    EXPECT_EQ(SystemSaveData::getKeyConfig(0), 64) << "the defaults wait for the leave";
    moveTo(LSubMode_opx3_buttonSetting::kReturnRow);
    bench->press(kA);
    runOut();
    EXPECT_EQ(storedByRow(), kDefaults);
}

}
