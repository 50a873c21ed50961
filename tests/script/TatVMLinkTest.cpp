/*
 * Checks how TatVM loads and links modules: names shared between modules, paths, includes, the
 * module limit, and the refusal to release or reset the machine under a C function. Most tests put
 * assembled bytecode into the script folder, load it, and look at the name tables, the module list
 * and the collected messages. The last test runs scripts whose registered commands call back into
 * the machine and leave their results in file-level variables.
 */
#include <filesystem>

#include "engine/fs/RResourceUtil.h"

#include "tests/script/TatVMTestSupport.h"

using namespace tatvalue;
using script_test::TatVMTest;

namespace {

// One global and one function. Loading this text under two paths defines both names twice.
const char* const kF = ".global g\n ret\n.function f\n ret\n";

// -1 means the probe has not run, which differs from both results it can store, 0 and 1.
int32_t s_probeInC = -1;
int32_t s_probeRelease = -1;
int32_t s_probeReset = -1;

int32_t probe(TatVM& vm)
{
    // Asked first, because a release that succeeds clears the machine.
    s_probeInC = vm.isInCFunction();
    s_probeRelease = vm.Release();
    s_probeReset = vm.resetVMStack();
    return 0;
}

// Calls the script function "inner" from inside a command.
int32_t outer(TatVM& vm)
{
    // The name table holds the function's reference. call() then runs it while this C function is
    // still active, which is the state the probe looks for.
    vm.push(static_cast<TatValue>(vm.functionNames().find(u"inner")->value));
    vm.call();
    return 0;
}

} // namespace

class TatVMLinkTest : public TatVMTest {};

TEST_F(TatVMLinkTest, SecondDefinitionWinsAndGlobalsShareASlot)
{
    ASSERT_EQ(load("one", kF), 0);
    EXPECT_TRUE(messages.empty());
    // The double definition is only reported: the load still succeeds and returns module index 1.
    ASSERT_EQ(load("two", std::string(" ret\n ret\n") + kF), 1);
    ASSERT_EQ(messages, std::vector<std::u16string>{u"関数 f() が二重に定義されました\n"});
    // The name now leads to the second module, while g keeps its single slot.
    EXPECT_EQ(TatValue(vm.functionNames().find(u"f")->value), makeRef(kTagFunction, 1, 1));
    EXPECT_EQ(vm.globalNames().count(), 1u);
    ASSERT_EQ(vm.globals().size(), 1u);
    EXPECT_EQ(vm.globals()[0], kNull);
    // Modules go; names and global slots stay, so a reload reports again.
    vm.clearExecution();
    EXPECT_EQ(vm.moduleCount(), 0u);
    ASSERT_EQ(vm.loadModule(pathOf("one")), 0);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(vm.globals().size(), 1u);
}

TEST_F(TatVMLinkTest, APathLoadsOnce)
{
    ASSERT_EQ(load("a", kF), 0);
    // With the bytecode gone, the next load can only succeed by finding the module already in the
    // list. It is compared by its normalised path, so "./x/../" and "//" make no difference.
    std::filesystem::remove(root() / "script_tat/_bytecode/a.tatc");
    EXPECT_EQ(vm.loadModule(u"/script_tat/./x/../a.txt"), 0);
    EXPECT_EQ(vm.moduleCount(), 1u);
    EXPECT_EQ(vm.findModule(u"/script_tat//a.txt"), vm.module(0));
    EXPECT_EQ(vm.loadModule(pathOf("missing")), -1);
    EXPECT_EQ(vm.findModule(pathOf("missing")), nullptr);
}

TEST_F(TatVMLinkTest, ModuleListHolds255)
{
    const std::vector<uint8_t> image = script_test::assemble(" ret\n");
    for (int i = 0; i < 256; ++i)
        putImage("m" + std::to_string(i), image);
    // Indexes are given out in order, 0 to 254; the 256th image is then refused.
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(vm.loadModule(pathOf("m" + std::to_string(i))), i);
    EXPECT_EQ(vm.loadModule(pathOf("m255")), -1);
    EXPECT_EQ(vm.moduleCount(), 255u);
}

