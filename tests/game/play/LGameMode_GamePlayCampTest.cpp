/*
 * Plays the camp dialog of the play mode, from a pending camp point to the return to play. A point
 * armed in the play data makes the mode open a message or a question through the recording
 * service; the case answers through the recorded listener, and the next step pays, moves the point
 * or drops it. The dialog service and the quest rows are global, so the fixture installs them
 * before the simulation starts and removes them at the end. The price table is checked apart from
 * all this.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GameDialogService.h"
#include "game/app/TextTable.h"
#include "game/app/TovPlayTables.h"
#include "game/play/TovCampPrice.h"
#include "tests/support/playsim/PlaySim.h"
#include "tests/support/playsim/PlaySimMaps.h"

namespace {

using qx::test::PlaySim;
using Mode = LGameMode_GamePlay;

// Records every dialog the mode opens.
struct RecordingDialogs final : GameDialogService {
    // One record for both kinds of dialog: the last field holds the frames of a message or the
    // first cursor position of a question.
    struct Opened {
        bool question = false;
        int32_t type = -1;
        std::u16string text;
        int32_t framesOrCursor = -1;
    };
    void openMessage(int32_t type, const std::u16string& text, int32_t frames) override
    {
        opened.push_back({false, type, text, frames});
    }
    // A question comes without a type and is recorded as type 2. The listener is kept so that a
    // case can answer in the player's place.
    void openYesNo(LDialogListener* l, const std::u16string& text, int32_t cursor) override
    {
        listener = l;
        opened.push_back({true, 2, text, cursor});
    }
    std::vector<Opened> opened;
    LDialogListener* listener = nullptr;
};

// In play on the floor field inside a quest that asks for more than the
// heroine holds, with the recording dialogs.
class CampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameDialogSlot::install(&dialogs);
        quest.id = u"QUEST_001";
        quest.itemGoal[0] = {5, 99};
        TovQuestTable::setRows(std::span<const TovQuestInfo>(&quest, 1));
        sim.addField(1, qx::test::playsim::floorField());
        sim.data.startQuest(0);
        sim.data.questRunning = 1;
        sim.start(1, 0);
        ASSERT_TRUE(sim.runToCountdown(0));
        mode = sim.mode();
    }
    void TearDown() override
    {
        GameDialogSlot::install(nullptr);
        TovQuestTable::setRows({});
    }
    // Arms the pending point of that camp and steps into the camp dialog.
    void reachCamp(int32_t camp)
    {
        // The whole record is replaced, so nothing of an earlier camp stays in it. The first step
        // notices the valid point and the second opens the dialog. A failed check here returns
        // from this helper alone, not from the case that called it.
        LGameRecord& pending = sim.data.campRecord;
        pending = LGameRecord();
        pending.camp = camp;
        pending.field = 1;
        pending.x = 12.0f;
        pending.valid = 1;
        sim.step();
        ASSERT_EQ(mode->state(), Mode::kStateCampDialog);
        sim.step();
        ASSERT_EQ(mode->state(), Mode::kStateCampResult);
    }

    RecordingDialogs dialogs;
    TovQuestInfo quest;
    PlaySim sim;
    Mode* mode = nullptr;
};

// Camp 0 is paid with a camp set item instead of money. Without one there is no question, and a
// single step leaves the result state.
TEST_F(CampTest, ACampSetWithoutItsItemOnlyInforms)
{
    sim.data.itemCounts[TovItemTable::kCampSet] = 0;
    reachCamp(0);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_FALSE(dialogs.opened[0].question);
    EXPECT_EQ(dialogs.opened[0].type, 2);
    EXPECT_EQ(dialogs.opened[0].text, TextTable::getUiText(u"GAMEDIALOG:CAMP_CAMPSET_INFO"));
    sim.step();
    EXPECT_EQ(mode->state(), Mode::kStateAfterCamp);
    EXPECT_FALSE(sim.data.campRecord.valid) << "the pending point is dropped";
    EXPECT_FALSE(sim.data.restartRecord.valid);
}

TEST_F(CampTest, AnsweringYesPaysAndMakesThePendingPointTheRestartPoint)
{
    struct Case {
        const char* name;
        int32_t camp;
        int32_t money;
        int32_t campSets;
        bool asked;
        int32_t moneyAfter;
        int32_t campSetsAfter;
    };
    // A camp set costs one item and leaves the 100 money alone. Camp 11 costs 3000: with exactly
    // 3000 she pays down to 0, with 2999 she is refused and keeps it all.
    const Case cases[] = {
        {"camp set", 0, 100, 2, true, 100, 1},
        {"paid, exactly enough", 11, 3000, 0, true, 0, 0},
        {"paid, one short", 11, 2999, 0, false, 2999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one simulation, so the dialogs of the case before have to go before they
        // are counted.
        dialogs.opened.clear();
        sim.data.money = c.money;
        sim.data.itemCounts[TovItemTable::kCampSet] = c.campSets;
        reachCamp(c.camp);
        ASSERT_EQ(dialogs.opened.size(), 1u);
        EXPECT_EQ(dialogs.opened[0].question, c.asked);
        if (c.asked) {
            EXPECT_EQ(dialogs.opened[0].framesOrCursor, 1) << "the cursor starts on no";
            ASSERT_EQ(dialogs.listener, mode);
            // Result 0 is yes. The call comes between two steps, and the mode acts on it in the
            // next one.
            dialogs.listener->onDialogResult(0);
        }
        sim.step();
        EXPECT_EQ(mode->state(), Mode::kStateAfterCamp);
        EXPECT_EQ(sim.data.money, c.moneyAfter);
        EXPECT_EQ(sim.data.itemCounts[TovItemTable::kCampSet], c.campSetsAfter);
        EXPECT_FALSE(sim.data.campRecord.valid);
        EXPECT_EQ(sim.data.restartRecord.valid, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(sim.data.restartRecord.x, 12.0f) << "copied from the pending point";
            // The second dialog is the notice that the point was saved.
            ASSERT_EQ(dialogs.opened.size(), 2u);
            EXPECT_EQ(dialogs.opened[1].text, TextTable::getUiText(u"GAMEDIALOG:CAMP_SAVE_INFO"));
        }
        sim.step();
        EXPECT_EQ(mode->state(), Mode::kStatePlay);
        // Without this the paid case would leave a valid restart point behind, and the refused
        // case after it would fail its check for none.
        sim.data.restartRecord = LGameRecord();
    }
}

TEST_F(CampTest, AnsweringNoClearsThePendingPointAndHeldButtonsDelayPlay)
{
    // Exactly the price of camp 3, so the question is asked and the unchanged money proves that no
    // costs nothing.
    sim.data.money = 500;
    reachCamp(3);
    ASSERT_TRUE(dialogs.opened.at(0).question);
    dialogs.listener->onDialogResult(1);
    sim.step();
    EXPECT_EQ(mode->state(), Mode::kStateAfterCamp);
    EXPECT_FALSE(sim.data.campRecord.valid);
    EXPECT_FALSE(sim.data.restartRecord.valid);
    EXPECT_EQ(sim.data.money, 500);
    // Holding any of these, even the top bit of the pad word, keeps the mode waiting; play resumes
    // in the first step with no button down.
    for (uint32_t button : {PlaySim::kPadA, 0x80000000u}) {
        sim.step(button);
        EXPECT_EQ(mode->state(), Mode::kStateAfterCamp);
    }
    sim.step();
    EXPECT_EQ(mode->state(), Mode::kStatePlay);
}

TEST(TovCampPriceTest, EveryCampHasItsPrice)
{
    // Indexed by camp. Camp 0 has no money price, and numbers just outside the table give 0 as
    // well.
    const int32_t want[32] = {0,   500, 500, 500,  500,  500, 1500, 1500, 500, 500, 500, 3000, 3000, 3000, 500, 500,
                              5000, 5000, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500};
    for (int32_t camp = 0; camp < 32; ++camp)
        EXPECT_EQ(GamePlay::campPrice(camp), want[camp]) << camp;
    EXPECT_EQ(GamePlay::campPrice(-1), 0);
    EXPECT_EQ(GamePlay::campPrice(32), 0);
}

}
