#include "script/TatVM.h"

#include "engine/core/RByteReader.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/input/RInputUtil.h"
#include "script/TatArithmetic.h"
#include "script/TatVMHost.h"

using namespace tatvalue;

namespace {

constexpr char16_t kStackMessage[] = u"実行スタックが溢れました\n";
constexpr char16_t kSlotMessage[] = u"スロット番号が範囲外です：%d\n";
constexpr char16_t kIndexMessage[] = u"テーブル番号が範囲外です：%u\n";
constexpr char16_t kJumpMessage[] = u"ジャンプ先がコードの範囲外です\n";
constexpr char16_t kCodeEndMessage[] = u"命令がコードの終わりを越えています\n";
constexpr char16_t kNoCodeMessage[] = u"実行するコードがありません\n";

// The word of a comparison result for opcodes 35 to 40.
bool compareResult(uint8_t op, int32_t c)
{
    switch (op) {
    case 35:
        return c == 0;
    case 36:
        return c != 0;
    case 37:
        return c == 1;
    case 38:
        return c == 0 || c == 1;
    case 39:
        return c == -1;
    default:
        return c == 0 || c == -1;
    }
}

} // namespace

void TatVM::execute()
{
    if (!m_stack || runState == kIdle)
        return;
    if (runState == kRunning && checkpointPending) {
        checkpointPending = 0;
        checkpoint();
    }
    m_lastString = 0;
    for (;;) {
        if (waitCounter != 0) {
            if (--waitCounter == 0 && m_host)
                m_host->setKeyIconWanted(3);
            if (waitButton && (RInputUtil::isTriggered(0, 1) || RInputUtil::isTriggered(1, 1)))
                waitCounter = 0;
            return;
        }
        if (jump.state != 0 && !carryOutJump())
            return;
        if (runState == kSuspended)
            return;
        if (!run())
            return;
    }
}

bool TatVM::carryOutJump()
{
    if (jump.state == 2) {
        if (m_stack->base >= 4 && !leaveFrame())
            return false;
        const std::u16string path = jump.path;
        startModule(path);
        jump.path.clear();
        jump.state = 1;
        return false;
    }
    bool found = false;
    uint32_t target = 0;
    if (!jump.label.empty()) {
        if (m_curTables) {
            for (const TatModuleTables::LabelEntry& label : m_curTables->labels) {
                if (m_curTables->strings[label.name] == jump.label) {
                    found = true;
                    target = label.codeOffset;
                    break;
                }
            }
        }
        for (size_t i = 0; !found && i < m_modules.size() && jump.state == 1; ++i) {
            const TatModuleTables& tables = *m_modules[i]->tables;
            for (const TatModuleTables::LabelEntry& label : tables.labels) {
                if (tables.strings[label.name] != jump.label)
                    continue;
                if (i == m_curModule) {
                    found = true;
                    target = label.codeOffset;
                } else {
                    jump.state = 2;
                    jump.path = m_modules[i]->path;
                    jump.codeOffset = label.codeOffset;
                }
                break;
            }
        }
    } else {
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
        m_curCode->cursor = const_cast<uint8_t*>(m_curCode->codeStart()) + target;
        clearJumpRequest();
    }
    checkpoint();
    return jump.state != 2;
}

