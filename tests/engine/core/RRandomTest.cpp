/*
 * Checks the xorshift generator RRandomXor32 against known sequences and states, then the
 * RRandomUtil helpers that draw through a generator published for the whole process. Several cases
 * step two generators with equal state side by side, so matching values show that a helper drew as
 * often as expected and altered the bits only as expected. The fixture publishes its own generator
 * before each utility case and withdraws it afterwards, because RRandomUtil refers to that very
 * object and it dies with the fixture.
 */
#include "engine/core/RRandomUtil.h"
#include "engine/core/RRandomXor32.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

TEST(RRandomXor32, PublishedStateGivesMarsagliasSequence) {
    RRandomXor32 r;
    r.seed4(88675123u, 123456789u, 362436069u, 521288629u);
    const uint32_t expected[] = {3701687786u, 458299110u, 2500872618u, 3633119408u, 516391518u};
    for (uint32_t value : expected)
        EXPECT_EQ(r.next(), value);
}

// An all-zero state is a fixed point of xorshift and would yield 0 for good, so four zero seeds
// have to be replaced.
TEST(RRandomXor32, FourZeroSeedsSelectThePublishedState) {
    RRandomXor32 zero;
    zero.seed4(0, 0, 0, 0);
    RRandomXor32 published;
    published.seed4(88675123u, 123456789u, 362436069u, 521288629u);
    uint32_t state[4];
    zero.getState(state);
    EXPECT_EQ(state[0], 88675123u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(zero.next(), published.next());
}

TEST(RRandomXor32, ConstructionAndSingleSeedFillTheFixedWords) {
    RRandomXor32 fresh;
    uint32_t state[4];
    fresh.getState(state);
    EXPECT_EQ(state[0], 0u);
    EXPECT_EQ(state[1], 123456789u);
    EXPECT_EQ(state[2], 362436069u);
    EXPECT_EQ(state[3], 521288629u);
    // With word 0 at zero only the mixed word 1 is left: 3701687786 ^ 88675123 ^ (88675123 >> 19)
    // = 3656013424, the published first value without word 0's share.
    EXPECT_EQ(fresh.next(), 3656013424u);

    RRandomXor32 seeded;
    seeded.next();
    seeded.seed(77u);
    seeded.getState(state);
    EXPECT_EQ(state[0], 77u);
    EXPECT_EQ(state[1], 123456789u);
    EXPECT_EQ(state[3], 521288629u);

    // The interface's four-word seed of a one-word generator takes the first word.
    RRandom32& base = seeded;
    base.seed4(5u, 6u, 7u, 8u);
    seeded.getState(state);
    EXPECT_EQ(state[1], 6u);
    EXPECT_EQ(base.maxValue(), 0xFFFFFFFFu);
    EXPECT_EQ(base.floatResolution(), 0xFFFFFu);
}

TEST(RRandomXor32, FloatFormsStayInTheirIntervals) {
    RRandomXor32 r;
    r.seed(12345u);
    for (int i = 0; i < 200000; ++i) {
        const float co = r.nextFloat();
        ASSERT_GE(co, 0.0f);
        ASSERT_LT(co, 1.0f);
        const float oc = r.nextFloatOpenLow();
        ASSERT_GT(oc, 0.0f);
        ASSERT_LE(oc, 1.0f);
        const float cc = r.nextFloatClosed();
        ASSERT_GE(cc, 0.0f);
        ASSERT_LE(cc, 1.0f);
        const float oo = r.nextFloatOpen();
        ASSERT_GT(oo, 0.0f);
        ASSERT_LT(oo, 1.0f);
    }
}

TEST(RRandomXor32, FloatsUseTheTopTwentyBitsOfOneDraw) {
    RRandomXor32 a;
    RRandomXor32 b;
    for (int i = 0; i < 1000; ++i) {
        // Twenty bits fit a float's 24-bit significand, so the division by 2^20 is exact and
        // ASSERT_EQ is fair: a draw of 0x80000000 gives 524288 / 1048576 = 0.5.
        const uint32_t top = b.next() >> 12;
        ASSERT_EQ(a.nextFloat(), static_cast<float>(top) / 1048576.0f);
    }
    RRandomXor32 c;
    RRandomXor32 d;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(c.nextFloatOpenLow(), 1.0f - d.nextFloat());
}

class RRandomUtilTest : public ::testing::Test {
protected:
    void SetUp() override { RRandomUtil::setGlobal(&m_generator); }
    void TearDown() override { RRandomUtil::setGlobal(nullptr); }
    RRandomXor32 m_generator;
};

TEST_F(RRandomUtilTest, RangeBoundsInEitherOrder) {
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(RRandomUtil::range(5, 5), 5);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t v = RRandomUtil::range(7, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    for (int i = 0; i < 2000; ++i) {
        // The span of 3000000001 values does not fit int32_t, so a signed 32-bit width would
        // overflow.
        const int32_t v = RRandomUtil::range(-1000000000, 2000000000);
        ASSERT_GE(v, -1000000000);
        ASSERT_LE(v, 2000000000);
    }
}

TEST_F(RRandomUtilTest, WholeRangeReturnsRawValues) {
    RRandomXor32 twin;
    for (int i = 0; i < 100; ++i) {
        // Here the span is 2^32, which wraps to 0 in 32 bits and cannot scale a draw; the raw
        // value is returned instead.
        const int32_t v = RRandomUtil::range(std::numeric_limits<int32_t>::max(),
                                             std::numeric_limits<int32_t>::min());
        ASSERT_EQ(static_cast<uint32_t>(v), twin.next());
    }
}

TEST_F(RRandomUtilTest, RangeDrawsOnceFromThePublishedGenerator) {
    RRandomXor32 twin;
    RRandomUtil::range(0, 9);
    EXPECT_EQ(&RRandomUtil::global(), &m_generator);
    twin.next();
    EXPECT_EQ(m_generator.next(), twin.next());

    // Without a published generator the built-in one serves, never null.
    RRandomUtil::setGlobal(nullptr);
    EXPECT_EQ(&RRandomUtil::global(), &RRandomUtil::builtIn());
    const int32_t v = RRandomUtil::range(1, 6);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 6);
}

}
