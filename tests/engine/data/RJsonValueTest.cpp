/*
 * Pins down how a JSON value behaves once it exists: conversion between kinds, the text of reals,
 * sharing between copies, look-ups that miss, and table order. Values are built in memory through
 * the setters, and two tests check one path against another: real text against snprintf, and
 * setMembers against repeated set calls. The last test writes a value in packed form and reads it
 * back from the block.
 */
#include "engine/data/RJsonValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <limits>

#include "JsonTestUtil.h"
#include "engine/data/RRson.h"
#include "tools/rson/RRsonWriter.h"

using qx::test::blockOf;

namespace {

RJsonValue str(std::u16string_view s) { return RJsonValue(s); }

// As a condition only Null and Bool false fail; 0, 0.0 and the empty string pass. This differs
// from toBool, which gives false for those three, so the two must not be swapped.
TEST(RJsonValue, DefaultIsNullAndTestsFalse)
{
    RJsonValue v;
    EXPECT_EQ(v.type(), RJsonValue::Null);
    EXPECT_FALSE(v);
    EXPECT_FALSE(RJsonValue(false));
    EXPECT_TRUE(RJsonValue(true));
    EXPECT_TRUE(RJsonValue(0));
    EXPECT_TRUE(RJsonValue(0.0f));
    EXPECT_TRUE(str(u""));
    RJsonValue a;
    a.setArray();
    EXPECT_TRUE(a);
}

TEST(RJsonValue, ConversionTable)
{
    struct Row {
        RJsonValue value;
        bool b;
        int32_t i;
        float r;
        std::u16string s;
    };
    // Strings convert by their numeric beginning: "12abc" is 12, but " 5" is 0 because a leading
    // blank is not skipped. Reals are cut toward zero, so -2.75 gives -2. A string's toBool looks
    // only at whether it is empty, so "0" is true although the Int 0 is false.
    const Row rows[] = {
        {RJsonValue(), false, 0, 0.0f, u"null"},
        {RJsonValue(true), true, 1, 1.0f, u"true"},
        {RJsonValue(false), false, 0, 0.0f, u"false"},
        {RJsonValue(-7), true, -7, -7.0f, u"-7"},
        {RJsonValue(0), false, 0, 0.0f, u"0"},
        {RJsonValue(2.75f), true, 2, 2.75f, u"2.75"},
        {RJsonValue(-2.75f), true, -2, -2.75f, u"-2.75"},
        {str(u"-12.7"), true, -12, -12.7f, u"-12.7"},
        {str(u"12abc"), true, 12, 12.0f, u"12abc"},
        {str(u"abc"), true, 0, 0.0f, u"abc"},
        {str(u" 5"), true, 0, 0.0f, u" 5"},
        {str(u""), false, 0, 0.0f, u""},
        {str(u"0"), true, 0, 0.0f, u"0"},
        {str(u"1e3"), true, 1000, 1000.0f, u"1e3"},
        {str(u"1."), true, 1, 1.0f, u"1."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(qx::test::utf8(row.s));
        EXPECT_EQ(row.value.toBool(), row.b);
        EXPECT_EQ(row.value.toInt(), row.i);
        EXPECT_FLOAT_EQ(row.value.toReal(), row.r);
        EXPECT_EQ(row.value.toString(), row.s);
    }
}

TEST(RJsonValue, RealText)
{
    // Six significant digits are kept: 100000 still fits and gets ".0", while 1000000 turns to
    // exponent form and gets none. NaN, infinity, negative zero and denormals all read "0.0".
    const std::pair<float, std::u16string> rows[] = {
        {1.0f, u"1.0"},
        {0.5f, u"0.5"},
        {100000.0f, u"100000.0"},
        {1000000.0f, u"1e+06"},
        {-3.0f, u"-3.0"},
        {std::numeric_limits<float>::quiet_NaN(), u"0.0"},
        {std::numeric_limits<float>::infinity(), u"0.0"},
        {-0.0f, u"0.0"},
        {std::numeric_limits<float>::denorm_min(), u"0.0"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(RJsonValue(value).toString(), text) << value;
}

// The text of a real is printf's "%g" of the widened value, with ".0" when
// that reads as an integer.
TEST(RJsonValue, RealTextMatchesPrintf)
{
    // Gives an empty string on a match and the expected text otherwise, so a failed assertion
    // prints what printf would have written.
    auto check = [](float r) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(r));
        std::string expected = buf;
        if (expected.find_first_of(".e") == std::string::npos)
            expected += ".0";
        return qx::test::utf8(RJsonValue(r).toString()) == expected ? std::string() : expected;
    };
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t bits = rng();
        float r;
        std::memcpy(&r, &bits, sizeof r);
        // Random bits can also form zeros, denormals, infinities and NaNs, whose text is "0.0" by
        // rule and not printf's, so they are left out.
        if (std::isnormal(r)) {
            ASSERT_EQ(check(r), "") << r;
        }
    }
    // Reals from 1 to a million, where six digits are rounded from the
    // bits, half to even, and the rounding may carry into a new digit.
    std::uniform_real_distribution<float> range(1.0f, 1000000.0f);
    for (int i = 0; i < 20000; ++i) {
        const float r = range(rng);
        ASSERT_EQ(check(r), "") << r;
        ASSERT_EQ(check(-r), "") << r;
        // Dividing by 64 is exact and often leaves a fraction that ends in 5, which gives true
        // ties: 64008 / 64 = 1000.125 must become 1000.12, the even neighbour.
        ASSERT_EQ(check(static_cast<float>(static_cast<int32_t>(r)) / 64.0f), "") << r;
    }
    // Hand-picked ties and carries: 123456.5 goes down to 123456 and 123457.5 up to 123458, both
    // to even, while 999999.5 carries into a seventh digit and becomes 1e+06.
    for (float r : {1.0f, 999999.0f, 999999.5f, 999999.94f, 9.9999995f, 99999.95f, 123456.5f, 123457.5f, 1.0000005f,
                    0.99999994f, 1000000.0f, 1234.5625f})
        ASSERT_EQ(check(r), "") << r;
}

TEST(RJsonValue, RealEdgesOfTheTruthTestAndIntConversion)
{
    EXPECT_FALSE(RJsonValue(-0.0f).toBool());
    EXPECT_TRUE(RJsonValue(std::numeric_limits<float>::quiet_NaN()).toBool());
    // NaN and values outside the int32 range give the minimum, a fixed result where a bare C++
    // cast would be undefined. -2147483648 is in range and merely equals that result; 2147483520
    // is the largest float below 2^31 and must convert exactly.
    EXPECT_EQ(RJsonValue(std::numeric_limits<float>::quiet_NaN()).toInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(RJsonValue(3.0e9f).toInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(RJsonValue(-2147483648.0f).toInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(RJsonValue(2147483520.0f).toInt(), 2147483520);
}

TEST(RJsonValue, ContainersHaveNoTextValue)
{
    RJsonValue a;
    a.setArray();
    RJsonValue t;
    t.setTable();
    RJsonValue b;
    b.setBinary(blockOf(std::string("xy")));
    for (const RJsonValue* v : {&a, &t, &b}) {
        EXPECT_FALSE(v->toBool());
        EXPECT_EQ(v->toInt(), 0);
        EXPECT_EQ(v->toReal(), 0.0f);
    }
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves out the
    // address, which changes from run to run.
    EXPECT_EQ(qx::test::utf8(a.toString()).rfind("(array: 0x", 0), 0u);
    EXPECT_EQ(qx::test::utf8(t.toString()).rfind("(table: 0x", 0), 0u);
    EXPECT_EQ(qx::test::utf8(b.toString()).rfind("(binary: 0x", 0), 0u);
}

TEST(RJsonValue, CopiesShareArraysAndTables)
{
    RJsonValue a;
    a.setArray();
    RJsonValue copy = a;
    // The push goes through the copy and the checks through a, which fails if copying a value
    // cloned the array.
    copy.push(RJsonValue(5));
    ASSERT_EQ(a.count(), 1);
    EXPECT_EQ(a.at(0).toInt(), 5);

    RJsonValue t;
    t.setTable();
    RJsonValue tcopy = t;
    tcopy.set(u"k", str(u"v"));
    EXPECT_EQ(t.get(u"k").toString(), u"v");
    // Replacing a member releases the old one.
    t.set(u"k", RJsonValue(1));
    EXPECT_EQ(tcopy.get(u"k").toInt(), 1);
    EXPECT_EQ(t.count(), 1);
}

TEST(RJsonValue, AssignmentFromItsOwnMember)
{
    RJsonValue t;
    t.setTable();
    RJsonValue inner;
    inner.setArray();
    inner.push(str(u"kept"));
    t.set(u"a", inner);
    // Leaves the table as the only holder of the array, so the assignment below releases the last
    // outside reference to it.
    inner.clear();
    // The source lives inside the table that this assignment lets go. The new value must be
    // secured before the old one is released, or it would be read after being freed.
    t = t.get(u"a");
    ASSERT_EQ(t.type(), RJsonValue::Array);
    EXPECT_EQ(t.at(0).toString(), u"kept");

    RJsonValue holder;
    holder.setArray();
    holder.push(str(u"only"));
    RJsonValue alias = holder;
    // Makes alias the sole owner, so the next line frees the array while taking its element.
    holder.clear();
    alias = alias.at(0);
    EXPECT_EQ(alias.toString(), u"only");
}

TEST(RJsonValue, LookUpsOnTheWrongKindGiveNull)
{
    RJsonValue a;
    a.setArray();
    a.push(RJsonValue(1));
    RJsonValue t;
    t.setTable();
    // A member that is present but Null looks like a missing one by type; only the flag set by
    // find tells them apart.
    t.set(u"n", RJsonValue());
    EXPECT_EQ(a.get(u"x").type(), RJsonValue::Null);
    EXPECT_EQ(t.at(0).type(), RJsonValue::Null);
    bool found = false;
    EXPECT_EQ(t.find(u"n", found).type(), RJsonValue::Null);
    EXPECT_TRUE(found);
    t.find(u"missing", found);
    EXPECT_FALSE(found);
    // push and set apply to their own kind only.
    a.set(u"k", RJsonValue(1));
    t.push(RJsonValue(1));
    // Both counts are still 1: the calls on the wrong kind were ignored and did not convert the
    // value.
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(t.count(), 1);
}

TEST(RJsonValue, AtOutOfRangeGivesNull)
{
    RJsonValue a;
    a.setArray();
    a.push(RJsonValue(1));
    EXPECT_EQ(a.at(1).type(), RJsonValue::Null);
    EXPECT_EQ(a.at(-1).type(), RJsonValue::Null);
    const RJsonValue packed = RJsonValue::fromPacked(nullptr, {});
    EXPECT_EQ(packed.type(), RJsonValue::Null);
}

TEST(RJsonValue, TableIteratesInCodeUnitOrder)
{
    RJsonValue t;
    t.setTable();
    // The keys go in unsorted. Order is by raw code unit, with no case folding, so "B" (0x42)
    // comes before "a" (0x61), a prefix before the longer key, and U+FF5E last.
    for (const char16_t* k : {u"b", u"a", u"B", u"A", u"ab", u"", u"\uFF5E"})
        t.set(k, str(k));
    std::vector<std::u16string> keys;
    for (auto it = t.tableBegin(), end = t.tableEnd(); !(it == end); ++it) {
        keys.push_back(it.key());
        EXPECT_EQ(it.keyLength(), static_cast<int32_t>(it.key().size()));
        EXPECT_EQ(it.value().toString(), it.key());
    }
    const std::vector<std::u16string> expected = {u"", u"A", u"B", u"a", u"ab", u"b", u"\uFF5E"};
    EXPECT_EQ(keys, expected);
}

// Many members at once give the table that set gives one by one: sorted,
// each key once with its last value, present members replaced; both the
// short (insertion) and the long (stable) sort, short and stored keys.
TEST(RJsonValue, SetMembersMatchesSetInOrder)
{
    std::mt19937 random(81);
    // With the "present" key added below, the lists have 1, 10 and 301 members.
    for (int32_t count : {0, 9, 300}) {
        RJsonValue oneByOne;
        oneByOne.setTable();
        RJsonValue bulk;
        bulk.setTable();
        for (const char16_t* k : {u"k3", u"present", u"a long present key"}) {
            oneByOne.set(k, str(k));
            bulk.set(k, str(k));
        }
        std::vector<std::u16string> keys;
        for (int32_t i = 0; i < count; ++i) {
            // Forty values of n and two prefixes allow at most 80 different keys, so the list of
            // 300 is certain to repeat some. For example, an even i with n = 37 gives "k7xxx".
            const uint32_t n = random() % 40;
            keys.push_back((i % 2 ? u"a long member key " : u"k") + std::u16string(1, char16_t(u'0' + n % 10)) +
                           std::u16string(n / 10, u'x'));
        }
        keys.push_back(u"present");
        std::vector<RJsonValue::Member> members;
        for (size_t i = 0; i < keys.size(); ++i) {
            // The index serves as the value, so the result shows which of several equal keys won.
            oneByOne.set(keys[i], RJsonValue(static_cast<int32_t>(i)));
            members.push_back({keys[i], RJsonValue(static_cast<int32_t>(i))});
        }
        bulk.setMembers(members);
        ASSERT_EQ(bulk.count(), oneByOne.count()) << count;
        for (auto a = bulk.tableBegin(), b = oneByOne.tableBegin(), end = bulk.tableEnd(); !(a == end); ++a, ++b) {
            EXPECT_EQ(a.key(), b.key()) << count;
            EXPECT_EQ(a.value().type(), b.value().type()) << count;
            EXPECT_EQ(a.value().toString(), b.value().toString()) << count;
        }
    }
}

TEST(RJsonValue, ArrayIteratorPostIncrement)
{
    RJsonValue a;
    a.setArray();
    for (int i = 0; i < 3; ++i)
        a.push(RJsonValue(i * 10));
    RJsonValue::ArrayIterator it = a.arrayBegin();
    // Post-increment must return the old position, hence 0 first while the iterator already stands
    // on 10.
    EXPECT_EQ((it++).value().toInt(), 0);
    EXPECT_EQ((it++).value().toInt(), 10);
    EXPECT_EQ(it.value().toInt(), 20);
}

TEST(RJsonValue, StringsKeepTheirLengthAndNul)
{
    const char16_t units[] = {u'a', 0, u'b'};
    RJsonValue v;
    v.setString(units, 3);
    EXPECT_EQ(v.stringLength(), 3);
    // The zero in the middle is content and counts toward the length of 3; the one at index 3 is
    // the terminator after the text.
    EXPECT_EQ(v.stringData()[1], 0);
    EXPECT_EQ(v.stringData()[3], 0);
    RJsonValue copy = v;
    v.clear();
    EXPECT_EQ(copy.toString(), std::u16string(units, 3));
}

TEST(RJsonValue, BinarySharesItsBlock)
{
    const rs_ptr<RMemBlock> block = blockOf(std::string("abc"));
    RJsonValue v;
    v.setBinary(block);
    // The same pointer, so the bytes were not copied.
    EXPECT_EQ(v.binary().get(), block.get());
    EXPECT_FALSE(RJsonValue().binary());
}

TEST(RJsonValue, PackedBinaryOutlivesItsDocument)
{
    RJsonValue root;
    root.setTable();
    RJsonValue bin;
    bin.setBinary(blockOf(std::string("payload")));
    root.set(u"blob", bin);
    rs_ptr<RMemBlock> slice;
    {
        rs_ptr<RMemBlock> doc = RRsonWriter::writeBlock(root);
        // The 32-bit little-endian word at byte 8 of the block is the offset of the root value
        // from the block's start. The block is passed along so that values can hold on to it.
        RJsonValue packed = RJsonValue::fromPacked(doc->data() + RByteReader::decodeLE<uint32_t>(doc->data() + 8), doc);
        ASSERT_TRUE(packed.isPacked());
        // Both doc and packed go away at the closing brace, so the slice alone must keep the bytes
        // valid for the check below.
        slice = packed.get(u"blob").binary();
    }
    ASSERT_TRUE(slice);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slice->data()), static_cast<size_t>(slice->size())),
              "payload");
}

} // namespace
