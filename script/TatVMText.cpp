/*
 * Turns script values into text and compares them. Both first pass references through live(),
 * which replaces one that points outside the loaded modules or their tables by null, so the table
 * lookups after it stay in range.
 */
#include "script/TatVM.h"

#include <algorithm>

using namespace tatvalue;

TatValue TatVM::live(TatValue value) const
{
    if (!isReference(value))
        return value;
    const uint32_t module = moduleOf(value);
    const uint32_t index = indexOf(value);
    // The index of a C function is not checked here, since it does not refer to a module's tables.
    if (tag(value) == kTagFunction && module == kCModule)
        return value;
    if (module >= m_modules.size())
        return kNull;
    const TatModuleTables& tables = *m_modules[module]->tables;
    const size_t count = tag(value) == kTagString ? tables.strings.size()
        : tag(value) == kTagArray                 ? tables.arrays.size()
                                                  : tables.functions.size();
    return index < count ? value : kNull;
}

// Returns null for a value that is not a string or whose reference is out of range. The pointer
// leads into the module's own table, not to a copy.
const std::u16string* TatVM::stringText(TatValue value) const
{
    if (tag(value) != kTagString || live(value) == kNull)
        return nullptr;
    return &m_modules[moduleOf(value)]->tables->strings[indexOf(value)];
}

std::u16string TatVM::valueToText(TatValue value) const
{
    if (isRaw(value))
        return RStringUtil::format(u"<pointer:0x%08X>", value);
    value = live(value);
    std::u16string text;
    switch (tag(value)) {
    case kTagNull:
        return u"null";
    case kTagTrue:
        return u"true";
    case kTagFalse:
        return u"false";
    case kTagInt:
        return RStringUtil::format(u"%d", payload(value));
    case kTagFixed:
        // Fixed values count in 1/4096: a payload of 6144 prints as 1.500.
        return RStringUtil::format(u"%.3f", double(float(payload(value)) * (1.0f / 4096.0f)));
    case kTagString:
        text = *stringText(value);
        break;
    case kTagFunction: {
        const uint32_t module = moduleOf(value);
        if (module == kCModule) {
            // These words have index 0xFFFFF, as kHost does, which is no place in m_cFunctions;
            // they must be caught before the lookup.
            if (value >= 0xFFFFF000u)
                return u"<C Function>";
            const TatCFunction function = m_cFunctions[indexOf(value)];
            return RStringUtil::format(u"<C function:0x%08X>", reinterpret_cast<uintptr_t>(function));
        }
        const TatModule& owner = *m_modules[module];
        // Below 4096 the index bits are all zero, so this is function 0, the one startModule()
        // runs.
        if (value < 4096)
            return RStringUtil::format(u"<function:\"%s\" main>", owner.header.name());
        text = RStringUtil::format(u"<function:%s>",
                                   owner.tables->strings[owner.tables->functions[indexOf(value)].name]);
        break;
    }
    default:
        return RStringUtil::format(u"<array:%d#%d>", int32_t(moduleOf(value)), int32_t(indexOf(value)));
    }
    if (text.size() > TatMessageOutput::kLimit)
        text.resize(TatMessageOutput::kLimit);
    return text;
}

// Gives 1, 0 or -1 for an order and -2 where there is none, such as two different arrays. Two
// references that are both out of range become null and compare equal.
int32_t TatVM::compareValues(TatValue a, TatValue b) const
{
    a = live(a);
    b = live(b);
    if (a == b)
        return 0;
    const auto order = [](int64_t x, int64_t y) { return x > y ? 1 : x < y ? -1 : 0; };
    if (tag(a) == tag(b)) {
        switch (tag(a)) {
        case kTagInt:
        case kTagFixed:
            return order(payload(a), payload(b));
        case kTagString: {
            const std::u16string& x = *stringText(a);
            const std::u16string& y = *stringText(b);
            // compare() may return any negative number, so its result is reduced to a sign; a
            // plain -2 would read as "no order".
            const int c = x.compare(y);
            return c > 0 ? 1 : c < 0 ? -1 : 0;
        }
        case kTagFunction:
        case kTagArray:
            return -2;
        default:
            return 0;
        }
    }
    // An integer on the left is compared in whole numbers: 3 against 2.5 is 3 against 10240 >> 12
    // = 2, giving 1. Types other than fixed count as 0.
    if (tag(a) == kTagInt)
        return order(payload(a), tag(b) == kTagFixed ? payload(b) >> 12 : 0);
    // A fixed value on the left is compared in 1/4096 units: 2.5 against 2 is 10240 against 8192.
    // The product needs 64 bits, as a payload can reach 27 bits before the factor of 4096.
    if (tag(a) == kTagFixed)
        return order(payload(a), tag(b) == kTagInt ? int64_t(payload(b)) * kFixedOneUnits : 0);
    return -2;
}
