#include "game/screens/LSubMode_restart_camp.h"

#include "game/app/SystemSaveData.h"
#include "game/play/TovFieldLoader.h"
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
constexpr uint16_t kFieldId = 1900;
constexpr GameModeId kTopMenu = 3;

class RestartCampTest : public qx::test::EndingTest {
protected:
    void SetUp() override
    {
        EndingTest::SetUp();
        // s_menu is static, so it is set again for each test.
        StandInPlay::s_menu = StandInPlay::Menu::Camp;
    }
    void runQuest(uint8_t kind, int32_t character, bool returnPoint)
    {
        // The play data reaches the quest row through two indices: questIndex picks the row, and
        // fieldNumber 2 picks areas[2], the one area that gets kFieldId here. Both have to agree
        // with the row, or the picture set test would look up another field.
        TovQuestInfo& row = quests.addQuest(kQuest, kind);
        row.areas[2].fieldId = kFieldId;
        data().questIndex = kQuest;
        data().questRunning = 1;
        data().questCounter = character;
        data().fieldNumber = 2;
        data().restartRecord.valid = returnPoint ? 1 : 0;
    }
    LSubMode_restart_camp& open()
    {
        ending->bench.app.requestChangeMode(6);
        EXPECT_TRUE(ending->until([&] { return camp() && camp()->step == 100; }));
        // EXPECT_TRUE goes on after a failure, and the ASSERT macros need a void function, so a
        // missing menu becomes an exception before it is dereferenced.
        if (!camp())
            throw std::runtime_error("no camp menu");
        return *camp();
    }
    LSubMode_restart_camp* camp() { return ending->top<LSubMode_restart_camp>(); }};

TEST_F(RestartCampTest, TheOptionsFollowTheReturnPointAndWrapBothWays)
{
    struct Case {
        bool returnPoint;
        std::vector<int32_t> actions;
    };
    // Without a return point action 0 drops out and action 1 moves up to row 0, so a row number
    // alone does not tell the action.
    const Case cases[] = {{false, {1, 2}}, {true, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.returnPoint);
        reopen();
        runQuest(2, 1, c.returnPoint);
        LSubMode_restart_camp& m = open();
        ASSERT_EQ(m.optionCount, int32_t(c.actions.size()));
        for (size_t i = 0; i < c.actions.size(); ++i)
            EXPECT_EQ(m.optionActions[i], c.actions[i]);
        EXPECT_EQ(m.cursor, 0);
        // With two options the cursor goes 0, 1, 0; with three it goes 0, 2, 0.
        ending->press(kUp);
        EXPECT_EQ(m.cursor, m.optionCount - 1) << "up on the first";
        ending->press(kDown);
        EXPECT_EQ(m.cursor, 0) << "down on the last";
        ending->press(kB);
        EXPECT_EQ(m.step, 100) << "no cancel on the main list";
    }
}

TEST_F(RestartCampTest, AStoryRestartOpensTheCharacterListOnThePlayingCharacterWhichBackAndCancelClose)
{
    // Characters count from one and rows from zero, so character 2 is on row 1.
    runQuest(1, 2, false);
    LSubMode_restart_camp& m = open();
    ending->press(kA);
    ending->frame();
    EXPECT_EQ(m.step, 201);
    EXPECT_EQ(m.characterCursor, 1) << "on the playing character";
    EXPECT_TRUE(m.characterFrame->isVisible());
    ending->press(kB);
    ending->frame();
    EXPECT_EQ(m.step, 100);
    EXPECT_FALSE(m.characterFrame->isVisible());

    ending->press(kA);
    ending->frame();
    // Two rows down from row 1 is row 3, below the characters, which closes the list without
    // choosing.
    ending->press(kDown);
    ending->press(kDown);
    EXPECT_EQ(m.characterCursor, 3);
    EXPECT_EQ(m.characterTexts[3]->text(), u"もどる");
    ending->press(kA);
    ending->frame();
    EXPECT_EQ(m.step, 100) << "back";

    ending->press(kA);
    ending->frame();
    // This time a character row is confirmed, so the dialog opens. A No must not count the play.
    ending->press(kUp);
    ending->press(kA);
    answer(false);
    ending->frame();
    EXPECT_EQ(m.step, 201) << "after a No the character list is still open";
    EXPECT_TRUE(m.characterFrame->isVisible());
    EXPECT_EQ(SystemSaveData::getQuestRecordWord(kQuest, 0), 0);
}

