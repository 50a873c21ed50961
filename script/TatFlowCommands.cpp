/*
 * Implements the script commands that do 32-bit arithmetic on named values and move execution
 * between labels and files. The arithmetic commands find their slot in the manager's namedValues
 * from argument 1 and write the result in place. The jump commands turn their arguments into a
 * file and a label; jumpR also pushes a record on vm.returnRecords, which returnJump pops later.
 * Every command returns 0, also when it had nothing to act on.
 */
#include "script/TatFlowCommands.h"

#include <climits>
#include <string>
#include <vector>

#include "engine/core/RRandom32.h"
#include "engine/core/RRandomUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "script/TatCommandArgs.h"
#include "script/TatManager.h"

namespace {

constexpr std::u16string_view kScriptFolder = u"/common/script_tat/opx3/";

// The named value that argument 1 names, or null.
int32_t* target(const TatVM& vm)
{
    TatManager* manager = TatManager::instance();
    int32_t index = 0;
    // Without a manager or with an unknown name the result is null, which the callers take as
    // "leave everything as it is". The pointer goes straight into the manager's array, so a write
    // through it is at once the new value.
    if (!manager || !findNamedValue(tatargs::text(vm, 1), index))
        return nullptr;
    return &manager->namedValues[size_t(index)];
}

// Keeps the low 32 bits, so that overflow wraps round instead of being undefined: 2147483647 + 1
// is computed as 2147483648 in 64 bits and comes back as -2147483648. The caller has to widen an
// operand before the operation, not after it.
int32_t wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

template <typename Op>
int32_t apply(TatVM& vm, Op op)
{
    // The operand is read before the slot is written, so a command may name the same value as
    // target and operand.
    if (int32_t* v = target(vm))
        *v = op(*v, tatargs::getIntArg(vm, 2));
    return 0;
}

// A divide or remainder that would trap (by 0, or INT_MIN by -1) leaves the
// value as it was.
bool traps(int32_t v, int32_t value)
{
    return value == 0 || (v == INT_MIN && value == -1);
}

// (file, label) of a one- or two-argument jump; empty for more.
void jumpTarget(const TatVM& vm, std::u16string& file, std::u16string& label)
{
    // The strings are written only for one or two arguments, so the caller must pass them in
    // empty.
    const int32_t n = tatargs::count(vm);
    if (n == 1) {
        label = tatargs::text(vm, 1);
    } else if (n == 2) {
        file = tatargs::text(vm, 1);
        label = tatargs::text(vm, 2);
    }
}

bool compare(const std::u16string& left, const std::u16string& op, const std::u16string& right)
{
    // Both sides are reduced to integers first, so the operators compare numbers and not text. An
    // operator outside the six below makes the condition false.
    const int32_t a = tatargs::valueOf(left);
    const int32_t b = tatargs::valueOf(right);
    if (op == u"==")
        return a == b;
    if (op == u"!=")
        return a != b;
    if (op == u">=")
        return a >= b;
    if (op == u"<=")
        return a <= b;
    if (op == u">")
        return a > b;
    if (op == u"<")
        return a < b;
    return false;
}

}

int32_t tatflow::mov(TatVM& vm)
{
    return apply(vm, [](int32_t, int32_t value) { return value; });
}

int32_t tatflow::add(TatVM& vm)
{
    int32_t* v = target(vm);
    if (!v)
        return 0;
    *v = wrap(int64_t(*v) + tatargs::getIntArg(vm, 2));
    vm.checkpoint();
    return 0;
}

int32_t tatflow::sub(TatVM& vm)
{
    return apply(vm, [](int32_t v, int32_t value) { return wrap(int64_t(v) - value); });
}

int32_t tatflow::mul(TatVM& vm)
{
    // A product of two 32-bit values fits in 64 bits, so only the narrowing loses anything: 65536
    // * 65536 is 4294967296 and is stored as 0.
    return apply(vm, [](int32_t v, int32_t value) { return wrap(int64_t(v) * value); });
}

int32_t tatflow::div(TatVM& vm)
{
    return apply(vm, [](int32_t v, int32_t value) { return traps(v, value) ? v : v / value; });
}

int32_t tatflow::mod(TatVM& vm)
{
    return apply(vm, [](int32_t v, int32_t value) { return traps(v, value) ? v : v % value; });
}

int32_t tatflow::inc(TatVM& vm)
{
    if (int32_t* v = target(vm))
        *v = wrap(int64_t(*v) + 1);
    return 0;
}

int32_t tatflow::dec(TatVM& vm)
{
    if (int32_t* v = target(vm))
        *v = wrap(int64_t(*v) - 1);
    return 0;
}

