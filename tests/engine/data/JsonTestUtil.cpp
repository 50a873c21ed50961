/*
 * Builds byte blocks and random value trees for the JSON tests, compares trees deeply and prints
 * them for failure messages. randomTree calls itself with a falling depth and takes its leaves
 * from randomScalar, which in turn uses randomText and blockOf. All randomness comes from the
 * caller's generator, so an equal generator state gives the same tree again. The comparison and
 * the printing walk arrays by index and tables by iterator.
 */
#include "JsonTestUtil.h"

#include <cstring>

#include "engine/core/RTextConverter.h"

namespace qx::test {

rs_ptr<RMemBlock> blockOf(const void* bytes, size_t size)
{
    rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(size), 4);
    // data() of an empty vector may be null, and memcpy must not get a null pointer even for zero
    // bytes.
    if (size)
        std::memcpy(block->data(), bytes, size);
    return block;
}

rs_ptr<RMemBlock> blockOf(const std::string& bytes) { return blockOf(bytes.data(), bytes.size()); }
rs_ptr<RMemBlock> blockOf(const std::vector<uint8_t>& bytes) { return blockOf(bytes.data(), bytes.size()); }

std::string utf8(const std::u16string& text)
{
    std::string out;
    RTextConverter::toStdString(out, text.data(), text.size(), RTextEncoding::UTF8);
    return out;
}

// Each unit is written by itself, so surrogates, paired or alone, pass through unchanged: 0x3042
// becomes 30 42 in big-endian order and 42 30 otherwise.
std::string utf16Bytes(const std::u16string& text, bool bigEndian)
{
    std::string out;
    for (char16_t u : text) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

bool jsonEqual(const RJsonValue& a, const RJsonValue& b)
{
    // Kinds are never converted to each other, so Int 1 and Real 1.0 are unequal.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case RJsonValue::Null:
        return true;
    case RJsonValue::Bool:
        return a.toBool() == b.toBool();
    case RJsonValue::Int:
        return a.toInt() == b.toInt();
    case RJsonValue::Real: {
        const float x = a.toReal();
        const float y = b.toReal();
        // Comparing bits tells 0.0 from -0.0 and lets a NaN equal one with the same bits, neither
        // of which == would do.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case RJsonValue::String:
        return a.stringLength() == b.stringLength() &&
               std::u16string_view(a.stringData(), a.stringLength()) == std::u16string_view(b.stringData(), b.stringLength());
    case RJsonValue::Binary: {
        const rs_ptr<RMemBlock> x = a.binary();
        const rs_ptr<RMemBlock> y = b.binary();
        // A null block counts as an empty binary, and the contents are not touched when both sizes
        // are zero.
        const int32_t xs = x ? x->size() : 0;
        const int32_t ys = y ? y->size() : 0;
        return xs == ys && (xs == 0 || std::memcmp(x->data(), y->data(), static_cast<size_t>(xs)) == 0);
    }
    case RJsonValue::Array:
        if (a.count() != b.count())
            return false;
        for (int32_t i = 0; i < a.count(); ++i) {
            if (!jsonEqual(a.at(i), b.at(i)))
                return false;
        }
        return true;
    case RJsonValue::Table:
        if (a.count() != b.count())
            return false;
        // With equal counts, finding each key of a in b is enough, whatever the order of entries.
        // This relies on keys being unique within a table.
        for (auto it = a.tableBegin(), end = a.tableEnd(); !(it == end); ++it) {
            bool found = false;
            const RJsonValue other = b.find(it.key(), found);
            if (!found || !jsonEqual(it.value(), other))
                return false;
        }
        return true;
    }
    return false;
}

std::string describe(const RJsonValue& v)
{
    switch (v.type()) {
    case RJsonValue::String:
        return "\"" + utf8(v.toString()) + "\"";
    case RJsonValue::Binary: {
        const rs_ptr<RMemBlock> b = v.binary();
        // Only the size is printed, so two binaries that differ in content alone look the same in
        // a message.
        return "binary(" + std::to_string(b ? b->size() : 0) + ")";
    }
    case RJsonValue::Array: {
        std::string s = "[";
        for (int32_t i = 0; i < v.count(); ++i)
            s += (i ? "," : "") + describe(v.at(i));
        return s + "]";
    }
    case RJsonValue::Table: {
        // Each entry ends in a comma and text is not escaped, as in {"a":1,}: the result is for
        // reading, not for parsing.
        std::string s = "{";
        for (auto it = v.tableBegin(), end = v.tableEnd(); !(it == end); ++it)
            s += "\"" + utf8(it.key()) + "\":" + describe(it.value()) + ",";
        return s + "}";
    }
    default:
        return utf8(v.toString());
    }
}

namespace {

// Makes up to 11 picks: half are plain letters, three in ten come from the special list, one in
// ten is a surrogate pair and one in ten is a wider single unit. A pair adds two units, so the
// text can be longer than 11.
std::u16string randomText(std::mt19937& rng)
{
    static const char16_t kSpecial[] = {u'"', u'\\', u'/', 0x01, 0x08, 0x09, 0x0A, 0x0C, 0x0D, 0x1F,
                                        0x7F, 0xA0, 0xAD, 0xA1, 0x3042, 0xFF5E, u' ', u'a', u'Z', u'0'};
    std::u16string s;
    const int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
        const uint32_t pick = rng() % 10;
        if (pick < 5) {
            s.push_back(static_cast<char16_t>(u'a' + rng() % 26));
        } else if (pick < 8) {
            s.push_back(kSpecial[rng() % (sizeof kSpecial / sizeof kSpecial[0])]);
        } else if (pick < 9) {
            // A supplementary character as a proper pair.
            const uint32_t cp = 0x10000 + rng() % 0xFFFFF;
            // cp runs from 0x10000 to 0x10FFFE, so the shifted value fits ten bits. The low half
            // needs no subtraction because 0x10000 has its low ten bits clear: 0x1F600 gives
            // 0xD83D and 0xDE00.
            s.push_back(static_cast<char16_t>(0xD800 | ((cp - 0x10000) >> 10)));
            s.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
        } else {
            // The largest value is 0x20 + 0xCFFF = 0xD01F, which stays below the surrogates at
            // 0xD800.
            const char16_t u = static_cast<char16_t>(0x20 + rng() % 0xD000);
            s.push_back(u);
        }
    }
    return s;
}

RJsonValue randomScalar(std::mt19937& rng)
{
    // Values 6 and 7 both reach the default, so strings come up twice as often as any other case.
    switch (rng() % 8) {
    case 0:
        return {};
    case 1:
        return RJsonValue(rng() % 2 == 0);
    case 2:
        return RJsonValue(static_cast<int32_t>(rng()));
    case 3:
        return RJsonValue(static_cast<int32_t>(rng() % 2001) - 1000);
    case 4:
        // Quarters from -1000 to 1000 are exact in a float and need at most two decimals, so their
        // text form loses nothing.
        return RJsonValue(static_cast<float>(static_cast<int32_t>(rng() % 8001) - 4000) / 4.0f);
    case 5: {
        std::vector<uint8_t> bytes(1 + rng() % 40);
        // About three bytes in four are zero, which makes runs of zeros common.
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 0);
        RJsonValue v;
        v.setBinary(blockOf(bytes));
        return v;
    }
    default:
        return RJsonValue(std::u16string_view(randomText(rng)));
    }
}

} // namespace

