/*
 * Runs short scripts through the script manager to check its jump, arithmetic and random commands.
 * Effects are observed through named values: a script sets or increments them, and the test reads
 * them back by name or by slot. Values survive from one run to the next within a test, so loops
 * reset the slots they depend on. Statements that must be skipped write a value of their own,
 * which exposes a wrong jump.
 */
#include <algorithm>
#include <climits>

#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"

#include "tests/script/TatManagerTestRoot.h"

class TatFlowCommandsTest : public TatManagerTestRoot {};

TEST_F(TatFlowCommandsTest, IfJumpsWhenItsConditionsHold)
{
    for (int32_t rand = 1; rand <= 3; ++rand) {
        // Clears CAMP_01_STATUS, since the 0 expected after a jump must not depend on the previous
        // round.
        manager->namedValues[41] = 0;
        ASSERT_TRUE(run("if", "<Mov IF_RAND," + std::to_string(rand)
                                  + ">\n<If L1,(IF_RAND == 1),|,(IF_RAND == 2)>\n<Mov CAMP_01_STATUS,5>\n"
                                    "[L1]\n<Inc CAMP_02_STATUS>\n"));
        EXPECT_EQ(value(u"CAMP_01_STATUS"), rand == 3 ? 5 : 0) << rand;
    }
    // The statement behind the label runs whether or not the jump is taken, once in each of the
    // three rounds.
    EXPECT_EQ(value(u"CAMP_02_STATUS"), 3);
}

TEST_F(TatFlowCommandsTest, ConnectorsApplyLeftToRight)
{
    scenario("other", "<Mov CAMP_04_STATUS,9>\n[L2]\n<Inc CAMP_03_STATUS>\n");
    // POS_LEFT is -60 and NowTarget is 3. The first pair is true & false, so no jump happens and
    // CAMP_01 is set. The second is false | true, so the script goes on at L2 in the other file,
    // past both CAMP_02 and CAMP_04.
    ASSERT_TRUE(run("and", "<If L1,(POS_LEFT < 0),&,(NowTarget != 3)>\n<Mov CAMP_01_STATUS,1>\n[L1]\n"
                           "<If other.txt,L2,(POS_LEFT > 0),|,(NowTarget <= 3)>\n<Mov CAMP_02_STATUS,1>\n"));
    EXPECT_EQ(value(u"CAMP_01_STATUS"), 1);
    EXPECT_EQ(value(u"CAMP_02_STATUS"), 0);
    EXPECT_EQ(value(u"CAMP_03_STATUS"), 1);
    EXPECT_EQ(value(u"CAMP_04_STATUS"), 0);
}

// A true condition before every target would restart the script at its first
// statement inside the same execute; the jump is dropped instead.
TEST_F(TatFlowCommandsTest, ATargetlessJumpGoesOnWithTheNextStatement)
{
    // One command has its condition ahead of the target, the other two have an argument too many.
    for (const char* command : {"<If (POS_CENTER > 1),L1>", "<Jump other.txt,L1,extra>", "<JumpR other.txt,L1,extra>"}) {
        manager->namedValues[41] = 0;
        manager->namedValues[42] = 0;
        ASSERT_TRUE(run("drop", std::string("<Inc CAMP_01_STATUS>\n") + command
                                    + "\n<Inc CAMP_02_STATUS>\n[L1]\n"));
        EXPECT_EQ(vm().runState, TatVM::kIdle) << command;
        EXPECT_EQ(value(u"CAMP_01_STATUS"), 1) << command;
        EXPECT_EQ(value(u"CAMP_02_STATUS"), 1) << command;
        // A dropped JumpR must not leave a return record, or a later Return would use it.
        EXPECT_TRUE(vm().returnRecords.empty()) << command;
    }
}

