#include "engine/input/RInputManager.h"
#include "tests/script/TatVMTestSupport.h"
#include "tests/support/ScriptedInput.h"

using namespace tatvalue;
using script_test::TatVMTest;

namespace {

int32_t s_calls = 0;

int32_t count(TatVM&)
{
    ++s_calls;
    return 0;
}

int32_t jumpNowhere(TatVM& vm)
{
    vm.requestJump(u"", u"nowhere");
    return 0;
}

int32_t jumpThere(TatVM& vm)
{
    vm.requestJump(u"", u"there");
    return 0;
}

} // namespace

class TatInterpreterTest : public TatVMTest {
protected:
    // Runs a main function and returns the global "r" it sets.
    TatValue result(std::string_view source)
    {
        start("main", source);
        runToEnd();
        return global(u"r");
    }
};

TEST_F(TatInterpreterTest, ArithmeticAndLogicThroughOpcodes)
{
    struct Case {
        const char* code;
        TatValue r;
    };
    const Case cases[] = {
        {"pushi 7\n pushi 2\n div", makeInt(3)},
        {"pushi -7\n pushi 2\n div", makeInt(-3)},
        {"pushi -7\n pushi 2\n mod", makeInt(-1)},
        {"pushx 6144\n pushx 8192\n mul", makeFixed(12288)},
        {"int1\n pushx 2048\n add", makeFixed(6144)},
        {"true\n int1\n add", makeInt(1)},
        {"pushi 5\n int0\n div", kIntZero},
        {"pushx 5\n int0\n mod", kFixedZero},
        {"pushi -524288\n pushx -1\n mod", kFixedZero},
        {"pushi 1\n pushi 33\n shl", makeInt(2)},
        {"pushi -8\n pushi 1\n shr", makeInt(-4)},
        {"pushi 1\n pushi 31\n shl", 0x80000007},
        {"pushi 5\n cpl", makeInt(-6)},
        {"pushi 12\n pushi 10\n xor", makeInt(6)},
        {"int0\n lnot", kFalse},
        {"null\n bool", kFalse},
        {"empty\n bool", kTrue},
        {"pushs \"abc\"\n int0\n eq", kFalse},
        {"pushs \"abc\"\n int0\n ne", kTrue},
        {"int0\n pushs \"abc\"\n eq", kTrue},
        {"int1\n pushx 6144\n eq", kTrue},
        {"pushx 6144\n int1\n gt", kTrue},
        {"pushf f\n pushf g\n eq", kFalse},
        {"pushf f\n pushf g\n ne", kTrue},
        {"pushf f\n pushf g\n ge", kFalse},
        {"pushf f\n pushf g\n le", kFalse},
        {"pushf f\n pushf g\n lt", kFalse},
        {"pushf f\n pushf g\n gt", kFalse},
        {"pusha list\n pushi 1\n index", makeInt(20)},
        {"pusha list\n pushi 3\n index", kNull},
        {"pusha list\n pushi -1\n index", kNull},
        {"pusha list\n pushi 2\n index\n pushs \"in\"\n eq", kTrue},
        {"pushs \"f\"\n byname\n pushf f\n eq", kTrue},
    };
    for (const Case& c : cases) {
        fresh();
        const std::string source = std::string(".array list i:10 i:20 s:\"in\"\n") + c.code
            + "\n setg r\n ret\n.function f\n ret\n.function g\n ret\n";
        EXPECT_EQ(result(source), c.r) << c.code;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(TatInterpreterTest, Control)
{
    struct Case {
        const char* name;
        const char* source;
        TatValue r;
        TatValue s;
    };
    const Case cases[] = {
        {"jt on integer 0", "int0\n jt yes\n pushi 1\n setg r\n ret\nyes:\n pushi 2\n setg r\n ret\n", makeInt(2), 0},
        {"jf on false", "false\n jf yes\n ret\nyes:\n pushi 2\n setg r\n ret\n", makeInt(2), 0},
        {"jtab past its count",
         "pushi 3\n jtab a b c\n pushi 9\n setg r\n ret\na:\nb:\nc:\n pushi 1\n setg r\n ret\n", makeInt(9), 0},
        {"jtab entry", "pushi 1\n jtab a b\n ret\na:\n ret\nb:\n pushi 5\n setg r\n ret\n", makeInt(5), 0},
        {"enter drops a third argument",
         "int1\n pushi 2\n pushi 3\n pushf two\n call 3 0\n pushi 42\n setg s\n ret\n"
         ".function two\n enter 2 0\n load 1\n setg r\n ret\n",
         makeInt(2), makeInt(42)},
        {"enter pads a missing argument",
         "pushi 7\n pushf two\n call 1 0\n ret\n.function two\n enter 2 0\n load 1\n setg r\n load 0\n setg s\n ret\n",
         kNull, makeInt(7)},
        {"two results for one",
         "pushf two\n call 0 1\n setg r\n ret\n.function two\n enter 0 0\n pushi 10\n pushi 20\n ret\n",
         makeInt(10), 0},
        {"no result for one",
         "pushi 42\n pushf none\n call 0 1\n setg r\n setg s\n ret\n.function none\n enter 0 0\n ret\n", kNull,
         makeInt(42)},
        {"locals",
         "pushi 4\n pushf sq\n call 1 1\n setg r\n ret\n.function sq\n enter 1 1\n load 0\n load 0\n mul\n store 1\n load 1\n ret\n",
         makeInt(16), 0},
        {"dropn", "pushi 1\n pushi 2\n pushi 3\n dropn 1\n setg r\n ret\n", makeInt(1), 0},
        {"self", "self\n setg r\n ret\n", makeRef(kTagFunction, 0, 0), 0},
    };
    for (const Case& c : cases) {
        fresh();
        EXPECT_EQ(result(std::string(".global r\n.global s\n") + c.source), c.r) << c.name;
        EXPECT_EQ(global(u"s"), c.s ? c.s : kNull) << c.name;
        EXPECT_EQ(vm.runState, TatVM::kIdle) << c.name;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(TatInterpreterTest, BadCallLeavesOneNullAndReportsBothLines)
{
    EXPECT_EQ(result("pushi 42\n int1\n pushi 2\n pushi 5\n call 2 1\n setg r\n setg s\n ret\n"), kNull);
    EXPECT_EQ(global(u"s"), makeInt(42));
    EXPECT_EQ(messages, (std::vector<std::u16string>{u"CALL命令 - 不正な関数呼び出しです\n", u"呼び出し対象：5\n"}));
}

TEST_F(TatInterpreterTest, UndefinedNamesAndOpcodes)
{
    EXPECT_EQ(result("pushs \"nothing\"\n byname\n setg r\n op 18\n pushi 1\n setg r\n ret\n"), kNull);
    EXPECT_EQ(messages, (std::vector<std::u16string>{
                            u"未定義の識別子です。変数名でも関数名でもありません：nothing\n",
                            u"未定義の命令コード<0x12>を通過しました\n"}));
    EXPECT_EQ(vm.runState, TatVM::kIdle);
    messages.clear();
    vm.clearExecution();
    EXPECT_EQ(result("pusha a\n pushs \"x\"\n index\n setg r\n op 52\n.array a i:1\n"), kNull);
    EXPECT_EQ(messages, (std::vector<std::u16string>{u"配列インデックス指定が整数ではありません\n",
                                                     u"未定義の命令コード<0x34>を通過しました\n"}));
}

TEST_F(TatInterpreterTest, CommandsAndCheckpoints)
{
    ASSERT_TRUE(vm.registerCFunction(u"Count", count));
    ASSERT_TRUE(vm.registerCFunction(u"KW", count));
    s_calls = 0;
    start("main", "pushi 9\n pushs \"Count\"\n byname\n call 1 0\n pushs \"KW\"\n byname\n call 0 0\n ret\n");
    EXPECT_EQ(host.copies, 1);
    runToEnd();
    EXPECT_EQ(s_calls, 2);
    // The first run's checkpoint, then the one before "KW".
    EXPECT_EQ(host.copies, 3);
    EXPECT_EQ(vm.savedContexts[1].codeOffset, 0);
    EXPECT_GT(vm.savedContexts[0].codeOffset, 0);
}

TEST_F(TatInterpreterTest, Waits)
{
    vm.startWait(1000, false);
    EXPECT_EQ(vm.waitCounter, 60u);
    EXPECT_EQ(host.keyIconWanted, 0);
    vm.startWait(5000, false);
    EXPECT_EQ(vm.waitCounter, 360u);
    EXPECT_EQ(host.keyIconWanted, 1);
    vm.waitCounter = 0;

    start("main", "pushi 1\n setg r\n ret\n");
    vm.startWait(1000, false);
    for (int i = 0; i < 60; ++i) {
        vm.execute();
        ASSERT_EQ(global(u"r"), kNull) << i;
    }
    EXPECT_EQ(host.keyIconWanted, 3);
    vm.execute();
    EXPECT_EQ(global(u"r"), makeInt(1));
}

TEST_F(TatInterpreterTest, ButtonEndsAWait)
{
    RInputManager manager;
    qx::test::ScriptedInput player1;
    qx::test::ScriptedInput player2;
    manager.registerPlayer(0, &player1);
    manager.registerPlayer(1, &player2);
    start("main", "pushi 1\n setg r\n ret\n");
    vm.startWait(1000, true);
    vm.execute();
    EXPECT_EQ(vm.waitCounter, 59u);
    player2.buttons = 1;
    manager.sampleStep(true);
    vm.execute();
    EXPECT_EQ(vm.waitCounter, 0u);
    EXPECT_EQ(global(u"r"), kNull);
    vm.execute();
    EXPECT_EQ(global(u"r"), makeInt(1));
}

TEST_F(TatInterpreterTest, Jumps)
{
    ASSERT_TRUE(vm.registerCFunction(u"JumpNowhere", jumpNowhere));
    ASSERT_TRUE(vm.registerCFunction(u"JumpThere", jumpThere));
    // A label that no module defines stays pending while the script goes on.
    EXPECT_EQ(result("pushs \"JumpNowhere\"\n byname\n call 0 0\n pushi 1\n setg r\n ret\n"), makeInt(1));
    EXPECT_EQ(vm.jump.state, 1);
    EXPECT_TRUE(messages.empty());

    // A label of another loaded module restarts the machine there.
    vm.clearExecution();
    vm.clearJumpRequest();
    ASSERT_EQ(load("other", " ret\n.label there\n pushi 2\n setg r\n ret\n"), 0);
    start("main", "pushs \"JumpThere\"\n byname\n call 0 0\n pushi 1\n setg r\n ret\n");
    vm.execute();
    EXPECT_EQ(vm.jump.state, 2);
    EXPECT_EQ(vm.jump.path, pathOf("other"));
    vm.execute();
    EXPECT_EQ(vm.currentModule(), 0u);
    EXPECT_EQ(vm.jump.state, 1);
    runToEnd();
    EXPECT_EQ(global(u"r"), makeInt(2));
    EXPECT_EQ(vm.jump.state, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TatInterpreterTest, AJumpIntoAModuleThatFailedToLoadEndsTheRun)
{
    start("main", "pushi 1\n setg r\n ret\n");
    vm.requestReturnJump(u"/script_tat/gone.txt", 0, 0, 0);
    vm.execute();
    EXPECT_EQ(vm.jump.state, 1);
    vm.execute();
    EXPECT_EQ(vm.runState, TatVM::kIdle);
    EXPECT_EQ(vm.jump.state, 0);
    EXPECT_EQ(global(u"r"), kNull);
    EXPECT_EQ(messages, std::vector<std::u16string>{u"実行するコードがありません\n"});
}

TEST_F(TatInterpreterTest, BoundsEndTheRun)
{
    struct Case {
        const char* name;
        const char* source;
        std::u16string message;
    };
    const Case cases[] = {
        {"recursion", "pushf rec\n call 0 0\n ret\n.function rec\n enter 0 1\n pushf rec\n call 0 0\n ret\n",
         u"実行スタックが溢れました\n"},
        {"slot 300", "enter 0 1\n load 300\n ret\n", u"スロット番号が範囲外です：300\n"},
        {"store past the frame", "enter 0 0\n int1\n store 5\n ret\n", u"スロット番号が範囲外です：5\n"},
        {"string index", "pushs 99\n ret\n", u"テーブル番号が範囲外です：99\n"},
        {"function index", "pushf 9\n ret\n", u"テーブル番号が範囲外です：9\n"},
        {"array index", "pusha 9\n ret\n", u"テーブル番号が範囲外です：9\n"},
        {"global index", "getg 9\n ret\n", u"テーブル番号が範囲外です：9\n"},
        {"pop of nothing", "add\n ret\n", u"実行スタックが溢れました\n"},
        {"drop more than there is", "int1\n dropn 3\n ret\n", u"実行スタックが溢れました\n"},
        {"enter past the stack", "enter 1 300\n ret\n", u"実行スタックが溢れました\n"},
        {"jump past the code", "jmp 1000\n ret\n", u"ジャンプ先がコードの範囲外です\n"},
        {"jump before the code", "jmp -10\n ret\n", u"ジャンプ先がコードの範囲外です\n"},
        {"jump table past the code", "int0\n jtab 500\n ret\n", u"ジャンプ先がコードの範囲外です\n"},
        {"operand past the end", "nop\n .byte 12 0 0\n", u"命令がコードの終わりを越えています\n"},
        {"running off the end", "nop\n", u"命令がコードの終わりを越えています\n"},
    };
    for (const Case& c : cases) {
        vm.clearExecution();
        messages.clear();
        start("main", c.source);
        runToEnd();
        EXPECT_EQ(vm.runState, TatVM::kIdle) << c.name;
        EXPECT_EQ(vm.stack()->top, -1) << c.name;
        EXPECT_EQ(vm.stack()->base, 0) << c.name;
        EXPECT_EQ(messages, std::vector<std::u16string>{c.message}) << c.name;
    }
}

TEST_F(TatInterpreterTest, AStaleGlobalReadsAsNull)
{
    EXPECT_EQ(result(".global g\n pushs \"t1\"\n pushs \"t2\"\n pushs \"t3\"\n pushs \"text\"\n setg g\n ret\n"), 0u);
    EXPECT_EQ(vm.valueToText(global(u"g")), u"text");
    vm.clearExecution();
    ASSERT_EQ(load("reader", ".global g\n getg g\n setg r\n getg g\n pushs \"x\"\n eq\n setg s\n ret\n"), 0);
    ASSERT_TRUE(vm.startModule(pathOf("reader")));
    runToEnd();
    EXPECT_EQ(global(u"r"), kNull);
    EXPECT_EQ(global(u"s"), kFalse);
    EXPECT_EQ(vm.valueToText(global(u"g")), u"null");
}

TEST_F(TatInterpreterTest, CountingLoopAndRecursion)
{
    const char* const loop = R"(
    enter 0 1
    int0
    store 0
top:
    load 0
    int1
    add
    store 0
    load 0
    pushi 1000
    lt
    jt top
    load 0
    setg r
    ret
)";
    EXPECT_EQ(result(loop), makeInt(1000));
    // One instruction at a time while a jump is pending: the same count.
    fresh();
    vm.requestJump(u"", u"nowhere");
    EXPECT_EQ(result(loop), makeInt(1000));
    EXPECT_GT(host.copies, 8000);
    vm.clearExecution();
    EXPECT_EQ(result(R"(
    pushi 15
    pushf fib
    call 1 1
    setg r
    ret
.function fib
    enter 1 0
    load 0
    pushi 2
    lt
    jf recurse
    load 0
    ret
recurse:
    load 0
    int1
    sub
    pushf fib
    call 1 1
    load 0
    pushi 2
    sub
    pushf fib
    call 1 1
    add
    ret
)"),
              makeInt(610));
}
