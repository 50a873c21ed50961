/*
 * Tests the option page: its cursor, the value rows, the button rows, restoring the defaults, and
 * when a change reaches SystemSaveData. The page edits its own values and writes them on leaving,
 * while a volume is heard at once and the goal key word is stored as soon as the defaults are
 * confirmed. Tests open the page, keep it in the page member, move with moveTo() and finish with
 * leave(), which runs to the end of the save step. The harness, the sound lists and the dialog
 * answers come from OptionsFixture.
 */
#include "game/app/GameSound.h"
#include "game/app/SystemSaveData.h"
#include "game/screens/LSubMode_option.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "engine/fs/RResourceUtil.h"
#include "script/TatManager.h"

#include "tests/support/OptionsFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Row numbers, used as indices into both page->values and page->rows.
constexpr int32_t kJump = 3;
constexpr int32_t kLure = 4;
constexpr int32_t kSpecial = 9;
constexpr int32_t kDefault = LSubMode_option::kDefaultRow;
constexpr int32_t kUpForGoal = LSubMode_option::kUpForGoalRow;

class OptionTest : public qx::test::OptionsFixture {
protected:
    // The flag is cleared after the base SetUp, so open() reaches step 100 without the first-visit
    // save and event.
    void SetUp() override
    {
        OptionsFixture::SetUp();
        SystemSaveData::setFlagNew(LSubMode_option::kSelectSystemFlag, false);
    }

    LSubMode_option& open() { return OptionsFixture::open(new LSubMode_option(), 100); }
    // Moves straight towards the row without wrapping and drops the cursor sounds. page must be
    // set and the row must be one the cursor can stop on, since nothing else ends the loop.
    void moveTo(int32_t row)
    {
        while (page->cursor != row)
            bench->press(page->cursor < row ? kDown : kUp);
        bench->sounds();
    }
    // Leaves with B and steps to the end of the save step.
    void leave()
    {
        bench->press(kB);
        runTo(*page, 1000);
    }
    std::u16string shown(int32_t row) const { return page->rows[size_t(row)].value->text(); }

    // Set by each test itself; moveTo(), leave() and shown() all read it.
    LSubMode_option* page = nullptr;
};

TEST_F(OptionTest, LeavingUnchangedWritesNothingAndPushesNoSaveFlow)
{
    page = &open();
    // The whole save block is compared, so a write to any word would show, not just one to an
    // option.
    const std::vector<uint8_t> before = SystemSaveData::copyBlock();
    bench->press(kDown);
    bench->press(kUp);
    leave();
    EXPECT_EQ(bench->sounds(), (Sounds{kSeSelectNew, kSeSelectNew, kSeCancel}));
    EXPECT_EQ(SystemSaveData::copyBlock(), before);
    EXPECT_EQ(bench->subModes(), 1) << "no save flow over the page";
    EXPECT_TRUE(runDownTo(0));
}

// The shown number is the volume in tenths, so 0.6 reads as 6 and six presses reach 0. The sound
// effect volume is checked too, because leaving must not disturb a row that was not touched.
TEST_F(OptionTest, AVolumeMovedToZeroIsSilentAtOnceAndStoredOnLeaving)
{
    page = &open();
    EXPECT_EQ(shown(0), u"6");
    for (int32_t i = 0; i < 6; ++i)
        bench->press(kLeft);
    EXPECT_EQ(shown(0), u"0");
    EXPECT_EQ(GameSound::volume(GameSound::kBgm), 0.0f) << "heard before leaving";
    EXPECT_FLOAT_EQ(SystemSaveData::getVolume(GameSound::kBgm), 0.6f) << "stored only on leaving";
    leave();
    EXPECT_EQ(SystemSaveData::getVolume(GameSound::kBgm), 0.0f);
    EXPECT_FLOAT_EQ(SystemSaveData::getVolume(GameSound::kSe), 0.6f);
    EXPECT_EQ(bench->subModes(), 2) << "the save flow runs over the page";
}