TEST_F(TatFlowCommandsTest, ValueCommands)
{
    const struct {
        const char* source;
        int32_t expected;
    } cases[] = {
        {"<Mov IF_RAND,2>\n<Sub IF_RAND,5>", -3},
        {"<Mov IF_RAND,6>\n<Mul IF_RAND,-7>", -42},
        {"<Mov IF_RAND,-7>\n<Div IF_RAND,2>", -3},
        {"<Mov IF_RAND,-7>\n<Mod IF_RAND,2>", -1},
        {"<Mov IF_RAND,2147483647>\n<Inc IF_RAND>\n<Add IF_RAND,1>", INT_MIN + 1},
        {"<Mov IF_RAND,5>\n<Dec IF_RAND>\n<Time CAMP_01_STATUS>", 4},
        {"<Mov IF_RAND,POS_RIGHT>", 700},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(run("values", std::string(c.source) + "\n"));
        EXPECT_EQ(value(u"IF_RAND"), c.expected) << c.source;
    }
    ASSERT_TRUE(run("camp", "<Mov CAMP_03_STATUS,1>\n"));
    // Ties the name to its slot: CAMP_03_STATUS is 43, in line with slots 41 and 42 that other
    // tests reset for CAMP_01 and CAMP_02.
    EXPECT_EQ(manager->namedValues[43], 1);
}

TEST_F(TatFlowCommandsTest, AWriteToAnUnknownNameChangesNothing)
{
    const auto before = manager->namedValues;
    // Names are case-sensitive, so if_rand counts as unknown too.
    ASSERT_TRUE(run("unknown", "<Mov NO_SUCH,5>\n<Add NO_SUCH,1>\n<Inc if_rand>\n<Rnd NO_SUCH,1,5>\n"));
    EXPECT_EQ(manager->namedValues, before);
}

TEST_F(TatFlowCommandsTest, AddTakesACheckpoint)
{
    int before = manager->copies;
    ASSERT_TRUE(run("mov", "<Mov IF_RAND,1>\n"));
    // The copies made by a one-statement Mov script are the baseline; Add must make exactly one
    // more.
    const int movCopies = manager->copies - before;
    before = manager->copies;
    ASSERT_TRUE(run("add", "<Add IF_RAND,1>\n"));
    EXPECT_EQ(manager->copies - before, movCopies + 1);
    // The copy holds the block as the last checkpoint found it.
    EXPECT_EQ(manager->copiedFrames(), uint64_t(manager->copies));
}

TEST_F(TatFlowCommandsTest, RndKeepsTheRemainderAboveTheLowBound)
{
    bool seen[5] = {};
    for (uint32_t seed = 1; seed < 200; ++seed) {
        // The draw is peeked at and the generator seeded again, so the command gets the same
        // number. Seeds are tried until each remainder from 0 to 4 has come up once.
        RRandomUtil::global().seed(seed);
        const uint32_t r = RRandomUtil::global().next() % 5;
        if (seen[r])
            continue;
        seen[r] = true;
        RRandomUtil::global().seed(seed);
        ASSERT_TRUE(run("rnd", "<Rnd IF_RAND,3,5>\n"));
        // With bounds 3 and 5 the remainder modulo 5 is raised to at least 3: 0 to 3 give 3, 4
        // gives 4, and 5 itself cannot come up.
        EXPECT_EQ(value(u"IF_RAND"), std::max<int32_t>(int32_t(r), 3)) << r;
    }
    EXPECT_TRUE(std::all_of(std::begin(seen), std::end(seen), [](bool b) { return b; }));
    // With the low bound above the high one, the result is the high bound.
    ASSERT_TRUE(run("rndhigh", "<Rnd IF_RAND,7,2>\n"));
    EXPECT_EQ(value(u"IF_RAND"), 2);
}