TEST_F(RestartCampTest, ANewCharacterIsSetAfterThePlayCountWentToTheOldCategory)
{
    runQuest(1, 2, false);
    // The saved count 3 and the running count 9 differ, so the end result shows which of them was
    // kept.
    SystemSaveData::setItemCount(kItem, 3);
    data().itemCounts[kItem] = 9;
    LSubMode_restart_camp& m = open();
    ending->press(kA);
    ending->frame();
    // One down from row 1 gives row 2, which is character 3.
    ending->press(kDown);
    ending->press(kA);
    EXPECT_EQ(m.chosenCharacter, 3);
    answer(true);
    ASSERT_TRUE(ending->until([&] { return ending->nextId() == 6; }, 200));
    EXPECT_EQ(data().questCounter, 3);
    EXPECT_EQ(SystemSaveData::getQuestRecordWord(kQuest, 0), 1) << "category 0 for a story quest";
    // Record words are found at category * 300 + quest. Word 605 would belong to the new
    // character, 3 - 1 = 2, and has to stay 0.
    EXPECT_EQ(SystemSaveData::getQuestRecordWord(2 * 300 + kQuest, 0), 0);
    EXPECT_EQ(data().itemCounts[kItem], 3) << "a story quest reloads the saved items";
    EXPECT_EQ(data().restartRecord.valid, 0);
}

TEST_F(RestartCampTest, GivingUpCountsReloadsTheItemsAndRequestsTheTopMenu)
{
    runQuest(3, 2, false);
    SystemSaveData::setItemCount(kItem, 3);
    data().itemCounts[kItem] = 9;
    open();
    // Without a return point the actions are 1 and 2, so one down reaches action 2, giving up.
    ending->press(kDown);
    ending->press(kA);
    answer(true);
    ASSERT_TRUE(ending->until([&] { return ending->nextId() == kTopMenu; }, 200));
    // Category 2 - 1 = 1 leads to record 305. Giving up counts in its word 1, while the restart in
    // the test above counted in word 0.
    EXPECT_EQ(SystemSaveData::getQuestRecordWord(300 + kQuest, 1), 1) << "category: character 2 - 1";
    EXPECT_EQ(SystemSaveData::getQuestRecordWord(300 + kQuest, 0), 0);
    EXPECT_EQ(data().itemCounts[kItem], 3);
    ending->frames(5);
    EXPECT_EQ(SystemSaveData::getQuestRecordWord(300 + kQuest, 1), 1) << "counted once";
}

TEST_F(RestartCampTest, TheFieldSetupChoosesTheCampPictureSet)
{
    struct Case {
        const char* file; // null: no file
        int32_t set;
    };
    // The first row puts another id in front to show that the entry is found by its id and not by
    // its place. FldG19/ gives set 2 and FldG36/ set 1. Another folder, a missing slash, JSON cut
    // short and no file at all fall back to set 0.
    const Case cases[] = {
        {R"([{"id": 7, "fieldFolder": "FldG36/"}, {"id": 1900, "fieldFolder": "FldG19/"}])", 2},
        {R"([{"id": 1900, "fieldFolder": "FldG36/"}])", 1},
        {R"([{"id": 1900, "fieldFolder": "FldG30/"}])", 0},
        {R"([{"id": 1900, "fieldFolder": "FldG19"}])", 0},
        {R"([{"id": 1900, "fieldFolder": )", 0},
        {nullptr, 0},
    };
    runQuest(2, 1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Removed first, or the last case would still find the file of the case before.
        std::filesystem::remove(root() / "spec_win/Fld/FieldSetup.json");
        if (c.file)
            put("/spec_win/Fld/FieldSetup.json", c.file);
        rs_ptr<TovFieldLoader> fields = new TovFieldLoader();
        fields->load();
        TovFieldLoader::setInstance(fields);
        EXPECT_EQ(LSubMode_restart_camp::currentPictureSet(data()), c.set);
    }
    // The instance outlives the test, so it is taken out again.
    TovFieldLoader::setInstance(nullptr);
    // The first argument gives the final number, counted from one: 2 ends in 03 and 0 in 01. The
    // second gives the part after "camp": 01 for 1 and EX for 3.
    EXPECT_EQ(LSubMode_restart_camp::campPicturePath(2, 1), u"/spec_win/ui/camp/camp01_03.rtex");
    EXPECT_EQ(LSubMode_restart_camp::campPicturePath(0, 3), u"/spec_win/ui/camp/campEX_01.rtex");
}

}
