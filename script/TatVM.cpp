/*
 * Looks after the state around a script run: the value stack, modules, C functions, current
 * position, jump request, choices, waits and two saved contexts. prepare() creates the stacks and
 * has to come before push() can succeed; Release() takes them away again. Jumps are just recorded
 * in `jump` here, not carried out. Release() and resetVMStack() refuse to work while
 * isInCFunction() finds a C function on the stack.
 */
#include "script/TatVM.h"

#include "engine/fs/RResourceUtil.h"
#include "script/TatVMHost.h"

using namespace tatvalue;

TatVM::TatVM() = default;

TatVM::~TatVM()
{
    clearExecution();
}

bool TatVM::Release()
{
    // Dropping the stack now would take away the frames the running C function still stands on.
    if (isInCFunction()) {
        m_messages.report(u"TatVM::Release() - エラー：実行スタックがＣ関数を経由しています\n");
        return false;
    }
    clearExecution();
    m_stack.reset();
    alreadyRead = 0;
    checkpointPending = 0;
    m_functionNames.clear();
    m_cFunctions.clear();
    m_globalNames.clear();
    m_globals.clear();
    clearCurrent();
    clearJumpRequest();
    pendingChoice = 0;
    waitCounter = 0;
    waitButton = 0;
    for (SavedContext& context : savedContexts) {
        context.stack.reset();
        context.codeOffset = -1;
        context.returns.clear();
    }
    return true;
}

// Registered C functions and globals are kept; the reserve calls only make room. A saved context's
// codeOffset of -1 marks it as holding no position.
void TatVM::prepare()
{
    m_stack = std::make_unique<TatValueStack>();
    runState = kIdle;
    alreadyRead = 0;
    m_cFunctions.reserve(kInitialGlobals);
    m_globals.reserve(kInitialGlobals);
    checkpointPending = 1;
    clearCurrent();
    clearJumpRequest();
    pendingChoice = 0;
    waitCounter = 0;
    waitButton = 0;
    readRecord = 0;
    for (SavedContext& context : savedContexts) {
        context.stack = std::make_unique<TatValueStack>();
        context.codeOffset = -1;
        context.returns.clear();
    }
}

bool TatVM::registerCFunction(std::u16string_view name, TatCFunction function)
{
    if ((m_cFunctions.size() + 1) * sizeof(TatCFunction) > kCFunctionTableBytes)
        return false;
    // Taken before the push_back, so the size is the index the function is about to get.
    const TatValue value = makeRef(kTagFunction, kCModule, static_cast<uint32_t>(m_cFunctions.size()));
    m_cFunctions.push_back(function);
    TatNameTable::Entry* entry = m_functionNames.find(name);
    if (!entry)
        entry = m_functionNames.insert(name, 0);
    // Registering a name again points it to the new row. The old row stays in the table, so
    // references already made keep their function.
    entry->value = static_cast<int32_t>(value);
    return true;
}

void TatVM::clearExecution()
{
    clearCurrent();
    // Unloads the newest module first; clear() would promise no order.
    while (!m_modules.empty())
        m_modules.pop_back();
    if (m_stack)
        m_stack->reset();
    ++m_resets;
    runState = kIdle;
}

bool TatVM::resetVMStack()
{
    if (isInCFunction()) {
        m_messages.report(u"TatVM::resetVMStack() - エラー：実行スタックがＣ関数を経由しています\n");
        return false;
    }
    if (m_stack)
        m_stack->reset();
    ++m_resets;
    runState = kIdle;
    return true;
}

// Walks the frames from the innermost out. The word at base - 4 holds the caller's base and the
// one at base - 1 a reference naming a module. With base 40 and 20 in word 36, word 39 is tested
// and the walk goes on at 20; a saved base of 0 ends it before that frame's module is tested.
bool TatVM::isInCFunction() const
{
    if (!m_stack)
        return false;
    const std::array<TatValue, TatValueStack::kWords>& w = m_stack->words;
    for (int32_t base = m_stack->base; base >= 4;) {
        const int32_t savedBase = static_cast<int32_t>(w[base - 4]);
        if (savedBase == 0)
            return false;
        if (moduleOf(w[base - 1]) == kCModule)
            return true;
        // Each step has to go down the stack, or the walk might not end.
        if (savedBase >= base)
            return false;
        base = savedBase;
    }
    return false;
}