// Script faults the machine would trap on or could not carry out leave the
// value as it was.
TEST_F(TatFlowCommandsTest, FaultsLeaveTheValue)
{
    const struct {
        const char* source;
        int32_t expected;
    } cases[] = {
        {"<Mov IF_RAND,9>\n<Div IF_RAND,0>", 9},
        {"<Mov IF_RAND,9>\n<Mod IF_RAND,0>", 9},
        {"<Mov IF_RAND,-2147483647>\n<Dec IF_RAND>\n<Div IF_RAND,-1>", INT_MIN},
        {"<Mov IF_RAND,-2147483647>\n<Dec IF_RAND>\n<Mod IF_RAND,-1>", INT_MIN},
        {"<Mov IF_RAND,9>\n<Rnd IF_RAND,0,0>", 9},
        {"<Mov IF_RAND,9>\n<Rnd IF_RAND,-5,-3>", 9},
        {"<Mov IF_RAND,9>\n<Return>\n<Inc IF_RAND>", 10},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(run("fault", std::string(c.source) + "\n"));
        EXPECT_EQ(value(u"IF_RAND"), c.expected) << c.source;
        EXPECT_EQ(vm().runState, TatVM::kIdle) << c.source;
    }
}

TEST_F(TatFlowCommandsTest, JumpLoadsAnotherFileAndGoesOnAtTheLabel)
{
    scenario("other", "<Mov CAMP_02_STATUS,9>\n[L]\n<Mov CAMP_03_STATUS,1>\n");
    ASSERT_TRUE(run("main", "<Jump other.txt,L>\n<Mov CAMP_01_STATUS,9>\n"));
    // Jump keeps no way back, so the statement after it in main is not run.
    EXPECT_EQ(value(u"CAMP_01_STATUS"), 0);
    EXPECT_EQ(value(u"CAMP_02_STATUS"), 0);
    EXPECT_EQ(value(u"CAMP_03_STATUS"), 1);
}

TEST_F(TatFlowCommandsTest, JumpRAndReturnGoOnAfterTheCall)
{
    // CAMP_09 is written both before the label and after the Return, so a 0 shows that the
    // subroutine was entered and left at the right places.
    scenario("sub", "<Mov CAMP_09_STATUS,9>\n[S]\n<Inc CAMP_02_STATUS>\n<Return>\n<Mov CAMP_09_STATUS,9>\n");
    ASSERT_TRUE(run("main", "<JumpR sub.txt,S>\n<Inc CAMP_01_STATUS>\n"));
    EXPECT_EQ(value(u"CAMP_01_STATUS"), 1);
    EXPECT_EQ(value(u"CAMP_02_STATUS"), 1);
    EXPECT_EQ(value(u"CAMP_09_STATUS"), 0);
    EXPECT_TRUE(vm().returnRecords.empty());
}

TEST_F(TatFlowCommandsTest, JumpRNestsTwoLevelsAcrossThreeFiles)
{
    scenario("b", "[B]\n<JumpR c.txt,C>\n<Inc CAMP_02_STATUS>\n<Return>\n");
    scenario("c", "[C]\n<Inc CAMP_03_STATUS>\n<Return>\n<Mov CAMP_09_STATUS,9>\n");
    // The order is main, b, c, back to b, back to main, then L in the same file through the
    // one-argument form. Jump E is needed to step over L; without it the script would run into
    // that block again and raise CAMP_05 to 2.
    ASSERT_TRUE(run("main", "<JumpR b.txt,B>\n<Inc CAMP_01_STATUS>\n<JumpR L>\n<Inc CAMP_04_STATUS>\n<Jump E>\n"
                            "[L]\n<Inc CAMP_05_STATUS>\n<Return>\n[E]\n"));
    for (const char16_t* name : {u"CAMP_01_STATUS", u"CAMP_02_STATUS", u"CAMP_03_STATUS", u"CAMP_04_STATUS",
                                 u"CAMP_05_STATUS"})
        EXPECT_EQ(value(name), 1);
    EXPECT_EQ(value(u"CAMP_09_STATUS"), 0);
    // Each Return has used up the record its JumpR made.
    EXPECT_TRUE(vm().returnRecords.empty());
}