int32_t tatflow::rnd(TatVM& vm)
{
    int32_t* v = target(vm);
    const int32_t low = tatargs::getIntArg(vm, 2);
    const int32_t high = tatargs::getIntArg(vm, 3);
    // A bound of 0 or less has no remainder to take: the value stays.
    if (!v || high <= 0)
        return 0;
    // The remainder lies in 0 to high - 1, and one below low is raised to low: with low 3 and high
    // 10, a remainder of 1 gives 3 and 7 stays 7. If low is not below high, the value becomes
    // high.
    const int32_t r = static_cast<int32_t>(RRandomUtil::global().next() % static_cast<uint32_t>(high));
    *v = low < high ? (r >= low ? r : low) : high;
    return 0;
}

int32_t tatflow::time(TatVM& vm)
{
    if (int32_t* v = target(vm))
        *v = 0;
    return 0;
}

int32_t tatflow::ifCondition(TatVM& vm)
{
    // The arguments are up to two jump targets followed by conditions, with "&" or "|" between
    // them. Evaluation runs strictly from left to right with no precedence: for true | false &
    // false, the first two give true and the last step makes the whole false.
    enum class Connector { kNone, kAnd, kOr };
    std::vector<std::u16string> targets;
    bool conditionSeen = false;
    Connector connector = Connector::kNone;
    bool result = false;
    const int32_t n = tatargs::count(vm);
    for (int32_t i = 1; i <= n; ++i) {
        const std::u16string arg = tatargs::text(vm, i);
        const bool isCondition = parseCondition(arg);
        // Plain texts count as targets only before the first condition or connector, and only the
        // first two are kept; later ones fall through to the continue below.
        if (!conditionSeen && targets.size() < 2 && !isCondition && arg != u"&" && arg != u"|") {
            targets.push_back(arg);
            continue;
        }
        if (arg == u"&") {
            connector = Connector::kAnd;
        } else if (arg == u"|") {
            connector = Connector::kOr;
        } else if (isCondition) {
            std::u16string left, right, op;
            parseCondition(arg, &left, &right, &op);
            const bool holds = compare(left, op, right);
            // With no connector seen yet, the condition replaces the result, which is how the
            // first one gets in.
            result = connector == Connector::kAnd ? result && holds
                : connector == Connector::kOr     ? result || holds
                                                  : holds;
        } else {
            continue;
        }
        conditionSeen = true;
    }
    // The result starts as false, so a command without a condition never jumps.
    if (!result)
        return 0;
    // Two targets are file and label in that order; a single one is a label, passed with an empty
    // file.
    if (targets.size() == 2)
        tatargs::jump(vm, targets[0], targets[1]);
    else
        tatargs::jump(vm, u"", targets.empty() ? u"" : targets[0]);
    return 0;
}

int32_t tatflow::jump(TatVM& vm)
{
    std::u16string file, label;
    jumpTarget(vm, file, label);
    tatargs::jump(vm, file, label);
    return 0;
}

int32_t tatflow::jumpR(TatVM& vm)
{
    std::u16string file, label;
    jumpTarget(vm, file, label);
    // Without a target nothing is recorded, since a record with no jump to match it would be
    // popped by a later return.
    const TatModule* module = vm.module(vm.currentModule());
    if (!module || (file.empty() && label.empty()))
        return 0;
    std::u16string path = module->path;
    // The stored path is relative to the script folder, because returnJump passes it through
    // scriptPath: "/common/script_tat/opx3/a/b" is kept as "a/b". A path outside the folder is
    // kept whole.
    if (path.starts_with(kScriptFolder))
        path.erase(0, kScriptFolder.size());
    // The record has to be taken before the jump is asked for, while the module and code offset
    // are still those of the caller.
    vm.returnRecords.push_back({path, vm.codeOffset(), 0});
    tatargs::jump(vm, file, label);
    return 0;
}

int32_t tatflow::returnJump(TatVM& vm)
{
    if (vm.returnRecords.empty())
        return 0;
    // Copied, because pop_back destroys the element and the fields are needed after it.
    const TatVM::ReturnRecord record = vm.returnRecords.back();
    vm.returnRecords.pop_back();
    // A record without a path names no file, so the request carries just the code offset.
    if (record.path.empty()) {
        vm.jump = TatVM::JumpRequest();
        vm.jump.state = 1;
        vm.jump.codeOffset = record.codeOffset;
        return 0;
    }
    const std::u16string path = RResourceUtil::scriptPath(record.path);
    // The module is looked up first, so one that is already present is not loaded again.
    if (!vm.findModule(path))
        vm.loadModule(path);
    vm.requestReturnJump(path, record.codeOffset, static_cast<uint8_t>(record.flag),
                         static_cast<int32_t>(vm.currentModule()));
    return 0;
}
