/*
 * Builds and removes call frames on the script value stack, and starts single calls and whole
 * modules through them. A frame is four words below the callee's arguments: the saved base, the
 * return position, a word with the result and slot counts, and the caller. enterFrame() writes
 * these words and leaveFrame() reads them back, so both must agree on the layout. call() runs the
 * pushed function at once, while startModule() only prepares function 0 of a module and does not
 * execute it.
 */
#include "script/TatVM.h"

#include <algorithm>

#include "engine/core/RPathUtil.h"

using namespace tatvalue;

// The callee must be the top word, with its arguments right below it. With base 0 and two
// arguments plus the callee in words 0 to 2, first is 0, the words move to 4 to 6, base becomes 4
// and top 1. The callee's word then lies just above the top.
bool TatVM::enterFrame(TatValue caller, int32_t position, uint32_t argumentCount, uint32_t resultCount)
{
    TatValueStack& s = *m_stack;
    const TatValue callee = s.words[s.topWord()];
    const Callee kind = classify(callee);
    // The callee and its arguments lie in the frame; four frame words go in
    // below them.
    if (s.top < 0 || argumentCount > uint32_t(s.top) || s.freeWords() < 4 || resultCount > 0xFF
        || kind == Callee::kNone) {
        abortRun(u"実行スタックが溢れました\n");
        return false;
    }
    s.currentFunction = callee;
    const int32_t first = s.topWord() - int32_t(argumentCount);
    // The words move up by four and the two ranges can overlap, so the copy runs from the last
    // word down.
    TatValue* w = s.words.data();
    // A few words: a loop beats a call of memmove.
    for (int32_t i = int32_t(argumentCount); i >= 0; --i)
        w[first + 4 + i] = w[first + i];
    w[first] = static_cast<TatValue>(s.base);
    w[first + 1] = static_cast<TatValue>(position);
    // The result count takes the high byte, hence the limit of 0xFF above. The low 24 bits tell
    // leaveFrame() how many slots to skip: the arguments of a C function, none for a script
    // function.
    w[first + 2] = (resultCount << 24) | (kind == Callee::kC ? argumentCount : 0);
    w[first + 3] = caller;
    s.base = first + 4;
    s.top = int32_t(argumentCount) - 1;
    if (kind == Callee::kScript) {
        makeCurrent(moduleOf(callee), indexOf(callee));
        m_curCode->cursor = const_cast<uint8_t*>(m_curCode->codeStart())
            + std::min<size_t>(m_curTables->functions[m_curFunction].codeOffset, m_curCode->size());
    }
    return true;
}

bool TatVM::leaveFrame()
{
    TatValueStack& s = *m_stack;
    TatValue* w = s.words.data();
    const int32_t base = s.base;
    if (base < 4) {
        abortRun(u"実行スタックが溢れました\n");
        return false;
    }
    // The frame words are read before anything is copied, because the results are written over
    // them, starting at base - 4.
    const int32_t savedBase = static_cast<int32_t>(w[base - 4]);
    const int32_t position = static_cast<int32_t>(w[base - 3]);
    const uint32_t frameWord = w[base - 2];
    const TatValue caller = w[base - 1];
    const int32_t slots = int32_t(frameWord & 0xFFFFFF);
    const int32_t results = int32_t(frameWord >> 24);
    const int32_t count = s.top + 1;
    int32_t from = base + slots;
    // Results lie above the slots: with two slots and top 2 there are three values, and one is
    // kept.
    int32_t kept = count - slots;
    if (kept < 0) {
        // Fewer values than slots: the top one stays.
        from = s.topWord();
        kept = count > 0 ? 1 : 0;
    }
    const int32_t to = base - 4;
    if (savedBase < 0 || savedBase > to || to + results > TatValueStack::kWords) {
        abortRun(u"実行スタックが溢れました\n");
        return false;
    }
    for (int32_t i = 0; i < kept; ++i)
        w[to + i] = w[from + i];
    for (int32_t i = kept; i < results; ++i)
        w[to + i] = kNull;
    // Missing results are already null here; surplus ones fall above the new top, which counts
    // only the promised number.
    s.currentFunction = caller;
    s.base = savedBase;
    s.top = to + results - 1 - savedBase;
    // kHost carries module 255 as well, so a return to the outside ends here and its position of
    // -1 is not read.
    const uint32_t module = moduleOf(caller);
    if (module == kCModule) {
        clearCurrent();
        return true;
    }
    if (module >= m_modules.size() || indexOf(caller) >= m_modules[module]->tables->functions.size()) {
        abortRun(u"呼び出し元のモジュールがありません\n");
        return false;
    }
    makeCurrent(module, indexOf(caller));
    if (position < 0 || size_t(position) > m_curCode->size()) {
        abortRun(u"ジャンプ先がコードの範囲外です\n");
        return false;
    }
    m_curCode->cursor = const_cast<uint8_t*>(m_curCode->codeStart()) + position;
    return true;
}

void TatVM::call()
{
    if (!m_stack || m_stack->top < 0)
        return;
    const TatValue callee = m_stack->words[m_stack->topWord()];
    // Read before enterFrame() replaces currentFunction. A base below 4 means that no frame is
    // open.
    const TatValue caller = m_stack->base >= 4 ? m_stack->currentFunction : kHost;
    const Callee kind = classify(callee);
    if (kind == Callee::kNone) {
        m_messages.report(u"CALL命令 - 不正な関数呼び出しです\n");
        m_messages.report(u"呼び出し対象：%s\n", valueToText(callee));
        --m_stack->top;
        return;
    }
    if (!enterFrame(caller, -1, 0, 0))
        return;
    if (kind == Callee::kC) {
        // If the stack was reset during the C function, its frame is gone; the changed counter
        // then keeps leaveFrame() from removing it a second time.
        const uint32_t resets = m_resets;
        m_cFunctions[indexOf(callee)](*this);
        if (resets == m_resets)
            leaveFrame();
        return;
    }
    runState = kRunning;
    execute();
}

bool TatVM::startModule(std::u16string_view path)
{
    TatModule* module = findModule(path);
    if (!module || module->tables->functions.empty())
        return false;
    if (m_stack) {
        if (isInCFunction()) {
            // The frames below a running C function must stay, so nothing is reset; the start goes
            // on and puts the module's frame on top of them.
            m_messages.report(u"TatVM::resetVMStack() - エラー：実行スタックがＣ関数を経由しています\n");
        } else {
            m_stack->reset();
            ++m_resets;
            runState = kIdle;
        }
    }
    resetSavedContexts();
    makeCurrent(static_cast<uint32_t>(module->index), 0);
    selectReadRecord(RPathUtil::fileName(module->path));
    // After a reset the base is 0 and the caller is kHost, although reset() leaves currentFunction
    // as it was.
    const TatValue caller = m_stack && m_stack->base >= 4 ? m_stack->currentFunction : kHost;
    if (!push(makeRef(kTagFunction, static_cast<uint32_t>(module->index), 0)))
        return false;
    if (!enterFrame(caller, -1, 0, 0))
        return false;
    runState = kRunning;
    return true;
}
