/*
 * Runs short scripts through the script manager and checks what the state commands leave behind:
 * system save flags, named script values, quest bonus and backpack fields of the play data, and
 * mode change requests. Each test hands run() a script, then reads SystemSaveData, playData or
 * value() to see the outcome. State carries over between the runs of one test, and several checks
 * rely on that to show that a later command wrote nothing. The last test sweeps a list of commands
 * over several argument forms and compares copies taken before and after each run.
 */
#include <vector>

#include "engine/core/RByteWriter.h"
#include "game/app/SystemSaveDataLayout.h"
#include "layout/LGameMode.h"
#include "script/TatCommandNames.h"

#include "tests/script/TatManagerTestRoot.h"

namespace {

// Accepts each mode request and keeps its id in order, so a test can compare the whole sequence at
// once.
class RecordingModes : public LModeRequests {
public:
    bool requestChangeMode(GameModeId id) override
    {
        requested.push_back(id);
        return true;
    }
    std::vector<GameModeId> requested;
};

} // namespace

class TatStateCommandsTest : public TatManagerTestRoot {};

TEST_F(TatStateCommandsTest, SetSystemFlagWritesOnlyAChange)
{
    ASSERT_TRUE(run("flag", "<SetSystemFlag QUEST_005_OPEN>\n"));
    EXPECT_TRUE(SystemSaveData::getFlag(37));
    EXPECT_TRUE(SystemSaveData::isFlagNew(37));
    // With the mark cleared, setting the flag to the value it already has would show if it raised
    // the mark again.
    SystemSaveData::clearFlagNew(37);
    ASSERT_TRUE(run("flag", "<SetSystemFlag QUEST_005_OPEN,true>\n"));
    EXPECT_TRUE(SystemSaveData::getFlag(37));
    EXPECT_FALSE(SystemSaveData::isFlagNew(37));
    // The SYSTEMFLAG_ prefix is optional: both spellings reach flag 37.
    ASSERT_TRUE(run("flag", "<SetSystemFlag SYSTEMFLAG_QUEST_005_OPEN,false>\n"));
    EXPECT_FALSE(SystemSaveData::getFlag(37));
    ASSERT_TRUE(run("flag", "<SetSystemFlag SYSTEMFLAG_ENABLE_FENRIE>\n<SetSystemFlag ITEM_003_OPEN>\n"));
    EXPECT_TRUE(SystemSaveData::getFlag(2));
    EXPECT_TRUE(SystemSaveData::getFlag(335));
    // The whole block is compared, so a write to the wrong flag shows as well as one to the named
    // flag.
    const std::vector<uint8_t> before = SystemSaveData::copyBlock();
    ASSERT_TRUE(run("flag", "<SetSystemFlag NO_SUCH_FLAG>\n"));
    EXPECT_EQ(SystemSaveData::copyBlock(), before);
}

TEST_F(TatStateCommandsTest, FlagJumps)
{
    scenario("other", "<Mov CAMP_02_STATUS,9>\n[L]\n<Inc CAMP_03_STATUS>\n");
    // An unknown flag counts as off, so the jump to L is taken and skips the Inc. Two arguments
    // are label and flag; three are file, label and flag.
    ASSERT_TRUE(run("off", "<IfSystemFlagOff L,NO_SUCH_FLAG>\n<Inc CAMP_01_STATUS>\n[L]\n"));
    EXPECT_EQ(value(u"CAMP_01_STATUS"), 0);
    // ENDING is still off, so the script falls through to the Inc.
    ASSERT_TRUE(run("on", "<IfSystemFlagOn other.txt,L,ENDING>\n<Inc CAMP_01_STATUS>\n"));
    EXPECT_EQ(value(u"CAMP_01_STATUS"), 1);
    // Flag 1 is ENDING. The same script now jumps into other.txt at L: the Mov before the label is
    // skipped, which leaves CAMP_02_STATUS at 0, and the Inc after it runs.
    SystemSaveData::setFlag(1, true);
    ASSERT_TRUE(run("on", "<IfSystemFlagOn other.txt,L,ENDING>\n<Inc CAMP_01_STATUS>\n"));
    EXPECT_EQ(value(u"CAMP_01_STATUS"), 1);
    EXPECT_EQ(value(u"CAMP_02_STATUS"), 0);
    EXPECT_EQ(value(u"CAMP_03_STATUS"), 1);
    // One argument names no target.
    ASSERT_TRUE(run("one", "<IfSystemFlagOff ENDING>\n<Inc CAMP_04_STATUS>\n"));
    EXPECT_EQ(value(u"CAMP_04_STATUS"), 1);
    EXPECT_EQ(vm().runState, TatVM::kIdle);
}

