/*
 * Pins down the 32-bit script value: how numbers and references are packed into a word, how a
 * value turns into text, and how arithmetic and comparison treat mixed kinds. Plain number checks
 * call the packing and arithmetic functions directly. Checks that need strings, functions or
 * arrays assemble a small source, link it into a TatVM and refer to its items by module and index,
 * so the order of items in the source decides the numbers expected.
 */
#include <gtest/gtest.h>

#include <memory>

#include "script/TatArithmetic.h"
#include "script/TatDataBuffer.h"
#include "script/TatVM.h"
#include "tests/script/TatVMTestSupport.h"

using namespace tatvalue;
using script_test::assemble;

namespace {

// Links an assembled image into the machine without a file.
int32_t linkImage(TatVM& vm, std::string_view source)
{
    const std::vector<uint8_t> image = assemble(source);
    auto module = std::make_unique<TatModule>(u"/mem");
    if (!module->loadImage(image.data(), image.size(), vm.messages()))
        return -1;
    // Ownership passes to the machine. The result is the module part of later references: 0 for
    // the first image linked, 1 for the second.
    return vm.linkModule(std::move(module));
}

// Gives kCModule an entry 0 whose text can be checked; no test here runs it.
int32_t noCommand(TatVM&)
{
    return 0;
}

} // namespace

TEST(TatValueTest, PackingAndTruth)
{
    struct Case {
        int32_t n;
        TatValue word;
        int32_t back;
    };
    // A word holds the sign and the low 27 bits of the number above a 4-bit tag. 134217728 is 2 to
    // the 27th, so those 27 bits are zero and it wraps to 0; INT32_MIN keeps its sign and lands on
    // -134217728.
    const Case cases[] = {
        {134217728, 0x7, 0},
        {-1, 0xFFFFFFF7, -1},
        {134217727, 0x7FFFFFF7, 134217727},
        {-134217728, 0x80000007, -134217728},
        {INT32_MIN, 0x80000007, -134217728},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makeInt(c.n), c.word) << c.n;
        EXPECT_EQ(payload(makeInt(c.n)), c.back) << c.n;
    }
    EXPECT_EQ(makeFixed(4096), kFixedOne);
    // Zero counts as true in both number kinds; of the values tried, null and false alone are
    // false.
    for (const TatValue v : {kIntZero, TatValue(kTagString), kTrue, kFixedZero, kHost})
        EXPECT_TRUE(isTrue(v)) << v;
    EXPECT_FALSE(isTrue(kNull));
    EXPECT_FALSE(isTrue(kFalse));
}