bool TatVM::run()
{
    if (!m_curCode) {
        abortRun(kNoCodeMessage);
        return false;
    }
    TatValueStack& s = *m_stack;
    TatValue* const w = s.words.data();
    const TatModuleTables& tables = *m_curTables;
    const uint8_t* const start = m_curCode->codeStart();
    const uint8_t* const end = m_curCode->end;
    const uint8_t* pc = m_curCode->cursor;
    const int32_t base = s.base;
    int32_t sp = s.topWord();
    const bool once = jump.state != 0;

    const auto store = [&] {
        s.top = sp - base;
        m_curCode->cursor = const_cast<uint8_t*>(pc);
    };
    const auto has = [&](size_t n) { return size_t(end - pc) >= n; };
    const auto u32 = [&] {
        const uint32_t v = RByteReader::decodeBE<uint32_t>(pc);
        pc += 4;
        return v;
    };
    // Values of the current frame and free words above the top.
    const auto values = [&] { return sp - base + 1; };
    const auto room = [&] { return TatValueStack::kWords - 1 - sp; };
    const auto jumpFrom = [&](const uint8_t* field, int32_t displacement) {
        const int64_t target = int64_t(field - start) + displacement;
        if (target < 0 || target > end - start)
            return false;
        pc = start + target;
        return true;
    };
    const auto fail = [&](std::u16string_view message) {
        abortRun(message);
        return false;
    };

    do {
        if (pc >= end)
            return fail(kCodeEndMessage);
        const uint8_t op = *pc++;
        switch (op) {
        case 0:
            break;
        case 1: {
            if (!has(1))
                return fail(kCodeEndMessage);
            const int32_t n = *pc++;
            if (values() < n + 1)
                return fail(kStackMessage);
            sp -= n + 1;
            break;
        }
        case 2:
            if (values() < 1)
                return fail(kStackMessage);
            --sp;
            break;
        case 3:
            if (values() < 1 || room() < 1)
                return fail(kStackMessage);
            w[sp + 1] = w[sp];
            ++sp;
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11: {
            static constexpr TatValue kConstants[] = {kNull,     kFalse,     kTrue,     kIntZero,
                                                      kIntOne,   kFixedZero, kFixedOne, kTagString};
            if (room() < 1)
                return fail(kStackMessage);
            w[++sp] = kConstants[op - 4];
            break;
        }
        case 12:
        case 13: {
            if (!has(4))
                return fail(kCodeEndMessage);
            if (room() < 1)
                return fail(kStackMessage);
            const int32_t n = static_cast<int32_t>(u32());
            w[++sp] = op == 12 ? makeInt(n) : makeFixed(n);
            break;
        }
        case 14:
        case 15:
        case 16: {
            if (!has(4))
                return fail(kCodeEndMessage);
            const uint32_t i = u32();
            const size_t count = op == 14 ? tables.strings.size()
                : op == 15                ? tables.functions.size()
                                          : tables.arrays.size();
            if (i >= count)
                return fail(RStringUtil::format(kIndexMessage, i));
            if (room() < 1)
                return fail(kStackMessage);
            if (op == 14)
                m_lastString = i;
            w[++sp] = makeRef(op == 14 ? kTagString : op == 15 ? kTagFunction : kTagArray, m_curModule, i);
            break;
        }
        case 17:
            if (room() < 1)
                return fail(kStackMessage);
            w[++sp] = currentFunctionValue();
            break;
        case 19:
        case 21: {
            if (!has(4))
                return fail(kCodeEndMessage);
            const int32_t i = static_cast<int32_t>(u32());
            const int64_t slot = i < 0 ? int64_t(sp) + 1 + i : int64_t(base) + i;
            if (slot < base || slot > sp)
                return fail(RStringUtil::format(kSlotMessage, i));
            if (op == 19) {
                if (room() < 1)
                    return fail(kStackMessage);
                w[sp + 1] = w[slot];
                ++sp;
            } else {
                w[slot] = w[sp];
                --sp;
            }
            break;
        }
        case 20:
        case 22: {
            if (!has(4))
                return fail(kCodeEndMessage);
            const uint32_t i = u32();
            if (i >= tables.globals.size())
                return fail(RStringUtil::format(kIndexMessage, i));
            const TatNameTable::Entry* entry = m_globalNames.find(tables.strings[tables.globals[i]]);
            if (op == 20) {
                if (room() < 1)
                    return fail(kStackMessage);
                w[++sp] = entry ? live(m_globals[size_t(entry->value)]) : kNull;
            } else {
                if (values() < 1)
                    return fail(kStackMessage);
                if (entry)
                    m_globals[size_t(entry->value)] = w[sp];
                --sp;
            }
            break;
        }
        case 23:
        case 24:
        case 25:
        case 26:
        case 27: {
            if (values() < 2)
                return fail(kStackMessage);
            const TatValue b = w[sp--];
            const TatValue a = w[sp];
            if (op == 23 && tag(a) == kTagInt && tag(b) == kTagInt)
                w[sp] = makeInt(static_cast<int32_t>(uint32_t(payload(a)) + uint32_t(payload(b))));
            else
                w[sp] = TatArithmetic::apply(static_cast<TatArithmetic::Op>(op - 23), a, b);
            break;
        }
        case 29:
            if (values() < 1)
                return fail(kStackMessage);
            w[sp] = makeInt(~payload(w[sp]));
            break;
        case 30:
        case 31:
        case 32:
        case 33:
        case 34: {
            if (values() < 2)
                return fail(kStackMessage);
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
                r = static_cast<int32_t>(uint32_t(a) << (uint32_t(b) & 31));
                break;
            default:
                r = a >> (uint32_t(b) & 31);
                break;
            }
            w[sp] = makeInt(r);
            break;
        }
        case 35:
        case 36:
        case 37:
        case 38:
        case 39:
        case 40: {
            if (values() < 2)
                return fail(kStackMessage);
            const TatValue b = w[sp--];
            const TatValue a = w[sp];
            int32_t c;
            if (tag(a) == kTagInt && tag(b) == kTagInt)
                c = payload(a) > payload(b) ? 1 : payload(a) < payload(b) ? -1 : 0;
            else
                c = compareValues(a, b);
            w[sp] = fromBool(compareResult(op, c));
            break;
        }
        case 41:
        case 51:
            if (values() < 1)
                return fail(kStackMessage);
            w[sp] = fromBool(isTrue(w[sp]) == (op == 51));
            break;
        case 42: {
            if (values() < 2)
                return fail(kStackMessage);
            const TatValue index = w[sp--];
            const TatValue array = live(w[sp]);
            TatValue element = kNull;
            if (tag(index) != kTagInt) {
                m_messages.report(u"配列インデックス指定が整数ではありません\n");
            } else if (tag(array) == kTagArray) {
                const TatModuleTables& owner = *m_modules[moduleOf(array)]->tables;
                const TatModuleTables::ArrayEntry& entry = owner.arrays[indexOf(array)];
                const int32_t k = payload(index);
                if (k >= 0 && uint32_t(k) < entry.count) {
                    element = owner.elements[entry.first + uint32_t(k)];
                    if (isReference(element))
                        element = (element & ~0xFF0u) | (array & 0xFF0u);
                }
            }
            w[sp] = element;
            break;
        }
        case 43: {
            if (values() < 1)
                return fail(kStackMessage);
            const std::u16string* text = stringText(w[sp]);
            const std::u16string name = text ? *text : valueToText(w[sp]);
            const TatNameTable::Entry* entry = m_functionNames.find(name);
            if (!entry)
                m_messages.report(u"未定義の識別子です。変数名でも関数名でもありません：%s\n", name);
            w[sp] = entry ? static_cast<TatValue>(entry->value) : kNull;
            break;
        }
        case 44: {
            if (!has(2))
                return fail(kCodeEndMessage);
            const uint32_t n = pc[0];
            const uint32_t r = pc[1];
            pc += 2;
            if (m_lastString < tables.strings.size() && tables.strings[m_lastString] == u"KW") {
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
                sp -= int32_t(n) + 1;
                if (room() < int32_t(r))
                    return fail(kStackMessage);
                for (uint32_t i = 0; i < r; ++i)
                    w[++sp] = kNull;
                break;
            }
            store();
            if (!enterFrame(currentFunctionValue(), int32_t(pc - start), n, r))
                return false;
            if (kind == Callee::kScript)
                return true;
            const uint32_t resets = m_resets;
            m_cFunctions[indexOf(callee)](*this);
            return resets == m_resets && leaveFrame();
        }
        case 46: {
            if (!has(8))
                return fail(kCodeEndMessage);
            const uint32_t p = u32();
            const uint32_t l = u32();
            if (base < 4 || uint64_t(p) + l > uint64_t(TatValueStack::kWords - base))
                return fail(kStackMessage);
            const int32_t want = base + int32_t(p) - 1;
            if (sp > want)
                sp = want;
            while (sp < want)
                w[++sp] = kNull;
            for (uint32_t i = 0; i < l; ++i)
                w[++sp] = kNull;
            const uint32_t frameWord = w[base - 2];
            w[base - 2] = (frameWord & 0xFF000000u) | ((frameWord + p + l) & 0xFFFFFFu);
            break;
        }
        case 47:
        case 48:
        case 49: {
            if (!has(4))
                return fail(kCodeEndMessage);
            const uint8_t* field = pc;
            const int32_t d = static_cast<int32_t>(u32());
            bool taken = true;
            if (op != 47) {
                if (values() < 1)
                    return fail(kStackMessage);
                taken = isTrue(w[sp--]) == (op == 48);
            }
            if (taken && !jumpFrom(field, d))
                return fail(kJumpMessage);
            break;
        }
        case 50: {
            if (!has(2))
                return fail(kCodeEndMessage);
            const uint32_t n = RByteReader::decodeBE<uint16_t>(pc);
            pc += 2;
            if (!has(size_t(n) * 4))
                return fail(kCodeEndMessage);
            if (values() < 1)
                return fail(kStackMessage);
            const int32_t k = payload(w[sp--]);
            if (k >= 0 && uint32_t(k) < n) {
                const uint8_t* entry = pc + size_t(k) * 4;
                if (!jumpFrom(entry, static_cast<int32_t>(RByteReader::decodeBE<uint32_t>(entry))))
                    return fail(kJumpMessage);
            } else {
                pc += size_t(n) * 4;
            }
            break;
        }
        default:
            if (op != 45)
                m_messages.report(u"未定義の命令コード<0x%02X>を通過しました\n", op);
            store();
            if (!returnRecords.empty()) {
                const ReturnRecord record = returnRecords.back();
                returnRecords.pop_back();
                requestReturnJump(RResourceUtil::scriptPath(record.path), record.codeOffset,
                                  static_cast<uint8_t>(record.flag), static_cast<int32_t>(m_curModule));
                return true;
            }
            if (base < 4)
                return fail(kStackMessage);
            const TatValue caller = w[base - 1];
            if (!leaveFrame())
                return false;
            if (moduleOf(caller) == kCModule) {
                runState = kIdle;
                return false;
            }
            return true;
        }
    } while (!once);
    store();
    return true;
}