TEST_F(TatStateCommandsTest, GetQuestClearCountSumsTheThreeGroups)
{
    using namespace SystemSaveDataLayout;
    // Starting from a copy of the present block keeps everything but the three patched counts as
    // it was.
    std::vector<uint8_t> block = SystemSaveData::copyBlock();
    RByteWriter writer;
    writer.bytes(block.data(), block.size());
    const uint32_t counts[3] = {1, 20, 300};
    // A quest has one record in each group of 300. Quest 7 uses records 7, 307 and 607, with its
    // count 8 bytes into each. The counts 1, 20 and 300 fill different decimal digits, so a group
    // left out or counted twice is visible in the sum.
    for (uint32_t group = 0; group < 3; ++group)
        writer.patchLE(kRecords + (300 * group + 7) * kRecordSize + 8, counts[group]);
    ASSERT_TRUE(SystemSaveData::takeStoredBlock(writer.buffer()));
    ASSERT_TRUE(run("count", "<GetQuestClearCount QUEST_007>\n"));
    EXPECT_EQ(value(u"IF_CLEARCOUNT_RESULT"), 321);
    // Neither name may write a result: the 321 of the run before has to survive, where a written
    // zero would show.
    ASSERT_TRUE(run("count", "<GetQuestClearCount QUEST_7>\n<GetQuestClearCount QUEST_101>\n"));
    EXPECT_EQ(value(u"IF_CLEARCOUNT_RESULT"), 321);
}

TEST_F(TatStateCommandsTest, QuestBonus)
{
    std::string source = "<InitQuestBonusMoney>\n";
    // The padding gives four digits: ITEM_0009, then ITEM_0010.
    for (int item = 1; item <= 17; ++item)
        source += "<AddQuestBonusItem ITEM_" + std::string(item < 10 ? "000" : "00") + std::to_string(item) + ">\n";
    source += "<AddQuestBonusMoney 40000>\n<AddQuestBonusMoney 30000>\n";
    ASSERT_TRUE(run("bonus", source));
    for (int entry = 0; entry < 15; ++entry)
        EXPECT_EQ(playData.questBonusItems[size_t(entry)], entry + 1);
    // Entries 0 to 14 hold items 1 to 15. The count stays at 15 after that, and entry 15 is left
    // with the last item added, 17.
    EXPECT_EQ(playData.questBonusItems[15], 17);
    // An item added without an amount counts as one.
    EXPECT_EQ(playData.questBonusAmounts[15], 1);
    EXPECT_EQ(playData.questBonusItemCount, 15);
    // The money is kept in 16 bits: 40000 + 30000 = 70000 wraps to 4464.
    EXPECT_EQ(playData.questBonusMoney, int16_t(70000 - 65536));
    // The item number also works without its ITEM_ prefix, and the Init clears the count and the
    // money of the run before.
    ASSERT_TRUE(run("bonus", "<InitQuestBonusMoney>\n<AddQuestBonusItem 0042,3>\n"));
    EXPECT_EQ(playData.questBonusItems[0], 42);
    EXPECT_EQ(playData.questBonusAmounts[0], 3);
    EXPECT_EQ(playData.questBonusItemCount, 1);
    EXPECT_EQ(playData.questBonusMoney, 0);
}

TEST_F(TatStateCommandsTest, AddItemCountAddsToTheBackpack)
{
    // Item 3 is checked by its difference, so the test does not depend on how many the backpack
    // starts with.
    const int32_t before = playData.itemCount(3);
    ASSERT_TRUE(run("item", "<AddItemCount ITEM_0003,5>\n<AddItemCount 0004>\n<AddItemCount ITEM_9999,5>\n"));
    EXPECT_EQ(playData.itemCount(3), before + 5);
    EXPECT_EQ(playData.itemCount(4), 1);
}

