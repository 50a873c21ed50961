/*
 * Times the script machine on a counting loop and a recursive Fibonacci, against Lua running the
 * same algorithms, and times a checkpoint against plain memory copies. An engine script leaves its
 * answer in global 0, where Machine::run() reads it, and check() compares it with a known number
 * just as it does for Lua's return value. The part of each registered name after the slash is what
 * the included main uses to pair the runs into ratios.
 */
#include "bench/support/BenchRatioMain.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <lua5.4/lua.hpp>

#include "script/TatVM.h"
#include "script/TatVMHost.h"
#include "tools/tatasm/TatAssembler.h"

namespace {

// Also written out as a literal in kLoopSource, as kFibArgument is in kFibSource. A change here
// alone alters the Lua side and the expected value but not the engine's script.
constexpr int kLoopSteps = 1000000;
constexpr int kFibArgument = 25;
// The 25th Fibonacci number, counting from fib(0) = 0 and fib(1) = 1, which is what the n < 2 case
// of both sources returns.
constexpr int kFibResult = 75025;
constexpr size_t kScriptDataBytes = 5080;

// The test sits at the bottom: 999999 jumps back for one more round and 1000000 falls through to
// be stored in r. The body thus runs once even for a limit of 0, unlike the Lua loop, but for this
// limit both make the same number of rounds.
const char* const kLoopSource = R"(
.global r
    enter 0 1
    int0
    store 0
top:
    load 0
    int1
    add
    store 0
    load 0
    pushi 1000000
    lt
    jt top
    load 0
    setg r
    ret
)";

// An argument is pushed before its function, and the result replaces them on the stack, so the
// first call's result waits there for the add. For n = 2 that is fib(1) + fib(0) = 1.
const char* const kFibSource = R"(
.global r
    pushi 25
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
)";

const char* const kLuaSource = R"(
function loop(n)
  local i = 0
  while i < n do
    i = i + 1
  end
  return i
end
function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
)";

// A machine holding one assembled module.
class Machine {
public:
    // prepare() comes first because loading already uses the machine's messages. A refused image
    // or link throws, so a Machine that exists has its module linked.
    explicit Machine(const char* source)
    {
        m_vm.prepare();
        const std::vector<uint8_t> image = TatAssembler().assemble(source);
        auto module = std::make_unique<TatModule>(kPath);
        if (!module->loadImage(image.data(), image.size(), m_vm.messages()) || m_vm.linkModule(std::move(module)) != 0)
            throw std::runtime_error("module image refused");
    }

    // Starts the module afresh each time, so the loop in a case can repeat it. Global 0 is r, the
    // one global each source declares.
    int32_t run()
    {
        m_vm.startModule(kPath);
        m_vm.execute();
        return tatvalue::payload(m_vm.globals()[0]);
    }

    TatVM& vm() { return m_vm; }

private:
    static constexpr const char16_t* kPath = u"/script_tat/bench.txt";
    TatVM m_vm;
};

class Lua {
public:
    Lua() : m_state(luaL_newstate())
    {
        luaL_openlibs(m_state);
        if (luaL_dostring(m_state, kLuaSource) != LUA_OK)
            throw std::runtime_error("lua source refused");
    }
    ~Lua() { lua_close(m_state); }

    // Leaves the stack as it found it: the call takes the function and its argument and leaves one
    // result, which is popped after reading.
    lua_Integer call(const char* function, lua_Integer argument)
    {
        lua_getglobal(m_state, function);
        lua_pushinteger(m_state, argument);
        lua_call(m_state, 1, 1);
        const lua_Integer result = lua_tointeger(m_state, -1);
        lua_pop(m_state, 1);
        return result;
    }

private:
    lua_State* m_state;
};

void check(bool ok, benchmark::State& state)
{
    if (!ok)
        state.SkipWithError("wrong result");
}

void BM_LoopEngine(benchmark::State& state)
{
    Machine machine(kLoopSource);
    for (auto _ : state)
        check(machine.run() == kLoopSteps, state);
}

void BM_LoopReference(benchmark::State& state)
{
    Lua lua;
    for (auto _ : state)
        check(lua.call("loop", kLoopSteps) == kLoopSteps, state);
}

void BM_FibEngine(benchmark::State& state)
{
    Machine machine(kFibSource);
    for (auto _ : state)
        check(machine.run() == kFibResult, state);
}

void BM_FibReference(benchmark::State& state)
{
    Lua lua;
    for (auto _ : state)
        check(lua.call("fib", kFibArgument) == kFibResult, state);
}

// The script manager's part of a checkpoint: its copy of the data block.
class CopyingHost : public TatVMHost {
public:
    // The clobber makes the compiler treat the copy as observed, so it cannot drop the memcpy.
    void copyScriptData() override
    {
        std::memcpy(copy.data(), block.data(), block.size());
        benchmark::ClobberMemory();
    }
    void setKeyIconWanted(int32_t) override {}
    std::vector<uint8_t> block = std::vector<uint8_t>(kScriptDataBytes, 1);
    std::vector<uint8_t> copy = std::vector<uint8_t>(kScriptDataBytes);
};

// The module is started but never executed, so the loop times checkpoint() with no script
// instructions between.
void BM_CheckpointEngine(benchmark::State& state)
{
    Machine machine(kFibSource);
    CopyingHost host;
    machine.vm().setHost(&host);
    machine.vm().startModule(u"/script_tat/bench.txt");
    for (auto _ : state)
        machine.vm().checkpoint();
}

// Copies the value stack's full capacity and then the same script data block as the engine case's
// host.
void BM_CheckpointFloor(benchmark::State& state)
{
    std::vector<uint8_t> stack(TatValueStack::kCapacityBytes, 1);
    std::vector<uint8_t> stackCopy(stack.size());
    CopyingHost host;
    for (auto _ : state) {
        std::memcpy(stackCopy.data(), stack.data(), stack.size());
        host.copyScriptData();
    }
}

} // namespace

// The loop and Fibonacci cases report in milliseconds; the checkpoint cases keep the library's
// default of nanoseconds.
BENCHMARK(BM_LoopEngine)->Name("loop/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopReference)->Name("loop/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FibEngine)->Name("fib/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FibReference)->Name("fib/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckpointEngine)->Name("checkpoint/engine");
BENCHMARK(BM_CheckpointFloor)->Name("checkpoint/floor");
