/*
 * Advances the script machine until a wait, a suspension, an error or the end of the outermost
 * function hands control back. execute() tests the shared state in a fixed order (wait, pending
 * jump, suspension), then lets run() interpret bytecode until something may have changed that
 * state. run() works on local copies of the program counter and stack index, so it writes them
 * back before frames change or outside code runs, and loads them again when another script
 * function becomes current. Jumps asked for by commands or return records are only recorded as
 * requests; carryOutJump() resolves them between instructions. Bounds violations go through
 * abortRun(), which reports the problem and ends the run.
 */
#include "script/TatVM.h"

#include "engine/core/RByteReader.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "script/TatArithmetic.h"
#include "script/TatVMHost.h"

using namespace tatvalue;

namespace {

// Covers both directions of a stack check: too few values in the current frame as well as too few
// free words above it.
constexpr char16_t kStackMessage[] = u"実行スタックが溢れました\n";
constexpr char16_t kSlotMessage[] = u"スロット番号が範囲外です：%d\n";
constexpr char16_t kIndexMessage[] = u"テーブル番号が範囲外です：%u\n";
constexpr char16_t kJumpMessage[] = u"ジャンプ先がコードの範囲外です\n";
constexpr char16_t kCodeEndMessage[] = u"命令がコードの終わりを越えています\n";
constexpr char16_t kNoCodeMessage[] = u"実行するコードがありません\n";

// Opcodes 35 to 40 as masks over compareValues' result c: bit c + 2 is set
// when the test holds (-2 makes every test false but "!=").
constexpr uint8_t kCompareMasks[] = {0b0100, 0b1011, 0b1000, 0b1100, 0b0010, 0b0110};

// Needs op in 35 to 40 and c in -2 to 1. For op 39 the mask is 0b0010: c = -1 selects bit 1, so
// the test holds, while c = 0 selects bit 2, so it does not.
bool compareResult(uint8_t op, int32_t c)
{
    return (kCompareMasks[op - 35] >> (c + 2)) & 1;
}

} // namespace

void TatVM::execute()
{
    if (!m_stack || runState == kIdle)
        return;
    // The flag is cleared before the call, so one setting yields one checkpoint. A suspended
    // machine leaves it set until it is running again.
    if (runState == kRunning && checkpointPending) {
        checkpointPending = 0;
        checkpoint();
    }
    // Starting value for a call that reaches opcode 44 before any opcode 14: the module's first
    // string stands in for the latest operand.
    m_lastStringIsKW = m_curTables && !m_curTables->strings.empty() && m_curTables->strings[0] == u"KW";
    for (;;) {
        // A wait costs one execute call per count: with 3, three calls return here and the fourth
        // runs instructions. The test comes first, so a pending jump also stays untouched until
        // the wait is over.
        if (waitCounter != 0) {
            if (--waitCounter == 0 && m_host)
                m_host->setKeyIconWanted(3);
            // A button press drops the remaining count but still returns, so the script goes on at
            // the next call.
            if (waitButton && (RInputUtil::isTriggered(0, 1) || RInputUtil::isTriggered(1, 1)))
                waitCounter = 0;
            return;
        }
        // Comes before the suspension test, so a suspended machine still moves to its jump target
        // before it stops.
        if (jump.state != 0 && !carryOutJump())
            return;
        if (runState == kSuspended)
            return;
        // True means go round again: a jump may have been requested, or the single instruction
        // allowed during a pending jump is done.
        if (!run())
            return;
    }
}

TatValue TatVM::functionByName(TatValue name) const
{
    // A value that is not a resolvable string is looked up by its printed form instead. The table
    // entry already holds the complete function value, so it needs only a cast.
    const std::u16string* text = stringText(name);
    const std::u16string key = text ? *text : valueToText(name);
    if (const TatNameTable::Entry* entry = m_functionNames.find(key))
        return static_cast<TatValue>(entry->value);
    m_messages.report(u"未定義の識別子です。変数名でも関数名でもありません：%s\n", key);
    return kNull;
}

