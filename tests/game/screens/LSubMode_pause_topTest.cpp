/*
 * Checks what the pause menu does with its entries, by pressing buttons in a simulated play and
 * reading the results. A test puts a running quest into the play data with runQuest, then open
 * asks for mode 6 and runs frames until the menu takes input. From there presses move the cursor
 * or bring up a yes/no dialog, and the effects are read back from the play data, the save data and
 * the next mode id.
 */
#include "game/screens/LSubMode_pause_top.h"

#include "game/app/SystemSaveData.h"
#include "game/app/TextTable.h"
#include "game/screens/LSubMode_dialog.h"

#include "tests/support/EndingFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using qx::test::StandInPlay;

constexpr uint32_t kA = 0x1;
constexpr uint32_t kB = 0x80000000u;
constexpr uint32_t kUp = 0x2000;
constexpr uint32_t kDown = 0x4000;
constexpr int32_t kQuest = 5;
constexpr int32_t kItem = 7;
constexpr GameModeId kGameOver = 12;

class PauseTopTest : public qx::test::EndingTest {
protected:
    void SetUp() override
    {
        EndingTest::SetUp();
        StandInPlay::s_menu = StandInPlay::Menu::Pause;
    }
    // A running quest of that kind for character 1, with or without its
    // return point.
    void runQuest(uint8_t kind, bool returnPoint)
    {
        quests.addQuest(kQuest, kind);
        data().questIndex = kQuest;
        data().questRunning = 1;
        data().questCounter = 1;
        data().restartRecord.valid = returnPoint ? 1 : 0;
    }
    // The play made and paused, the menu in its input step.
    LSubMode_pause_top& open()
    {
        ending->bench.app.requestChangeMode(6);
        EXPECT_TRUE(ending->until([&] { return menu() && menu()->step == 100; }));
        // The EXPECT above lets the code run on, and an ASSERT would need a void function, so the
        // throw stops the test before a null menu is dereferenced.
        if (!menu())
            throw std::runtime_error("no pause menu");
        return *menu();
    }
    LSubMode_pause_top* menu() { return ending->top<LSubMode_pause_top>(); }
    // Word 0 counts restarts and word 1 counts giving up.
    int32_t recordWord(int32_t word) const { return SystemSaveData::getQuestRecordWord(kQuest, word); }
};

TEST_F(PauseTopTest, EntryZeroNamesAndAsksForTheReturnPointOnlyWithARunningQuestAndAValidSnapshot)
{
    struct Case {
        bool running;
        bool valid;
        const char16_t* label;
        const char16_t* question;
    };
    const Case cases[] = {
        {true, true, u"復帰ポイントへ", u"CAMP:DIALOG_RETURN_SAVEPOINT"},
        {true, false, u"リスタート", u"CAMP:DIALOG_RESTART_QUEST"},
        {false, true, u"リスタート", u"CAMP:DIALOG_RESTART_QUEST"},
    };
    // If both keys gave the same text, the message check in the loop could not tell the two
    // questions apart.
    ASSERT_NE(TextTable::getUiText(cases[0].question), TextTable::getUiText(cases[1].question));
    for (const Case& c : cases) {
        // Packs both flags into one number: 3 is running and valid, 2 running only, 1 valid only.
        SCOPED_TRACE(c.running * 2 + c.valid);
        reopen();
        runQuest(1, c.valid);
        // Must follow runQuest, which sets the flag to 1 and would undo the case's value.
        data().questRunning = c.running ? 1 : 0;
        LSubMode_pause_top& m = open();
        EXPECT_EQ(m.entryTexts[0]->text(), c.label);
        EXPECT_EQ(StandInPlay::s_hudUpdates, 1) << "the HUD is brought up to date under the menu";
        ending->press(kA);
        ASSERT_TRUE(ending->until([&] { return dialog() != nullptr; }));
        EXPECT_EQ(dialog()->messageText->text(), TextTable::getUiText(c.question));
        answer(false);
        ASSERT_TRUE(ending->until([&] { return menu() && menu()->step == 100; }));
    }
}

TEST_F(PauseTopTest, TheCursorWrapsAndANoKeepsItWithTheDefaultGuideBar)
{
    runQuest(1, false);
    LSubMode_pause_top& m = open();
    ending->press(kUp);
    EXPECT_EQ(m.cursor, 3) << "up on entry 0";
    ending->press(kDown);
    EXPECT_EQ(m.cursor, 0) << "down on entry 3";
    // From entry 0 this wraps to entry 3, so a cursor put back to 0 by the dialog would be
    // noticed.
    ending->press(kUp);
    ending->press(kA);
    answer(false);
    ASSERT_TRUE(ending->until([&] { return m.step == 100; }));
    EXPECT_EQ(m.cursor, 3);
    EXPECT_EQ(data().guideBar().currentId(), 6);
    EXPECT_EQ(ending->nextId(), kGameModeNone);
}

