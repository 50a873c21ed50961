/*
 * Runs Mov commands through the script manager to check how an argument text becomes an integer,
 * and calls parseCondition directly to check how a condition splits into its left side, operator
 * and right side.
 */
#include "script/TatCommandArgs.h"

#include "tests/script/TatManagerTestRoot.h"

class TatCommandArgsTest : public TatManagerTestRoot {};

TEST_F(TatCommandArgsTest, IntegerArgumentsReadNamesThenNumbers)
{
    const struct {
        const char* argument;
        int32_t expected;
    } cases[] = {{",POS_LEFT", -60}, {",12", 12}, {",12abc", 12}, {",+5", 0}, {"", 0}};
    for (const auto& c : cases) {
        // The preset 77 lets an expected 0 prove that the command wrote the slot: ",+5" and a
        // missing argument both store 0, while ",12abc" keeps its leading 12.
        manager->namedValues[38] = 77;
        ASSERT_TRUE(run("args", std::string("<Mov IF_RAND") + c.argument + ">\n"));
        EXPECT_EQ(value(u"IF_RAND"), c.expected) << c.argument;
    }
}

TEST(TatParseConditionTest, SplitsIntoLeftOperatorAndRight)
{
    const struct {
        const char16_t* text;
        bool ok;
        const char16_t* left;
        const char16_t* op;
        const char16_t* right;
    } cases[] = {
        {u"( Count >= 3 )", true, u"Count", u">=", u"3"},
        {u"(A==B)", true, u"A", u"==", u"B"},
        {u"(A = B)", true, u"A", u"=", u"B"},
        {u"(A!=B extra)", true, u"A", u"!=", u"B"},
        {u"(A)", true, u"A", u"", u""},
        {u"A == B", false, u"", u"", u""},
        {u"(A == B", false, u"", u"", u""},
        {u"(", false, u"", u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string left, right, op;
        // The output pointers are optional, and leaving them out must not change the verdict.
        EXPECT_EQ(parseCondition(c.text), c.ok);
        EXPECT_EQ(parseCondition(c.text, &left, &right, &op), c.ok);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(op, c.op);
        EXPECT_EQ(right, c.right);
    }
}