bool TatVM::carryOutJump()
{
    // Restart in another module takes two execute calls. This one leaves the running frame, starts
    // the module and lowers the state to 1; the next resolves the label or offset there, as both
    // stay in the request.
    if (jump.state == 2) {
        // The words that describe a frame lie just below base, so a base under 4 means there is no
        // frame to leave.
        if (m_stack->base >= 4 && !leaveFrame())
            return false;
        // startModule() takes a view; a view of jump.path itself would dangle if the request were
        // changed during the call.
        const std::u16string path = jump.path;
        startModule(path);
        jump.path.clear();
        jump.state = 1;
        return false;
    }
    bool found = false;
    uint32_t target = 0;
    if (!jump.label.empty()) {
        // The current module is searched first, so its own label wins over one of the same name in
        // a module with a lower index.
        if (m_curTables) {
            for (const TatModuleTables::LabelEntry& label : m_curTables->labels) {
                if (m_curTables->strings[label.name] == jump.label) {
                    found = true;
                    target = label.codeOffset;
                    break;
                }
            }
        }
        // The state is part of the condition because a match in another module sets it to 2, which
        // ends the search: the lowest module index wins.
        for (size_t i = 0; !found && i < m_modules.size() && jump.state == 1; ++i) {
            const TatModuleTables& tables = *m_modules[i]->tables;
            for (const TatModuleTables::LabelEntry& label : tables.labels) {
                if (tables.strings[label.name] != jump.label)
                    continue;
                if (i == m_curModule) {
                    found = true;
                    target = label.codeOffset;
                } else {
                    // The label lives in another module, so the request becomes a restart there.
                    // found stays false, which leaves the cursor of the current code alone.
                    jump.state = 2;
                    jump.path = m_modules[i]->path;
                    jump.codeOffset = label.codeOffset;
                }
                break;
            }
        }
    } else {
        // Without a label the request carries its code offset directly.
        found = true;
        target = jump.codeOffset;
    }
    // A jump that lands where there is no code (a module that failed to
    // load leaves the host current) is dropped with the run.
    if ((found || jump.state == 1) && !m_curCode) {
        abortRun(kNoCodeMessage);
        return false;
    }
    if (found) {
        if (target > m_curCode->size()) {
            abortRun(kJumpMessage);
            return false;
        }
        // The position goes into the buffer's cursor, where run() picks it up when it loads its
        // locals. target is a copy, so the request can be cleared right after.
        m_curCode->cursor = const_cast<uint8_t*>(m_curCode->codeStart()) + target;
        clearJumpRequest();
    }
    checkpoint();
    // State 2 ends this execute call, and the restart follows at the next one. A label found
    // nowhere leaves state 1 and returns true: run() takes one instruction and the search is
    // repeated.
    return jump.state != 2;
}

// The loop's helpers must fold into it: one that stays a call takes the
// address of the program counter and the stack index, which then live in
// memory instead of registers.
#define TAT_INLINE __attribute__((always_inline))