RJsonValue randomTree(std::mt19937& rng, int depth)
{
    // One roll decides the kind: 0 to 3 a scalar, 4 to 6 an array, 7 to 9 a table. At depth zero
    // it is always a scalar, which ends the recursion.
    const uint32_t pick = rng() % 10;
    if (depth <= 0 || pick < 4)
        return randomScalar(rng);
    RJsonValue v;
    const int n = static_cast<int>(rng() % 14);
    if (pick < 7) {
        v.setArray();
        // About a third of the arrays hold nothing but integers, up to 69999 and so beyond 16
        // bits.
        const bool numeric = rng() % 3 == 0;
        for (int i = 0; i < n; ++i)
            v.push(numeric ? RJsonValue(static_cast<int32_t>(rng() % 70000)) : randomTree(rng, depth - 1));
    } else {
        v.setTable();
        for (int i = 0; i < n; ++i) {
            // Keys come from the same generator as strings, so they may be empty or repeat within
            // a table.
            std::u16string key = randomText(rng);
            if (key == u"$binary")
                key += u"x";
            v.set(key, randomTree(rng, depth - 1));
        }
    }
    return v;
}

// Each round moves the tree into a new outer array, so it is not copied per level. Two levels
// around v give [[v]], and zero levels return inner as it came.
RJsonValue nestedArrays(int levels, RJsonValue inner)
{
    for (int i = 0; i < levels; ++i) {
        RJsonValue outer;
        outer.setArray();
        outer.push(std::move(inner));
        inner = std::move(outer);
    }
    return inner;
}

} // namespace qx::test