TEST_F(TatVMLinkTest, IncludesLoadFromTheScriptFolderAndMissingOnesAreSkipped)
{
    // Includes are file names of the script folder.
    const std::u16string includePath = RResourceUtil::scriptPath(u"inc.txt");
    EXPECT_EQ(includePath, u"/common/script_tat/opx3/inc.txt");
    put("/script_tat/common/script_tat/opx3/inc.tatc", script_test::bytesText(script_test::assemble(kF)));
    // The missing gone.txt does not fail the load. The main module takes index 0 before its
    // include, which gets 1.
    ASSERT_EQ(load("main", ".include \"inc.txt\"\n.include \"gone.txt\"\n ret\n"), 0);
    EXPECT_EQ(vm.moduleCount(), 2u);
    ASSERT_NE(vm.findModule(includePath), nullptr);
    EXPECT_EQ(vm.findModule(includePath)->index, 1);
}

TEST_F(TatVMLinkTest, ReadModuleModes)
{
    putImage("a", script_test::assemble(kF));
    std::unique_ptr<TatModule> module;
    // readModule() only reads: the module is handed to the caller and keeps index -1, as it is not
    // entered in the machine's list.
    EXPECT_TRUE(vm.readModule(module, pathOf("a"), TatVM::kReadImage));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->path, pathOf("a"));
    EXPECT_EQ(module->index, -1);
    std::unique_ptr<TatModule> other;
    // Mode 2 is refused and leaves the caller's pointer empty.
    EXPECT_FALSE(vm.readModule(other, pathOf("a"), 2));
    EXPECT_EQ(other, nullptr);
}

TEST_F(TatVMLinkTest, ReleaseAndResetRefuseUnderACFunction)
{
    ASSERT_TRUE(vm.registerCFunction(u"Probe", probe));
    ASSERT_TRUE(vm.registerCFunction(u"Outer", outer));
    start("main", R"(
    enter 0 0
    pushs "Probe"
    byname
    call 0 0
    pushs "Outer"
    byname
    call 0 0
    pushi 1
    setg done
    ret
.function inner
    enter 0 0
    pushs "Probe"
    byname
    call 0 0
    ret
)");
    // Straight from the script a command is not "under" a C function; the
    // first probe's release and reset then clear the machine.
    vm.execute();
    // Still 0 also shows that the script never reached Outer, whose probe would have stored 1.
    EXPECT_EQ(s_probeInC, 0);
    EXPECT_EQ(s_probeRelease, 1);
    EXPECT_EQ(vm.runState, TatVM::kIdle);

    // Messages are emptied so that the checks below see only the second run. After the release the
    // machine is prepared anew, with its module mode and both commands set again.
    messages.clear();
    vm.prepare();
    vm.moduleMode = TatVM::kReadImage;
    ASSERT_TRUE(vm.registerCFunction(u"Probe", probe));
    ASSERT_TRUE(vm.registerCFunction(u"Outer", outer));
    start("second", R"(
    enter 0 0
    pushs "Outer"
    byname
    call 0 0
    pushi 1
    setg done
    ret
.function inner
    enter 0 0
    pushs "Probe"
    byname
    call 0 0
    ret
)");
    runToEnd();
    // The probe now runs below Outer, so release and reset both return 0 and leave the script
    // intact: it goes on and sets done to 1.
    EXPECT_EQ(s_probeInC, 1);
    EXPECT_EQ(s_probeRelease, 0);
    EXPECT_EQ(s_probeReset, 0);
    EXPECT_TRUE(saw(u"TatVM::Release() - エラー：実行スタックがＣ関数を経由しています\n"));
    EXPECT_TRUE(saw(u"TatVM::resetVMStack() - エラー：実行スタックがＣ関数を経由しています\n"));
    EXPECT_EQ(global(u"done"), makeInt(1));
    EXPECT_FALSE(vm.isInCFunction());
}