TEST_F(OptionTest, ValuesStopAtTheirEndsWithoutASound)
{
    struct End {
        int32_t row;
        uint32_t towards;
        int32_t presses;
        int32_t end;
    };
    page = &open();
    // All cases share one page, so each starts where the last left its row. Music goes from 6 to 0
    // in 6 presses and then up to 10 in 10; the last row already stands at its end of 2 and needs
    // none.
    for (const End& c : {End{0, kLeft, 6, 0}, End{0, kRight, 10, 10}, End{1, kRight, 4, 10},
                         End{kUpForGoal, kRight, 0, 2}, End{kUpForGoal, kLeft, 2, 0}}) {
        // Row and end together name the case, because the same row appears with both of its ends.
        SCOPED_TRACE(c.row * 100 + c.end);
        moveTo(c.row);
        for (int32_t i = 0; i < c.presses; ++i)
            bench->press(c.towards);
        bench->sounds();
        // One press beyond the end must leave the value alone and make no sound.
        bench->press(c.towards);
        EXPECT_EQ(page->values[size_t(c.row)], c.end);
        EXPECT_EQ(bench->sounds(), Sounds{}) << "an end makes no sound";
    }
}

TEST_F(OptionTest, TheCursorWrapsBetweenTheLastRowAndMusic)
{
    page = &open();
    bench->press(kUp);
    EXPECT_EQ(page->cursor, kUpForGoal);
    bench->press(kDown);
    EXPECT_EQ(page->cursor, 0);
    EXPECT_EQ(bench->sounds(), (Sounds{kSeSelectNew, kSeSelectNew}));
}

TEST_F(OptionTest, AButtonMovesBetweenRowsClearsItsOwnRowAndTheMenuButtonChangesNothing)
{
    // Word 0 belongs to Jump. It is set to 2 because its default of 16 has no label, and the swap
    // is to be seen in the texts.
    SystemSaveData::setKeyConfig(0, 2);
    page = &open();
    EXPECT_EQ(shown(kJump), u"Ⓐ");
    EXPECT_EQ(shown(kLure), u"Ⓧ");
    moveTo(kLure);
    bench->press(kA);
    EXPECT_EQ(page->step, 201);
    EXPECT_TRUE(page->promptText->isVisible());
    bench->press(0x10);
    EXPECT_EQ(page->step, 201) << "mask 16 has no label row";
    // Mask 2 is Jump's button, so the rows trade: Lure goes from 8 to 2 and Jump from 2 to 8.
    bench->press(0x2);
    EXPECT_EQ(page->values[kLure], 2);
    EXPECT_EQ(page->values[kJump], 8) << "Jump takes Lure's old button";
    EXPECT_EQ(shown(kJump), u"Ⓧ");
    EXPECT_EQ(shown(kLure), u"Ⓐ");
    EXPECT_EQ(bench->sounds(), (Sounds{kSeEnter, kSeEnter}));
    // The values change with the press, but the page returns to step 100 and hides the prompt one
    // step later.
    bench->step();
    EXPECT_EQ(page->step, 100);
    EXPECT_FALSE(page->promptText->isVisible());

    bench->press(kA);
    // Lure already holds mask 2, so pressing it again clears the row to 0 and plays the cancel
    // sound.
    bench->press(0x2);
    EXPECT_EQ(page->values[kLure], 0);
    EXPECT_EQ(shown(kLure), u"--");
    EXPECT_EQ(bench->sounds(), (Sounds{kSeEnter, kSeCancel}));

    bench->step();
    moveTo(kJump);
    bench->press(kA);
    bench->press(kStart);
    bench->step();
    EXPECT_EQ(page->values[kJump], 8) << "the menu button leaves the row";
    EXPECT_EQ(bench->sounds(), (Sounds{kSeEnter, kSeCancel}));
    EXPECT_EQ(page->step, 100);
}