bool TatVM::run()
{
    // Must come before reload(), which dereferences the current code.
    if (!m_curCode) {
        abortRun(kNoCodeMessage);
        return false;
    }
    // Taken once for the whole call. That works because run() returns after a C function instead
    // of going on with these pointers.
    TatValueStack& s = *m_stack;
    TatValue* const w = s.words.data();
    const TatModuleTables* tables;
    const uint8_t* start;
    const uint8_t* end;
    const uint8_t* pc;
    int32_t base;
    int32_t sp;
    // Fixed at entry: a jump still pending here could not be resolved yet, so a single instruction
    // runs before the next attempt.
    const bool once = jump.state != 0;
    const uint8_t* limit;

    // Takes up the current function after a call or return between script
    // functions, which stays in this loop.
    const auto reload = [&]() TAT_INLINE {
        // With once set, limit equals the code start. pc is never below that, so the first
        // TAT_NEXT goes to boundary.
        tables = m_curTables;
        start = m_curCode->codeStart();
        end = m_curCode->end;
        pc = m_curCode->cursor;
        limit = once ? start : end;
        base = s.base;
        sp = s.topWord();
    };
    reload();

    // Between calls of store() the stack's top and the code's cursor are out of date. sp is an
    // absolute word index and top is relative to base: with base 4 and sp 6, top becomes 2 and
    // values() counts 3.
    const auto store = [&]() TAT_INLINE {
        s.top = sp - base;
        m_curCode->cursor = const_cast<uint8_t*>(pc);
    };
    // Relies on pc never passing end; a negative difference would turn into a huge unsigned number
    // and pass the test.
    const auto has = [&](size_t n) TAT_INLINE { return size_t(end - pc) >= n; };
    // Does not check the remaining length, so has() must have covered the four bytes. Bytes 00 00
    // 01 02 give 258.
    const auto u32 = [&]() TAT_INLINE {
        const uint32_t v = RByteReader::decodeBE<uint32_t>(pc);
        pc += 4;
        return v;
    };
    // Values of the current frame and free words above the top.
    const auto values = [&]() TAT_INLINE { return sp - base + 1; };
    const auto room = [&]() TAT_INLINE { return TatValueStack::kWords - 1 - sp; };
    // Displacements count from the displacement field itself, not from the next instruction: a
    // field at offset 10 holding 4 leads to 14, just behind the field. The 64-bit sum cannot
    // overflow, and pc is unchanged on failure. A target equal to the code end is accepted here
    // and reported at the next dispatch.
    const auto jumpFrom = [&](const uint8_t* field, int32_t displacement) TAT_INLINE {
        const int64_t target = int64_t(field - start) + displacement;
        if (target < 0 || target > end - start)
            return false;
        pc = start + target;
        return true;
    };
    // Returns false so that a handler can report and leave run() in one statement. No store() is
    // needed first, since ending the run resets the stack.
    const auto fail = [&](std::u16string_view message) {
        abortRun(message);
        return false;
    };

    // Each handler dispatches the next instruction itself (threaded code):
    // one indirect jump per handler predicts far better than one shared one.
    static const void* const kHandlers[256] = {
        &&op0, &&op1, &&op2, &&op3, &&op4, &&op5, &&op6, &&op7,
        &&op8, &&op9, &&op10, &&op11, &&op12, &&op13, &&op14, &&op15,
        &&op16, &&op17, &&undefined, &&op19, &&op20, &&op21, &&op22, &&op23,
        &&op24, &&op25, &&op26, &&op27, &&undefined, &&op29, &&op30, &&op31,
        &&op32, &&op33, &&op34, &&op35, &&op36, &&op37, &&op38, &&op39,
        &&op40, &&op41, &&op42, &&op43, &&op44, &&op45, &&op46, &&op47,
        &&op48, &&op49, &&op50, &&op51, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
        &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined, &&undefined,
    };
    // Declared ahead of the labels because they carry values between handlers joined by goto:
    // immediate into pushImmediate, holds into testTail, and op into bodies shared by several
    // opcodes.
    uint8_t op;
    bool holds;
    TatValue immediate;
// limit is the code end, or the code start when only one instruction may
// run: either way the check costs one compare per instruction.
#define TAT_NEXT()                                                                                                     \
    do {                                                                                                               \
        if (pc >= limit)                                                                                               \
            goto boundary;                                                                                             \
        op = *pc++;                                                                                                    \
        goto* kHandlers[op];                                                                                           \
    } while (0)

    // The first fetch tests end instead of limit. With once set, limit is the code start, and
    // TAT_NEXT would stop before running anything.
    if (pc >= end)
        return fail(kCodeEndMessage);
    op = *pc++;
    goto* kHandlers[op];

boundary:
    // Running off the code is an error in normal operation. With once set this is the regular exit
    // after one instruction, and a pc at the end is reported when run() is next entered.
    if (!once)
        return fail(kCodeEndMessage);
    store();
    return true;

    op0:
        TAT_NEXT();
    op1: {
        if (!has(1))
            return fail(kCodeEndMessage);
        // The operand is one less than the number of values dropped: 0 drops one, 2 drops three.
        const int32_t n = *pc++;
        if (values() < n + 1)
            return fail(kStackMessage);
        sp -= n + 1;
        TAT_NEXT();
    }
    op2:
        if (values() < 1)
            return fail(kStackMessage);
        --sp;
        TAT_NEXT();
    op3:
        if (values() < 1 || room() < 1)
            return fail(kStackMessage);
        w[sp + 1] = w[sp];
        ++sp;
        TAT_NEXT();
    op4:
    op5:
    op6:
    op7:
    op9:
    op10:
    op11: {
        // Indexed by op - 4, so the order must follow the opcodes. The entry for 8 keeps the later
        // ones in place, although opcode 8 itself goes through pushImmediate.
        static constexpr TatValue kConstants[] = {kNull,     kFalse,     kTrue,     kIntZero,
                                                  kIntOne,   kFixedZero, kFixedOne, kTagString};
        if (room() < 1)
            return fail(kStackMessage);
        w[++sp] = kConstants[op - 4];
        TAT_NEXT();
    }
    op8:
        immediate = kIntOne;
        goto pushImmediate;
    op12:
    op13: {
        if (!has(4))
            return fail(kCodeEndMessage);
        const int32_t n = static_cast<int32_t>(u32());
        immediate = op == 12 ? makeInt(n) : makeFixed(n);
        goto pushImmediate;
    }
    pushImmediate: {
        // Tested before the combined path too, which pushes nothing, so a full stack fails just as
        // it would with two separate instructions.
        if (room() < 1)
            return fail(kStackMessage);
        // An integer pushed only to be added, subtracted or compared
        // with an integer below it: done in place, in one step.
        if (!once && pc < end && tag(immediate) == kTagInt && values() >= 1 && tag(w[sp]) == kTagInt) {
            const uint8_t next = *pc;
            const int32_t a = payload(w[sp]);
            const int32_t b = payload(immediate);
            if (next == 23 || next == 24) {
                ++pc;
                // Computed unsigned because signed overflow is undefined. For 5 - 7 the unsigned
                // result 4294967294 is cast back to -2.
                const uint32_t r = next == 23 ? uint32_t(a) + uint32_t(b) : uint32_t(a) - uint32_t(b);
                w[sp] = makeInt(static_cast<int32_t>(r));
                TAT_NEXT();
            }
            // Here w[sp] still holds the left operand, as testTail expects. A push, a comparison
            // and a conditional jump can thus run as one step: with 5 on the stack, immediate 7
            // and opcode 39, holds is true.
            if (next >= 35 && next <= 40) {
                ++pc;
                holds = compareResult(next, a > b ? 1 : a < b ? -1 : 0);
                goto testTail;
            }
        }
        w[++sp] = immediate;
        TAT_NEXT();
    }
    op14:
    op15:
    op16: {
        if (!has(4))
            return fail(kCodeEndMessage);
        const uint32_t i = u32();
        const size_t count = op == 14 ? tables->strings.size()
            : op == 15                ? tables->functions.size()
                                      : tables->arrays.size();
        if (i >= count)
            return fail(RStringUtil::format(kIndexMessage, i));
        if (room() < 1)
            return fail(kStackMessage);
        // Remembered here because the call that acts on it, opcode 44, sees only the callee on the
        // stack. Opcodes 15 and 16 leave the flag as it is.
        if (op == 14)
            m_lastStringIsKW = tables->strings[i] == u"KW";
        // The reference carries the current module's number, so it still names the right table
        // after being passed to a function of another module.
        w[++sp] = makeRef(op == 14 ? kTagString : op == 15 ? kTagFunction : kTagArray, m_curModule, i);
        TAT_NEXT();
    }
    op17:
        if (room() < 1)
            return fail(kStackMessage);
        w[++sp] = currentFunctionValue();
        TAT_NEXT();
    op19:
    op21: {
        if (!has(4))
            return fail(kCodeEndMessage);
        const int32_t i = static_cast<int32_t>(u32());
        // Negative numbers count down from the top, others up from base. With base 4 and sp 6,
        // slot 1 is word 5, -1 is word 6, and -4 gives word 3, which is rejected. An empty frame
        // has sp below base, so no number passes and the accesses below need no further count
        // check.
        const int64_t slot = i < 0 ? int64_t(sp) + 1 + i : int64_t(base) + i;
        if (slot < base || slot > sp)
            return fail(RStringUtil::format(kSlotMessage, i));
        if (op == 19) {
            if (room() < 1)
                return fail(kStackMessage);
            w[sp + 1] = w[slot];
            ++sp;
        } else {
            // Stores and pops. If the slot is the top itself, this amounts to dropping the value.
            w[slot] = w[sp];
            --sp;
        }
        TAT_NEXT();
    }
    op20:
    op22: {
        if (!has(4))
            return fail(kCodeEndMessage);
        const uint32_t i = u32();
        if (i >= tables->globals.size())
            return fail(RStringUtil::format(kIndexMessage, i));
        // Globals are bound by name at run time: the operand selects an entry of the module's
        // global list, that entry a string, and the string a place in m_globals. Modules that use
        // the same name therefore share one variable.
        const TatNameTable::Entry* entry = m_globalNames.find(tables->strings[tables->globals[i]]);
        if (op == 20) {
            if (room() < 1)
                return fail(kStackMessage);
            // live() turns a reference whose module or index is gone into null at the moment of
            // reading. An unknown name also reads as null.
            w[++sp] = entry ? live(m_globals[size_t(entry->value)]) : kNull;
        } else {
            if (values() < 1)
                return fail(kStackMessage);
            // A write to an unknown name is dropped, but the value is still popped, so the stack
            // height does not depend on the lookup.
            if (entry)
                m_globals[size_t(entry->value)] = w[sp];
            --sp;
        }
        TAT_NEXT();
    }
    op23:
    op24:
    op25:
    op26:
    op27: {
        if (values() < 2)
            return fail(kStackMessage);
        // The right operand is on top and the result overwrites the left one: 9 pushed before 4
        // gives 5 with opcode 24.
        const TatValue b = w[sp--];
        const TatValue a = w[sp];
        // Two integers are added or subtracted right here, unsigned so that overflow wraps. The
        // rest goes to TatArithmetic, whose Op values must keep the order of opcodes 23 to 27
        // because of the cast from op - 23.
        if (op <= 24 && tag(a) == kTagInt && tag(b) == kTagInt)
            w[sp] = makeInt(static_cast<int32_t>(op == 23 ? uint32_t(payload(a)) + uint32_t(payload(b))
                                                          : uint32_t(payload(a)) - uint32_t(payload(b))));
        else
            w[sp] = TatArithmetic::apply(static_cast<TatArithmetic::Op>(op - 23), a, b);
        TAT_NEXT();
    }
    op29:
        if (values() < 1)
            return fail(kStackMessage);
        // Works on the payload whatever the tag is, and the result is an integer.
        w[sp] = makeInt(~payload(w[sp]));
        TAT_NEXT();
    op30:
    op31:
    op32:
    op33:
    op34: {
        if (values() < 2)
            return fail(kStackMessage);
        // The operands' tags are not looked at: the bare payloads are combined, and the result is
        // tagged as an integer.
        const int32_t b = payload(w[sp--]);
        const int32_t a = payload(w[sp]);
        int32_t r;
        switch (op) {
        case 30:
            r = a & b;
            break;
        case 31:
            r = a | b;
            break;
        case 32:
            r = a ^ b;
            break;
        case 33:
            // The count is cut to 0 to 31, because a shift by 32 or more is undefined; a count of
            // 33 shifts by 1.
            r = static_cast<int32_t>(uint32_t(a) << (uint32_t(b) & 31));
            break;
        default:
            // Shifts the signed value, so the sign is kept: -8 shifted by 1 gives -4.
            r = a >> (uint32_t(b) & 31);
            break;
        }
        w[sp] = makeInt(r);
        TAT_NEXT();
    }
    op35:
    op36:
    op37:
    op38:
    op39:
    op40: {
        if (values() < 2)
            return fail(kStackMessage);
        const TatValue b = w[sp--];
        const TatValue a = w[sp];
        int32_t c;
        // Two integers are compared without a call. Other pairs go through compareValues(), which
        // may also return -2, the result that makes only opcode 36 hold.
        if (tag(a) == kTagInt && tag(b) == kTagInt)
            c = payload(a) > payload(b) ? 1 : payload(a) < payload(b) ? -1 : 0;
        else
            c = compareValues(a, b);
        holds = compareResult(op, c);
        goto testTail;
    }
    testTail: {
        // A test and the conditional jump after it, in one step: the
        // truth value would be pushed only to be dropped.
        if (!once && has(5) && (pc[0] == 48 || pc[0] == 49)) {
            const uint8_t* field = pc + 1;
            // The left operand still occupies the slot where the truth value would have gone, so
            // it is removed here.
            --sp;
            // Opcode 48 jumps on true and 49 on false: with holds false and a 49 next, both sides
            // are false and the jump is taken.
            if (holds == (pc[0] == 48)) {
                if (!jumpFrom(field, static_cast<int32_t>(RByteReader::decodeBE<uint32_t>(field))))
                    return fail(kJumpMessage);
            } else {
                // Skips the opcode byte and its four-byte displacement.
                pc += 5;
            }
            TAT_NEXT();
        }
        w[sp] = fromBool(holds);
        TAT_NEXT();
    }
    op41:
    op51:
        if (values() < 1)
            return fail(kStackMessage);
        // Opcode 51 turns the value into a boolean; opcode 41 compares with false and so negates
        // it.
        w[sp] = fromBool(isTrue(w[sp]) == (op == 51));
        TAT_NEXT();
    op42: {
        if (values() < 2)
            return fail(kStackMessage);
        const TatValue index = w[sp--];
        // After live(), a value still tagged as an array has an existing module and index, so the
        // table lookups below need no checks of their own. A stale one yields null without a
        // message.
        const TatValue array = live(w[sp]);
        TatValue element = kNull;
        if (tag(index) != kTagInt) {
            m_messages.report(u"配列インデックス指定が整数ではありません\n");
        } else if (tag(array) == kTagArray) {
            const TatModuleTables& owner = *m_modules[moduleOf(array)]->tables;
            const TatModuleTables::ArrayEntry& entry = owner.arrays[indexOf(array)];
            const int32_t k = payload(index);
            // With first 10 and count 3, index 2 reads element 12, while 3 and -1 leave the result
            // null. None of these cases ends the run.
            if (k >= 0 && uint32_t(k) < entry.count) {
                element = owner.elements[entry.first + uint32_t(k)];
                // Bits 4 to 11 are replaced by those of the array's reference, so the element
                // points into the module that owns the array, even when another module does the
                // indexing.
                if (isReference(element))
                    element = (element & ~0xFF0u) | (array & 0xFF0u);
            }
        }
        w[sp] = element;
        TAT_NEXT();
    }
    op43: {
        if (values() < 1)
            return fail(kStackMessage);
        w[sp] = functionByName(w[sp]);
        TAT_NEXT();
    }
    op44: {
        if (!has(2))
            return fail(kCodeEndMessage);
        // The first operand byte is the argument count, the second the result count. The callee
        // lies on top of its arguments.
        const uint32_t n = pc[0];
        const uint32_t r = pc[1];
        pc += 2;
        if (m_lastStringIsKW) {
            // The checkpoint must find the real position: the cursor is then past the operands,
            // with the callee and arguments still on the stack.
            store();
            checkpoint();
        }
        alreadyRead = 0;
        if (values() < int32_t(n) + 1)
            return fail(kStackMessage);
        const TatValue callee = w[sp];
        const Callee kind = classify(callee);
        if (kind == Callee::kNone) {
            m_messages.report(u"CALL命令 - 不正な関数呼び出しです\n");
            m_messages.report(u"呼び出し対象：%s\n", valueToText(callee));
            // A bad callee does not end the run. The callee and arguments are replaced by as many
            // nulls as results were expected, so the code behind the call finds the height it
            // counts on: with n = 2 and r = 1, three values go and one null comes.
            sp -= int32_t(n) + 1;
            if (room() < int32_t(r))
                return fail(kStackMessage);
            for (uint32_t i = 0; i < r; ++i)
                w[++sp] = kNull;
            TAT_NEXT();
        }
        // enterFrame() works on the stack object, so top must be current. The offset passed to it
        // lies behind the operands, which is where the caller continues.
        store();
        if (!enterFrame(currentFunctionValue(), int32_t(pc - start), n, r))
            return false;
        if (kind == Callee::kScript) {
            // The callee is now the current function; the loop goes on in its code without nesting
            // run().
            reload();
            TAT_NEXT();
        }
        // A command can reset the stack, which removes the frame entered for it. The changed count
        // then skips leaveFrame() and ends execute. Otherwise run() returns even though more code
        // follows, because the command may have set a wait, a jump or another run state.
        const uint32_t resets = m_resets;
        m_cFunctions[indexOf(callee)](*this);
        return resets == m_resets && leaveFrame();
    }
    op46: {
        if (!has(8))
            return fail(kCodeEndMessage);
        const uint32_t p = u32();
        const uint32_t l = u32();
        // The frame word below base is rewritten further down, hence the test for 4. The sum is
        // formed in 64 bits so that two large operands cannot wrap round and pass.
        if (base < 4 || uint64_t(p) + l > uint64_t(TatValueStack::kWords - base))
            return fail(kStackMessage);
        // Brings the arguments to exactly p, then adds l null locals. With base 10, p = 2 and l =
        // 3, a call with one argument is padded from word 10 to 11, one with four is cut from 13
        // to 11, and both end at 14.
        const int32_t want = base + int32_t(p) - 1;
        if (sp > want)
            sp = want;
        while (sp < want)
            w[++sp] = kNull;
        for (uint32_t i = 0; i < l; ++i)
            w[++sp] = kNull;
        const uint32_t frameWord = w[base - 2];
        // The low 24 bits grow by the new slots and the high byte is kept: 0x02000001 with p + l =
        // 5 becomes 0x02000006. The mask keeps a carry out of the high byte.
        w[base - 2] = (frameWord & 0xFF000000u) | ((frameWord + p + l) & 0xFFFFFFu);
        TAT_NEXT();
    }
    op47:
    op48:
    op49: {
        if (!has(4))
            return fail(kCodeEndMessage);
        // Kept before u32() moves pc, since the displacement counts from the field.
        const uint8_t* field = pc;
        const int32_t d = static_cast<int32_t>(u32());
        bool taken = true;
        if (op != 47) {
            if (values() < 1)
                return fail(kStackMessage);
            // The condition is popped whether or not the jump is taken. If it is not, pc already
            // stands behind the field.
            taken = isTrue(w[sp--]) == (op == 48);
        }
        if (taken && !jumpFrom(field, d))
            return fail(kJumpMessage);
        TAT_NEXT();
    }
    op50: {
        if (!has(2))
            return fail(kCodeEndMessage);
        const uint32_t n = RByteReader::decodeBE<uint16_t>(pc);
        pc += 2;
        // Checks the whole table at once, which covers both the entry read and the skip over the
        // table.
        if (!has(size_t(n) * 4))
            return fail(kCodeEndMessage);
        if (values() < 1)
            return fail(kStackMessage);
        const int32_t k = payload(w[sp--]);
        if (k >= 0 && uint32_t(k) < n) {
            // Each displacement counts from its own entry: with the table at offset 20 and k = 1,
            // the entry is at 24, and a value of 8 there leads to 32. A selector outside the table
            // continues behind it.
            const uint8_t* entry = pc + size_t(k) * 4;
            if (!jumpFrom(entry, static_cast<int32_t>(RByteReader::decodeBE<uint32_t>(entry))))
                return fail(kJumpMessage);
        } else {
            pc += size_t(n) * 4;
        }
        TAT_NEXT();
    }
    op45:
    undefined: {
        // An unknown opcode is reported and then treated like opcode 45, a return.
        if (op != 45)
            m_messages.report(u"未定義の命令コード<0x%02X>を通過しました\n", op);
        store();
        if (!returnRecords.empty()) {
            // Copied because pop_back() destroys the record. Return records take precedence over
            // the frame: the return becomes a jump request, and true lets execute() carry it out.
            const ReturnRecord record = returnRecords.back();
            returnRecords.pop_back();
            requestReturnJump(RResourceUtil::scriptPath(record.path), record.codeOffset,
                              static_cast<uint8_t>(record.flag), static_cast<int32_t>(m_curModule));
            return true;
        }
        if (base < 4)
            return fail(kStackMessage);
        // Read before leaveFrame() takes the frame down, as the word belongs to that frame.
        const TatValue caller = w[base - 1];
        if (!leaveFrame())
            return false;
        // A caller value with the C module's number means that no script function is waiting for
        // this return, so the machine goes idle. Otherwise the caller is current again and
        // continues in this loop.
        if (moduleOf(caller) == kCModule) {
            runState = kIdle;
            return false;
        }
        reload();
        TAT_NEXT();
    }
#undef TAT_NEXT
#undef TAT_INLINE
}
