/*
 * Compiles scenario sources inside the virtual machine and runs them, to show that the compiler's
 * output is what the machine expects. The fixture registers recording commands under real command
 * names; each appends its name and argument texts to s_calls, which the tests compare after run()
 * has loaded, started and finished the script. The last test skips execution and parses a written
 * image back into module tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sys/SysUtf.h"
#include "script/TatEncodeContext.h"
#include "script/TatModule.h"
#include "script/TatValueStack.h"
#include "tests/script/TatVMTestSupport.h"

namespace {

// The calls the recording commands saw: the name, then each argument's text.
std::vector<std::string> s_calls;

// Must be called from inside a command, while the machine's stack frame holds that call's
// arguments. They lie from stack.base up to base + top, so top is the index of the last argument
// and a call without arguments adds nothing after the name.
int32_t record(const char* name, TatVM& vm)
{
    std::string call = name;
    const TatValueStack& stack = *vm.stack();
    for (int32_t i = 0; i <= stack.top; ++i)
        call += "|" + qx::sys::utf16ToUtf8(vm.valueToText(stack.words[size_t(stack.base + i)]));
    s_calls.push_back(call);
    return 0;
}

// A machine that compiles the scenario sources it loads.
class TatCompileRunTest : public script_test::TatVMTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, since the lines below change the machine it provides.
        TatVMTest::SetUp();
        vm.moduleMode = TatVM::kCompileSource;
        // The list is shared by the whole test program, so calls left by an earlier test must be
        // dropped.
        s_calls.clear();
        ASSERT_TRUE(vm.registerCFunction(u"GuideMess", [](TatVM& m) { return record("GuideMess", m); }));
        ASSERT_TRUE(vm.registerCFunction(u"NameMess", [](TatVM& m) { return record("NameMess", m); }));
        ASSERT_TRUE(vm.registerCFunction(u"KW", [](TatVM& m) { return record("KW", m); }));
        ASSERT_TRUE(vm.registerCFunction(u"ImagePos", [](TatVM& m) { return record("ImagePos", m); }));
    }

    // Loads and runs a scenario; returns what the compiler wrote to stderr.
    std::string run(const std::string& source)
    {
        put("/common/script_tat/opx3/story.txt", source);
        const std::u16string path = u"/common/script_tat/opx3/story.txt";
        // The capture covers loading alone, because that is when the source is compiled; whatever
        // is written to stderr during the run is not part of the result.
        testing::internal::CaptureStderr();
        const int32_t index = vm.loadModule(path);
        std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_GE(index, 0);
        EXPECT_TRUE(vm.startModule(path));
        runToEnd();
        EXPECT_EQ(vm.runState, TatVM::kIdle);
        return diagnostics;
    }
};

}

TEST_F(TatCompileRunTest, CommandsAreCalledInOrderWithTheirArgumentTexts)
{
    // The byte escapes spell the brackets around a speaker's name. The literals are split after
    // them because a hex escape would swallow a following A or B as another digit.
    EXPECT_EQ(run("\xE3\x80\x90" "Ann\xE3\x80\x91Hello<KW>\nNarration /* aside */ goes on<ImagePos 1, 100>\n"
                  "< ImagePos , 3 >\n[L]\xE3\x80\x90" "Bob\xE3\x80\x91\n<KW>"),
              "");
    // An omitted argument is recorded as empty text, as in "ImagePos||3". Bob is followed by a
    // label and a command but no text, so his message is empty too.
    EXPECT_EQ(s_calls, (std::vector<std::string>{"NameMess|Ann|Hello", "KW", "GuideMess|Narration goes on",
                                                 "ImagePos|1|100", "ImagePos||3", "NameMess|Bob|", "KW"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(TatCompileRunTest, AFileMarkCallsACommandThatDoesNotExist)
{
    // The mark compiles to a call of JumpFileR, which this fixture does not register. The missing
    // file is reported during loading, the failed call during the run, and the script still goes
    // on to KW.
    const std::string diagnostics = run("{story2}\n<KW>");
    EXPECT_EQ(diagnostics, "エラー：ファイル\"/common/script_tat/opx3/story2\" が開けません\n");
    EXPECT_EQ(s_calls, std::vector<std::string>{"KW"});
    EXPECT_EQ(messages, (std::vector<std::u16string>{u"未定義の識別子です。変数名でも関数名でもありません：JumpFileR\n",
                                                     u"CALL命令 - 不正な関数呼び出しです\n", u"呼び出し対象：null\n"}));
}

TEST_F(TatCompileRunTest, AFileMarkLoadsTheIncludedFileWhenItExists)
{
    put("/common/script_tat/opx3/story2", "<KW>");
    run("{story2}\n");
    // Loading the story also loads the file it names, under exactly the name in the mark with no
    // extension added.
    EXPECT_EQ(vm.moduleCount(), 2u);
    EXPECT_NE(vm.findModule(u"/common/script_tat/opx3/story2"), nullptr);
}

TEST_F(TatCompileRunTest, AFailedCompilationLoadsNoModule)
{
    put("/common/script_tat/opx3/bad.txt", "<ImagePos 1,");
    testing::internal::CaptureStderr();
    EXPECT_EQ(vm.loadModule(u"/common/script_tat/opx3/bad.txt"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "/common/script_tat/opx3/bad.txt(1) エラー：予期せぬEOFです\n");
    EXPECT_EQ(vm.moduleCount(), 0u);
}

TEST_F(TatCompileRunTest, TheMachineReadsTheWrittenImageBack)
{
    put("/dir/hello.txt", "[L]Hello.");
    std::vector<uint8_t> image;
    ASSERT_TRUE(TatEncodeContext::compileFile(u"/dir/hello.txt", image));
    TatModule module(u"/dir/hello.txt");
    ASSERT_TRUE(vm.parseBytecode(*blockOf(image), module));
    EXPECT_EQ(module.header.name(), u"hello.txt");
    // The 24 bytes are 9 for the enter instruction, 5 for each of two string pushes, 1 for the
    // function lookup, 3 for the call and 1 for the return.
    EXPECT_EQ(module.header.codeSize, 24u);
    ASSERT_NE(module.tables, nullptr);
    EXPECT_EQ(module.tables->strings, (std::vector<std::u16string>{u"", u"L", u"Hello.", u"GuideMess"}));
    ASSERT_EQ(module.tables->functions.size(), 1u);
    EXPECT_EQ(module.tables->functions[0].codeOffset, 0u);
    EXPECT_EQ(module.tables->functions[0].length, 24u);
    ASSERT_EQ(module.tables->labels.size(), 1u);
    // The label stands ahead of the text, so it points just behind the 9-byte enter instruction.
    EXPECT_EQ(module.tables->labels[0].codeOffset, 9u);
    EXPECT_TRUE(messages.empty());

    // The overload that fills a module directly must agree with writing an image and parsing it.
    TatModule compiled;
    ASSERT_TRUE(TatEncodeContext::compileFile(compiled, u"/dir/hello.txt"));
    EXPECT_EQ(compiled.tables->strings, module.tables->strings);
    EXPECT_EQ(compiled.header.code, module.header.code);
}