bool TatVM::push(TatValue value)
{
    if (!m_stack || m_stack->freeWords() < 1)
        return false;
    ++m_stack->top;
    m_stack->words[m_stack->topWord()] = value;
    return true;
}

void TatVM::clearCurrent()
{
    m_curModule = kCModule;
    m_curFunction = kNoFunction;
    m_curTables = nullptr;
    m_curCode = nullptr;
}

uint32_t TatVM::codeOffset() const
{
    return m_curCode ? static_cast<uint32_t>(m_curCode->cursor - m_curCode->codeStart()) : 0;
}

// Ends the run and drops open choices along with the jump request, but leaves modules, globals and
// waits alone.
void TatVM::endRun()
{
    runState = kIdle;
    if (m_stack)
        m_stack->reset();
    ++m_resets;
    clearCurrent();
    clearJumpRequest();
}

// Records a jump to a label. State 2 goes with a file, whose module is loaded here if it is not
// yet present; state 1 has no path.
void TatVM::requestJump(std::u16string_view file, std::u16string_view label)
{
    if (!file.empty()) {
        const std::u16string path = RResourceUtil::scriptPath(std::u16string(file));
        if (!findModule(path))
            loadModule(path);
        jump.state = 2;
        jump.path = path;
    } else {
        jump.state = 1;
        jump.path.clear();
    }
    jump.label = std::u16string(label);
    jump.codeOffset = 0;
    jump.unload = 0;
    jump.unloadModule = 0;
}

// Unlike requestJump(), this names its target by code offset, so the label is emptied.
void TatVM::requestReturnJump(std::u16string_view path, uint32_t codeOffset, uint8_t unload, int32_t moduleIndex)
{
    jump.state = 2;
    jump.path = std::u16string(path);
    jump.label.clear();
    jump.codeOffset = codeOffset;
    jump.unload = unload;
    jump.unloadModule = moduleIndex;
}

void TatVM::clearJumpRequest()
{
    jump = JumpRequest();
    choices.clear();
}

void TatVM::setChoice(int32_t number, const char16_t* file, std::u16string_view label)
{
    // A null file becomes an empty text, as a string must not be built from a null pointer.
    const std::u16string fileText = file ? std::u16string(file) : std::u16string();
    for (Choice& choice : choices) {
        if (choice.number == number) {
            // A number already in use gets the new target and keeps its place in the list.
            choice.file = fileText;
            choice.label = std::u16string(label);
            return;
        }
    }
    choices.push_back(Choice{number, fileText, std::u16string(label)});
}

void TatVM::startWait(uint64_t milliseconds, bool button)
{
    // Adds to what is left, so waits started in a row add up, whereas waitButton follows the
    // latest call. Each wait is cut to whole frames.
    waitCounter += static_cast<uint64_t>(static_cast<double>(milliseconds) / kMillisecondsPerFrame);
    waitButton = button ? 1 : 0;
    if (milliseconds > 4999 && m_host)
        m_host->setKeyIconWanted(1);
}

// Saves the current stack, offset and return records, keeping the save before it as well. The
// older context is filled first, since the latest is about to be overwritten: after saves A, B and
// C, index 0 holds C and index 1 holds B.
void TatVM::checkpoint()
{
    SavedContext& latest = savedContexts[0];
    SavedContext& previous = savedContexts[1];
    if (previous.stack && latest.stack)
        *previous.stack = *latest.stack;
    previous.codeOffset = latest.codeOffset;
    previous.returns = latest.returns;
    if (latest.stack && m_stack)
        *latest.stack = *m_stack;
    latest.codeOffset = static_cast<int32_t>(codeOffset());
    latest.returns = returnRecords;
    if (m_host)
        m_host->copyScriptData();
}

void TatVM::resetSavedContexts()
{
    for (SavedContext& context : savedContexts) {
        if (context.stack)
            context.stack->reset();
        context.codeOffset = -1;
    }
    if (m_host)
        m_host->copyScriptData();
}

bool TatVM::selectReadRecord(std::u16string_view)
{
    // No part of the game supplies read-flag tables.
    alreadyRead = 0;
    return false;
}
