/*
 * Reads a command's arguments from the frame on the machine's value stack and passes its requests
 * back to the machine. Numbers go through text: getIntArg takes the argument's text and valueOf
 * looks it up as a name before parsing it. parseCondition stands apart and works on text alone.
 */
#include "script/TatCommandArgs.h"

#include <vector>

#include "engine/core/RStringUtil.h"
#include "script/TatManager.h"
#include "script/TatNamedValueTable.h"
#include "script/TatVM.h"

int32_t tatargs::count(const TatVM& vm)
{
    const TatValueStack* stack = vm.stack();
    return stack ? stack->top + 1 : 0;
}

std::u16string tatargs::text(const TatVM& vm, int32_t i)
{
    // This also covers a machine without a stack, since count is 0 then, so the dereference below
    // needs no check.
    if (i < 1 || i > count(vm))
        return {};
    const TatValueStack& stack = *vm.stack();
    return vm.valueToText(stack.words[size_t(stack.base + i - 1)]);
}

int32_t tatargs::valueOf(std::u16string_view text)
{
    int32_t index = 0;
    if (findNamedValue(text, index)) {
        const TatManager* manager = TatManager::instance();
        // Without a manager there are no current values, and the table's initial value is used.
        return manager ? manager->namedValues[size_t(index)] : tatnamedvalues::table()[size_t(index)].initial;
    }
    return RStringUtil::parseNumber(text.data(), text.size()).intValue;
}

int32_t tatargs::getIntArg(const TatVM& vm, int32_t i)
{
    if (i < 1 || i > count(vm))
        return 0;
    return valueOf(text(vm, i));
}

void tatargs::jump(TatVM& vm, std::u16string_view file, std::u16string_view label)
{
    if (file.empty() && label.empty())
        return;
    vm.requestJump(file, label);
}

void tatargs::suspend(TatVM& vm)
{
    // A run state other than running is left as it is.
    if (vm.runState == TatVM::kRunning)
        vm.runState = TatVM::kSuspended;
}

bool parseCondition(std::u16string_view text, std::u16string* left, std::u16string* right, std::u16string* op)
{
    if (text.size() < 2 || text.front() != u'(' || text.back() != u')')
        return false;
    // With no outputs wanted, the call just tests for the parentheses.
    if (!left && !right && !op)
        return true;
    std::vector<std::u16string> parts;
    std::u16string part;
    auto endPart = [&] {
        if (!part.empty())
            parts.push_back(std::move(part));
        part.clear();
    };
    auto isOperator = [](char16_t c) { return c == u'!' || c == u'<' || c == u'=' || c == u'>'; };
    // "(a >= 10)" gives "a", ">=" and "10".
    for (size_t i = 0; i < text.size() && parts.size() < 3; ++i) {
        const char16_t c = text[i];
        if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
            endPart();
        } else if (isOperator(c)) {
            endPart();
            part.push_back(c);
            if (i + 1 < text.size() && text[i + 1] == u'=')
                part.push_back(text[++i]);
            endPart();
        } else {
            part.push_back(c);
        }
    }
    endPart();
    // Fills missing parts with empty text and also cuts a fourth: in "(a b c=d)" the "=" ends "c"
    // as the third part and then adds itself.
    parts.resize(3);
    if (left)
        *left = parts[0];
    if (op)
        *op = parts[1];
    if (right)
        *right = parts[2];
    return true;
}
