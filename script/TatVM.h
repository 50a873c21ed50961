#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/TatMessageOutput.h"
#include "script/TatModule.h"
#include "script/TatNameTable.h"
#include "script/TatValue.h"
#include "script/TatValueStack.h"

class RMemBlock;
class TatVM;
class TatVMHost;

// A command of the game: called with the machine, its arguments the slots
// of its own frame; the return value is ignored.
using TatCFunction = int32_t (*)(TatVM&);

// The stack machine that runs compiled script modules: loading and linking
// modules, frames and calls, jump requests, waits, checkpoints, and the
// instruction loop. Main thread only.
class TatVM {
public:
    enum RunState : int32_t { kIdle = 0, kRunning = 1, kSuspended = 2 };
    enum ModuleMode : int32_t { kCompileSource = 0, kReadImage = 1 };
    static constexpr size_t kMaxModules = 255;
    static constexpr size_t kCFunctionTableBytes = 4194300;
    static constexpr size_t kInitialGlobals = 256;
    static constexpr double kMillisecondsPerFrame = 16.66666603088379;

    struct JumpRequest {
        // 0 none, 1 resolve in this module, 2 restart in another module.
        int32_t state = 0;
        std::u16string path;
        std::u16string label;
        uint32_t codeOffset = 0;
        uint8_t unload = 0;
        int32_t unloadModule = 0;
    };
    struct Choice {
        int32_t number;
        std::u16string file;
        std::u16string label;
    };
    struct ReturnRecord {
        // The module path without its leading "/common/script_tat/opx3/".
        std::u16string path;
        uint32_t codeOffset;
        int32_t flag;
    };
    struct SavedContext {
        std::unique_ptr<TatValueStack> stack;
        int32_t codeOffset = -1;
        std::vector<ReturnRecord> returns;
    };

    TatVM();
    ~TatVM();
    TatVM(const TatVM&) = delete;
    TatVM& operator=(const TatVM&) = delete;

    // Teardown and reset; refused while a C function is on the stack.
    bool Release();
    // The state the script manager gives the machine after its reset: the
    // main stack, both saved-context stacks, room in the C-function table.
    void prepare();
    // Appends a command to the C-function table and names it; false once
    // the table is full.
    bool registerCFunction(std::u16string_view name, TatCFunction function);
    void clearExecution();
    bool resetVMStack();
    bool isInCFunction() const;

    TatModule* findModule(std::u16string_view path) const;
    bool readModule(std::unique_ptr<TatModule>& out, std::u16string_view path, int32_t mode);
    int32_t loadModule(std::u16string_view path);
    int32_t linkModule(std::unique_ptr<TatModule> module);
    bool parseBytecode(const RMemBlock& block, TatModule& module);

    // Pushes a value onto the main stack; false when it is full.
    bool push(TatValue value);
    void call();
    bool startModule(std::u16string_view path);
    void execute();
    bool enterFrame(TatValue caller, int32_t position, uint32_t argumentCount, uint32_t resultCount);
    bool leaveFrame();

    void requestJump(std::u16string_view file, std::u16string_view label);
    void requestReturnJump(std::u16string_view path, uint32_t codeOffset, uint8_t unload, int32_t moduleIndex);
    void clearJumpRequest();
    void setChoice(int32_t number, const char16_t* file, std::u16string_view label);
    void startWait(uint64_t milliseconds, bool button);
    void checkpoint();
    bool selectReadRecord(std::u16string_view name);

    std::u16string valueToText(TatValue value) const;
    int32_t compareValues(TatValue a, TatValue b) const;
    // The text of a string value whose module and index exist, else null.
    const std::u16string* stringText(TatValue value) const;
    // Null for a string, function or array value whose module or index is
    // gone; the value otherwise.
    TatValue live(TatValue value) const;

    TatMessageOutput& messages() { return m_messages; }
    void setHost(TatVMHost* host) { m_host = host; }
    TatValueStack* stack() const { return m_stack.get(); }
    size_t moduleCount() const { return m_modules.size(); }
    TatModule* module(size_t index) const { return index < m_modules.size() ? m_modules[index].get() : nullptr; }
    const TatNameTable& functionNames() const { return m_functionNames; }
    const TatNameTable& globalNames() const { return m_globalNames; }
    std::vector<TatValue>& globals() { return m_globals; }
    uint32_t currentModule() const { return m_curModule; }
    uint32_t currentFunction() const { return m_curFunction; }
    // The program counter as a code offset; 0 without current code.
    uint32_t codeOffset() const;

    // State that the commands and the script manager read and set.
    int32_t moduleMode = kCompileSource;
    int32_t runState = kIdle;
    uint8_t alreadyRead = 0;
    uint8_t checkpointPending = 1;
    int32_t readRecord = 0;
    JumpRequest jump;
    std::vector<Choice> choices;
    std::vector<ReturnRecord> returnRecords;
    int32_t pendingChoice = 0;
    uint64_t waitCounter = 0;
    uint8_t waitButton = 0;
    std::array<SavedContext, 2> savedContexts;

private:
    enum class Callee { kNone, kC, kScript };

    Callee classify(TatValue callee) const
    {
        using namespace tatvalue;
        if (tag(callee) != kTagFunction)
            return Callee::kNone;
        const uint32_t module = moduleOf(callee);
        const uint32_t index = indexOf(callee);
        if (module == kCModule)
            return index < m_cFunctions.size() ? Callee::kC : Callee::kNone;
        if (module < m_modules.size() && index < m_modules[module]->tables->functions.size())
            return Callee::kScript;
        return Callee::kNone;
    }
    TatValue currentFunctionValue() const
    {
        return tatvalue::makeRef(tatvalue::kTagFunction, m_curModule, m_curFunction);
    }
    void makeCurrent(uint32_t module, uint32_t function)
    {
        TatModule& m = *m_modules[module];
        m_curModule = module;
        m_curFunction = function;
        m_curTables = m.tables.get();
        m_curCode = m.code.get();
    }
    void clearCurrent();
    // Reports a bounds violation and ends the run: state 0, stack reset.
    template <typename... Args>
    void abortRun(std::u16string_view fmt, const Args&... args)
    {
        m_messages.report(fmt, args...);
        endRun();
    }
    void endRun();
    // Opcode 43: the function registered under a string's text, else null
    // with a message.
    TatValue functionByName(TatValue name) const;
    void resetSavedContexts();
    // Steps 3 and 4 of the loop; false when execute must return.
    bool carryOutJump();
    // Runs instructions until one may have changed the state that the loop
    // tests; one instruction while a jump is pending. False when execute
    // must return.
    bool run();

    mutable TatMessageOutput m_messages;
    TatVMHost* m_host = nullptr;
    TatNameTable m_functionNames;
    std::vector<TatCFunction> m_cFunctions;
    std::vector<std::unique_ptr<TatModule>> m_modules;
    TatNameTable m_globalNames;
    std::vector<TatValue> m_globals;
    std::unique_ptr<TatValueStack> m_stack;

    uint32_t m_curModule = tatvalue::kCModule;
    uint32_t m_curFunction = tatvalue::kNoFunction;
    TatModuleTables* m_curTables = nullptr;
    TatDataBuffer* m_curCode = nullptr;
    // Whether the string operand of the latest opcode 14 of this execute
    // call reads "KW" (a call of that command takes a checkpoint).
    bool m_lastStringIsKW = false;
    // Counts stack resets, so that the loop sees one made by a command.
    uint32_t m_resets = 0;
};