TEST(TatValueTest, TextsOfValues)
{
    TatVM vm;
    vm.prepare();
    ASSERT_TRUE(vm.registerCFunction(u"Cmd", noCommand));
    ASSERT_EQ(linkImage(vm, R"(
.name "abcdefghijklmnopqrstuvwxyz01234"
.array first i:1
.array second i:2
    pushs "hello"
    ret
.function helper
    ret
)"), 0);
    struct Case {
        TatValue value;
        std::u16string text;
    };
    // Fixed point has 12 fraction bits and prints three decimals: 6 / 4096 is 0.00146, shown as
    // 0.001. Function 0 is the main code, so helper is 1.
    const Case cases[] = {
        {0x1234, u"<pointer:0x00001234>"},
        {kNull, u"null"},
        {kTrue, u"true"},
        {kFalse, u"false"},
        {0xFFFFFFF7, u"-1"},
        {0x1000F, u"1.000"},
        {makeFixed(6), u"0.001"},
        {makeRef(kTagString, 0, 1), u"hello"},
        {kHost, u"<C Function>"},
        {makeRef(kTagFunction, 0, 0), u"<function:\"abcdefghijklmnopqrstuvwxyz01234\" main>"},
        {makeRef(kTagFunction, 0, 1), u"<function:helper>"},
        {makeRef(kTagArray, 0, 1), u"<array:0#1>"},
        // A module or index that is not there reads as null.
        {makeRef(kTagString, 3, 0), u"null"},
        {makeRef(kTagArray, 0, 9), u"null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vm.valueToText(c.value), c.text) << std::hex << c.value;
    const std::u16string command = vm.valueToText(makeRef(kTagFunction, kCModule, 0));
    EXPECT_EQ(command.rfind(u"<C function:0x", 0), 0u);
}

TEST(TatValueTest, SourceNameOfThirtyTwoUnitsHasNoTerminator)
{
    TatVM vm;
    // Thirty-two characters leave no room for a closing zero, so the name has to end by count.
    ASSERT_EQ(linkImage(vm, ".name \"abcdefghijklmnopqrstuvwxyz012345\"\n ret\n"), 0);
    EXPECT_EQ(vm.valueToText(makeRef(kTagFunction, 0, 0)), u"<function:\"abcdefghijklmnopqrstuvwxyz012345\" main>");
}

TEST(TatValueTest, DataBufferReservesInStepsOfKilobytes)
{
    TatDataBuffer buffer;
    EXPECT_EQ(buffer.lastOpcode, 52);
    // Capacity grows in multiples of 1024: one byte takes 1024, and 10 + 1500 = 1510 bytes take
    // 2048.
    buffer.reserve(1);
    EXPECT_EQ(buffer.capacity(), 1024u);
    std::vector<uint8_t> bytes(1500, 0xAB);
    buffer.write(bytes.data(), 10);
    buffer.write(bytes.data(), bytes.size());
    EXPECT_EQ(buffer.capacity(), 2048u);
    EXPECT_EQ(buffer.size(), 1510u);
    EXPECT_EQ(buffer.cursor, buffer.end);
    // Writing starts at the cursor, so moving it back overwrites byte 4 and leaves the size alone.
    buffer.cursor = buffer.begin + 4;
    buffer.writeByte(1);
    EXPECT_EQ(buffer.size(), 1510u);
    EXPECT_EQ(buffer.begin[4], 1);
    buffer.lastOpcode = 44;
    buffer.empty();
    EXPECT_EQ(buffer.begin, nullptr);
    EXPECT_EQ(buffer.capacity(), 0u);
    EXPECT_EQ(buffer.lastOpcode, 52);
}

TEST(TatValueTest, Arithmetic)
{
    using Op = TatArithmetic::Op;
    struct Case {
        Op op;
        TatValue a;
        TatValue b;
        TatValue result;
    };
    // One fixed operand makes the result fixed: 1 + 2048/4096 is 4096 + 2048 = 6144. True adds as
    // zero, and dividing by zero gives zero in the result's kind. -134217728 - 1 wraps to -1,
    // since its low 27 bits are all ones.
    const Case cases[] = {
        {Op::kDivide, makeInt(7), makeInt(2), makeInt(3)},
        {Op::kDivide, makeInt(-7), makeInt(2), makeInt(-3)},
        {Op::kRemainder, makeInt(-7), makeInt(2), makeInt(-1)},
        {Op::kMultiply, makeFixed(6144), makeFixed(8192), makeFixed(12288)},
        {Op::kAdd, makeInt(1), makeFixed(2048), makeFixed(6144)},
        {Op::kAdd, kTrue, makeInt(1), makeInt(1)},
        {Op::kSubtract, makeInt(-134217728), makeInt(1), 0xFFFFFFF7},
        {Op::kDivide, makeInt(5), makeInt(0), kIntZero},
        {Op::kRemainder, makeInt(5), makeInt(0), kIntZero},
        {Op::kDivide, makeFixed(5), makeFixed(0), kFixedZero},
        {Op::kRemainder, makeFixed(5), kIntZero, kFixedZero},
        {Op::kDivide, makeFixed(4096), makeFixed(8192), makeFixed(2048)},
        {Op::kRemainder, makeFixed(-7 * 4096), makeInt(2), makeFixed(-4096)},
        // -524288 x 4096 is INT_MIN in fixed point; mod -1 unit must not trap.
        {Op::kRemainder, makeInt(-524288), makeFixed(-1), kFixedZero},
        {Op::kDivide, makeInt(-524288), makeFixed(-1), makeFixed(0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TatArithmetic::apply(c.op, c.a, c.b), c.result)
            << "op " << int(c.op) << " a " << std::hex << c.a << " b " << c.b;
    }
    // This quotient does not fit in 32 bits and would be undefined in plain C++, so the helpers
    // define it.
    EXPECT_EQ(TatArithmetic::divide(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(TatArithmetic::remainder(INT32_MIN, -1), 0);
    EXPECT_EQ(makeInt(TatArithmetic::divide(INT32_MIN, -1)), 0x80000007u);
}

TEST(TatValueTest, Comparison)
{
    TatVM vm;
    ASSERT_EQ(linkImage(vm, ".array a i:1\n.function f\n ret\n.function g\n ret\n pushs \"same\"\n pushs \"samf\"\n"), 0);
    ASSERT_EQ(linkImage(vm, " pushs \"same\"\n ret\n"), 1);
    // Function names take string numbers too: f is 1 and g is 2, so the first pushed string is 3.
    const TatValue same0 = makeRef(kTagString, 0, 3);
    const TatValue same1 = makeRef(kTagString, 1, 1);
    ASSERT_EQ(vm.valueToText(same0), u"same");
    ASSERT_EQ(vm.valueToText(same1), u"same");
    struct Case {
        TatValue a;
        TatValue b;
        int32_t result;
    };
    // The left value sets the kind. Against integer 1, 6144 (1.5) drops to 1 and is equal; with
    // 1.5 on the left it is greater. -0.5 drops to -1, so the rounding goes down. -2 means the two
    // have no order, and strings compare by text across modules.
    const Case cases[] = {
        {same1, makeInt(0), -2},
        {makeInt(0), same1, 0},
        {makeInt(0), kNull, 0},
        {makeInt(1), makeFixed(6144), 0},
        {makeFixed(6144), makeInt(1), 1},
        {makeInt(-1), makeFixed(-2048), 0},
        {makeInt(3), makeInt(5), -1},
        {same0, same1, 0},
        {same0, makeRef(kTagString, 0, 4), -1},
        {makeRef(kTagString, 0, 0), same0, -1},
        {makeRef(kTagFunction, 0, 1), makeRef(kTagFunction, 0, 2), -2},
        {makeRef(kTagArray, 0, 0), makeRef(kTagArray, 0, 0), 0},
        {kTrue, kFalse, -2},
        {kNull, kNull, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vm.compareValues(c.a, c.b), c.result) << std::hex << c.a << " " << c.b;
}