TEST_F(OptionTest, RestoringTheDefaultsAsksFirstAndWritesTheGoalWordAtOnce)
{
    // Words 0, 1 and 7 are shown by the three rows checked here. Word 2 is the goal word, which is
    // not held back until leaving.
    for (int32_t word : {0, 1, 2, 7})
        SystemSaveData::setKeyConfig(word, 64);
    page = &open();
    moveTo(kDefault);
    // No is answered first, while the old words are still there; after a Yes an unchanged page
    // could not be told from a restored one.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        bench->press(kA);
        bench->step();
        EXPECT_EQ(page->step, 301);
        answer(yes);
        bench->step();
        EXPECT_EQ(page->step, 100);
        const std::array<std::u16string, 3> texts{shown(kJump), shown(kLure), shown(kSpecial)};
        if (yes) {
            EXPECT_EQ(texts, (std::array<std::u16string, 3>{u"--", u"Ⓧ", u"Ⓛ"}));
            EXPECT_EQ(SystemSaveData::getKeyConfig(2), 2);
            // The default mask 16 is really set, although the row shows two dashes because that
            // mask has no label.
            EXPECT_EQ(page->values[kJump], 16);
        } else {
            EXPECT_EQ(texts, (std::array<std::u16string, 3>{u"Ⓡ", u"Ⓡ", u"Ⓡ"}));
            EXPECT_EQ(SystemSaveData::getKeyConfig(2), 64);
        }
        EXPECT_EQ(SystemSaveData::getKeyConfig(0), 64) << "the page's words wait for leaving";
    }
}

TEST_F(OptionTest, ConfirmAndCancelInOneStepOnAButtonRowClose)
{
    page = &open();
    moveTo(kJump);
    // Confirm starts the button prompt and cancel closes the page in the same step, so both sounds
    // are heard in that order.
    bench->press(kA | kB);
    EXPECT_EQ(page->step, 901);
    EXPECT_EQ(bench->sounds(), (Sounds{kSeEnter, kSeCancel}));
    EXPECT_TRUE(runDownTo(0));
}

TEST_F(OptionTest, TheFirstVisitRunsTheSaveFlowAndTheEventBeforeInput)
{
    put("/common/script_tat/opx3/sub/firstaction_system.txt", "");
    SystemSaveData::setFlagNew(LSubMode_option::kSelectSystemFlag, true);
    page = new LSubMode_option();
    bench->app.pushSubMode(page);
    runTo(*page, 701);
    EXPECT_EQ(bench->subModes(), 3) << "the event under the save flow, over the page";
    EXPECT_FALSE(SystemSaveData::isFlagNew(LSubMode_option::kSelectSystemFlag));
    EXPECT_EQ(TatManager::nextEventPath(), RResourceUtil::scriptPath(u"sub/firstaction_system.txt"));
    EXPECT_EQ(TatManager::nextEventMode(), 3);
    // Waits until the save flow and the event are both gone and only the page is left.
    EXPECT_TRUE(runDownTo(1));
    bench->step();
    EXPECT_EQ(page->step, 100);
    bench->press(kDown);
    EXPECT_EQ(page->cursor, 1) << "input only after both";
    EXPECT_EQ(guide(), 13);
}

class OptionWithoutSsDataTest : public OptionTest {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, so that the fixture is built with the switch already
        // off.
        withSsData = false;
        OptionTest::SetUp();
    }
};

TEST_F(OptionWithoutSsDataTest, ThePageStillWorks)
{
    page = &open();
    EXPECT_TRUE(page->cursorLayer->isEmpty());
    bench->press(kRight);
    EXPECT_EQ(shown(0), u"7");
    leave();
    EXPECT_FLOAT_EQ(SystemSaveData::getVolume(GameSound::kBgm), 0.7f);
    EXPECT_TRUE(runDownTo(0));
}

}