TEST_F(PauseTopTest, TheGuideEntryFlipsTheByteAndItsLabelAndTheMenuStaysOpen)
{
    runQuest(1, false);
    SystemSaveData::setGuideDisplay(0);
    LSubMode_pause_top& m = open();
    EXPECT_EQ(m.entryTexts[2]->text(), u"ガイドオフ");
    // Two downs from entry 0 reach entry 2; the byte then goes 0, 1, 0 over the two presses of A,
    // and the label follows.
    ending->press(kDown);
    ending->press(kDown);
    ending->press(kA);
    ASSERT_TRUE(ending->until([&] { return m.step == 100; }));
    EXPECT_EQ(SystemSaveData::getGuideDisplay(), 1);
    EXPECT_EQ(m.entryTexts[2]->text(), u"ガイドオン");
    ending->press(kA);
    ASSERT_TRUE(ending->until([&] { return m.step == 100; }));
    EXPECT_EQ(SystemSaveData::getGuideDisplay(), 0);
    EXPECT_EQ(m.entryTexts[2]->text(), u"ガイドオフ");
    EXPECT_EQ(menu(), &m);
}

TEST_F(PauseTopTest, ClosingWaitsUntilBothButtonsAreReleased)
{
    runQuest(1, false);
    open();
    // B starts the close. Both buttons then stay down for 40 frames, during which the menu must
    // remain and play must not resume; two frames without buttons finish it.
    ending->frame(kB);
    ending->frames(40, kB | kA);
    EXPECT_NE(menu(), nullptr) << "still held";
    EXPECT_EQ(StandInPlay::s_resumes, 0);
    ending->frames(2);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(StandInPlay::s_resumes, 1);
    EXPECT_EQ(ending->nextId(), kGameModeNone);
}

TEST_F(PauseTopTest, RestartingCountsOnceResetsItemsByKindAndChangesModeAfterTheCover)
{
    struct Case {
        uint8_t kind;
        int32_t items;
    };
    // The save holds 3 of the item, the play 9.
    const Case cases[] = {{1, 3}, {2, 0}, {3, 0}, {4, 3}};
    // Kinds 1 and 4 go back to the saved 3, while kinds 2 and 3 end with 0; the 9 held in play
    // survives in none.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // The restart count is part of the save data and the same quest serves all four kinds, so
        // it must start from 0 again. The item count is stored after this reset so that it is not
        // wiped.
        SystemSaveData::reset();
        reopen();
        runQuest(c.kind, false);
        SystemSaveData::setItemCount(kItem, 3);
        data().itemCounts[kItem] = 9;
        data().getBackpack()->clearStock();
        data().campRecord.valid = 0;
        LSubMode_pause_top& m = open();
        ending->press(kA);
        answer(true);
        ASSERT_TRUE(ending->until([&] { return m.step == 306; }, 100));
        EXPECT_TRUE(ending->bench.app.isTransitionPlaying());
        while (ending->bench.app.isTransitionPlaying()) {
            EXPECT_EQ(ending->nextId(), kGameModeNone) << "mode 6 waits for the cover";
            ending->frame();
        }
        ending->frame();
        EXPECT_EQ(ending->nextId(), 6);
        EXPECT_EQ(recordWord(0), 1);
        EXPECT_EQ(data().itemCounts[kItem], c.items);
        EXPECT_EQ(data().restartRecord.valid, 0);
        ending->frames(5);
        EXPECT_EQ(SystemSaveData::getQuestRecordWord(kQuest, 0), 1) << "counted once";
    }
}

TEST_F(PauseTopTest, TheReturnPointRestoresTheSnapshotAndCountsNothing)
{
    runQuest(1, true);
    // The snapshot's field 4 differs from the current field 1, so restoring it shows up as a field
    // change request with 4 as the target.
    data().restartRecord.field = 4;
    data().fieldNumber = 1;
    open();
    ending->press(kA);
    answer(true);
    ASSERT_TRUE(ending->until([&] { return menu() == nullptr; }));
    EXPECT_EQ(data().fieldChangeRequested, 1);
    EXPECT_EQ(data().nextFieldNumber, 4);
    EXPECT_EQ(recordWord(0), 0);
    EXPECT_EQ(recordWord(1), 0);
    EXPECT_EQ(ending->nextId(), kGameModeNone) << "play moves her itself";
}

TEST_F(PauseTopTest, GivingUpOfflineCountsOnceAndGoesToGameOverWithoutAMessage)
{
    runQuest(1, false);
    SystemSaveData::setItemCount(kItem, 3);
    // Play and save differ, so the 3 expected at the end can come only from the saved count.
    data().itemCounts[kItem] = 9;
    open();
    ending->press(kUp);
    ending->press(kA);
    ASSERT_TRUE(ending->until([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->messageText->text(), u"ゲームを終了してもよろしいですか？");
    answer(true);
    ASSERT_TRUE(ending->until([&] { return ending->nextId() == kGameOver; }, 20));
    EXPECT_EQ(dialog(), nullptr) << "no upload, no message";
    EXPECT_EQ(recordWord(1), 1);
    EXPECT_EQ(recordWord(0), 0);
    EXPECT_EQ(data().itemCounts[kItem], 3) << "the items of the last save";
    EXPECT_TRUE(ending->bench.app.capture().isCapturing(3)) << "the mosaic transition";
}

}
