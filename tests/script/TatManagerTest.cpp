#include "script/TatCommandTable.h"
#include "script/TatManager.h"

#include "tests/script/TatManagerTestRoot.h"

namespace {

int32_t suspendCommand(TatVM& vm)
{
    vm.runState = TatVM::kSuspended;
    return 0;
}

int32_t s_nestedStart = -1;

int32_t startFromCommand(TatVM&)
{
    s_nestedStart = TatManager::instance()->startScript(u"/common/script_tat/opx3/b.txt");
    return 0;
}

} // namespace

class TatManagerTest : public TatManagerTestRoot {};

TEST_F(TatManagerTest, BootRegistersTheCommandsAndTheNamedValues)
{
    const struct {
        const char16_t* name;
        int32_t value;
    } commands[] = {{u"ImageInit", 0xFFB}, {u"KW", 0x52FFB}, {u"AddItemCount", 0x92FFB}};
    for (const auto& command : commands) {
        const TatNameTable::Entry* entry = vm().functionNames().find(command.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->value, command.value);
    }
    const TatCommandTable& table = tatCommandTable();
    EXPECT_EQ(table[85].function, table[132].function);
    EXPECT_NE(table[85].function, &tatCommandNothing);
    EXPECT_EQ(table.back().name, nullptr);
    EXPECT_EQ(table.back().function, nullptr);

    EXPECT_EQ(value(u"POS_LEFT"), -60);
    EXPECT_EQ(value(u"POS_RIGHT_OUT"), 1280);
    EXPECT_EQ(value(u"NowTarget"), 3);
    EXPECT_EQ(value(u"CAMP_00_STATUS"), 1);
    for (int32_t camp = 1; camp <= 31; ++camp)
        EXPECT_EQ(manager->namedValues[size_t(40 + camp)], 0);
    EXPECT_EQ(value(u"CAMP_31_STATUS"), 0);
    EXPECT_EQ(value(u"ExecResultEventId"), 0);
    EXPECT_EQ(tatnamedvalues::table()[71].name, std::u16string_view(u"CAMP_31_STATUS"));

    manager->setLanguage(4);
    EXPECT_EQ(value(u"NowLocale"), 1);
    manager->setLanguage(2);
    EXPECT_EQ(value(u"NowLocale"), 2);
}

TEST_F(TatManagerTest, BootCopiesTheScriptDataBlock)
{
    ASSERT_NE(manager->dataCopy(), nullptr);
    EXPECT_EQ(std::string(manager->dataCopy(), manager->dataCopy() + 8), "DSP41.00");
    EXPECT_EQ(manager->copiedFrames(), 1u);
}

TEST_F(TatManagerTest, SetEventScriptKeepsThePreviousRecordForAMissingPath)
{
    scenario("quest/end", "<Mov IF_RAND,1>\n");
    ASSERT_TRUE(TatManager::setEventScript(u"common/script_tat/opx3/quest/end.txt", 9));
    EXPECT_EQ(TatManager::nextEventPath(), u"common/script_tat/opx3/quest/end.txt");
    EXPECT_EQ(TatManager::nextEventMode(), 9);
    EXPECT_FALSE(TatManager::setEventScript(u"common/script_tat/opx3/quest/none.txt", 6));
    EXPECT_EQ(TatManager::nextEventPath(), u"common/script_tat/opx3/quest/end.txt");
    EXPECT_EQ(TatManager::nextEventMode(), 9);
}

TEST_F(TatManagerTest, ASecondStartSuspendsTheRunningScript)
{
    ASSERT_TRUE(vm().registerCFunction(u"KW", suspendCommand));
    ASSERT_TRUE(run("a", "<Mov IF_RAND,1>\n<KW>\n<Mov IF_RAND,2>\n"));
    EXPECT_EQ(vm().runState, TatVM::kSuspended);
    // The story pictures would let it go on.
    vm().runState = TatVM::kRunning;
    ASSERT_TRUE(run("b", "<Mov CAMP_01_STATUS,1>\n"));
    EXPECT_EQ(vm().runState, TatVM::kIdle);
    EXPECT_EQ(value(u"CAMP_01_STATUS"), 1);
    EXPECT_EQ(value(u"IF_RAND"), 1);
}

TEST_F(TatManagerTest, AStartFromInsideACommandFails)
{
    ASSERT_TRUE(vm().registerCFunction(u"KW", startFromCommand));
    scenario("b", "<Mov CAMP_01_STATUS,1>\n");
    s_nestedStart = -1;
    ASSERT_TRUE(run("a", "<Mov IF_RAND,1>\n<KW>\n<Mov IF_RAND,2>\n"));
    EXPECT_EQ(s_nestedStart, 0);
    EXPECT_EQ(value(u"IF_RAND"), 2);
    EXPECT_EQ(value(u"CAMP_01_STATUS"), 0);
    EXPECT_EQ(vm().runState, TatVM::kIdle);
}

TEST_F(TatManagerTest, NamedValuesLastUntilTheNextBoot)
{
    ASSERT_TRUE(run("a", "<Mov CAMP_05_STATUS,4>\n"));
    ASSERT_TRUE(run("b", "<Inc IF_RAND>\n"));
    manager->resetVMStack();
    manager->clearVM();
    EXPECT_EQ(value(u"CAMP_05_STATUS"), 4);
    manager->shutdown();
    ASSERT_TRUE(manager->boot());
    EXPECT_EQ(value(u"CAMP_05_STATUS"), 0);
}

TEST_F(TatManagerTest, StartFailsForAMissingScript)
{
    EXPECT_FALSE(manager->startScript(pathOf("missing")));
    EXPECT_EQ(vm().runState, TatVM::kIdle);
}

TEST_F(TatManagerTest, AChosenItemJumpsOnlyToAMatchingChoice)
{
    vm().setChoice(1, u"", u"L");
    EXPECT_FALSE(manager->jumpToChoice(5));
    EXPECT_EQ(vm().jump.state, 0);
    EXPECT_TRUE(manager->jumpToChoice(2));
    EXPECT_EQ(vm().jump.state, 1);
    EXPECT_EQ(vm().jump.label, u"L");
}