TEST_F(TatStateCommandsTest, EventSwitchesTakeExactlyTrueOrFalse)
{
    // Pairs each command with the field it sets, so all four go through the same checks.
    const struct {
        const char* command;
        uint8_t LGameData::*field;
    } switches[] = {{"SetEventSkip", &LGameData::eventSkip},
                    {"SetTextAutoFeed", &LGameData::textAutoFeed},
                    {"SetOpEvent", &LGameData::openingEvent},
                    {"SetTutorialEvent", &LGameData::tutorialEvent}};
    for (const auto& s : switches) {
        const std::string c = s.command;
        // Neither the upper-case word nor a second argument is accepted, so the field must not
        // become 1.
        ASSERT_TRUE(run("switch", "<" + c + " TRUE>\n<" + c + " true,true>\n"));
        EXPECT_EQ(playData.*s.field, 0) << c;
        ASSERT_TRUE(run("switch", "<" + c + " true>\n"));
        EXPECT_EQ(playData.*s.field, 1) << c;
        ASSERT_TRUE(run("switch", "<" + c + " false>\n"));
        EXPECT_EQ(playData.*s.field, 0) << c;
    }
}

TEST_F(TatStateCommandsTest, TitleReturnRequestsTheTopMenu)
{
    RecordingModes modes;
    LModeRequestSlot::install(&modes);
    // The result is kept and asserted only after the slot is emptied: a failing ASSERT leaves the
    // function at once and would leave the slot pointing at the destroyed local modes.
    const bool ran = run("title", "<TitleReturn>\n<GotoTitle>\n");
    LModeRequestSlot::install(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(modes.requested, (std::vector<GameModeId>{3, 3}));
}

// The commands without effect and those that only read their arguments.
TEST_F(TatStateCommandsTest, CommandsWithoutEffectChangeNothing)
{
    const int32_t indexes[] = {3,  4,  6,  14, 15, 16,  17,  18,  19,  22,  23,  24,  25,  26,  27,  31,  50,
                               54, 55, 56, 57, 58, 64,  65,  67,  69,  70,  71,  72,  73,  74,  77,  78,  79,
                               80, 81, 84, 86, 87, 88,  89,  92,  94,  95,  97,  98,  101, 102, 103, 104, 105,
                               106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 120, 121, 122,
                               133, 138, 139, 140, 141, 142};
    // No argument up to three; the leading blank separates them from the command name.
    const char* const arguments[] = {"", " a", " a,1", " a,1,POS_LEFT"};
    RecordingModes modes;
    LModeRequestSlot::install(&modes);
    for (int32_t index : indexes) {
        const std::u16string_view name = kTatCommandNames[size_t(index)];
        // Copying character by character narrows UTF-16 to char, which holds for ASCII names.
        const std::string command(name.begin(), name.end());
        for (const char* args : arguments) {
            // The compiler reads a ruby tag's text as the ruby, which holds no commas.
            if (command == "WinRubi" && std::string_view(args).find(',') != std::string_view::npos)
                continue;
            // Each run loads a module; the machine holds 255.
            manager->clearVM();
            // These are copies, not references, so they keep the state from before the run.
            const auto values = manager->namedValues;
            const std::vector<uint8_t> save = SystemSaveData::copyBlock();
            const auto bonus = playData.questBonusItems;
            const auto items = playData.itemCounts;
            // The Inc after the command proves that the script went on past it; CAMP_31_STATUS is
            // named value 71.
            ASSERT_TRUE(run("none", "<" + command + args + ">\n<Inc CAMP_31_STATUS>\n")) << command << args;
            EXPECT_EQ(vm().runState, TatVM::kIdle) << command << args;
            EXPECT_EQ(vm().jump.state, 0) << command << args;
            EXPECT_EQ(manager->namedValues[71], values[71] + 1) << command << args;
            // Taking the counter back lets the next line compare all named values whole.
            manager->namedValues[71] = values[71];
            EXPECT_EQ(manager->namedValues, values) << command << args;
            EXPECT_EQ(SystemSaveData::copyBlock(), save) << command << args;
            EXPECT_EQ(playData.questBonusItems, bonus) << command << args;
            EXPECT_EQ(playData.itemCounts, items) << command << args;
        }
    }
    LModeRequestSlot::install(nullptr);
    EXPECT_TRUE(modes.requested.empty());
}
