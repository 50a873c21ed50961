#include "engine/core/RByteReader.h"

#include <gtest/gtest.h>

TEST(RByteReader, ReadsFieldsInBothByteOrdersAndStopsAtTheEnd)
{
    const uint8_t bytes[] = { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07 };
    RByteReader r(bytes, sizeof bytes);
    uint16_t a = 0;
    uint32_t b = 0;
    ASSERT_TRUE(r.u16(a));
    EXPECT_EQ(a, 0x0201);
    ASSERT_TRUE(r.u32be(b));
    EXPECT_EQ(b, 0x03040506u);
    EXPECT_FALSE(r.u16(a)); // one byte left
    EXPECT_EQ(a, 0x0201);   // output untouched
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.remaining(), 1u);
}

TEST(RByteReader, SubRangesOutsideTheDataFail)
{
    const uint8_t bytes[4] = {};
    RByteReader r(bytes, sizeof bytes);
    EXPECT_TRUE(r.sub(4, 0).ok());
    EXPECT_FALSE(r.sub(2, 3).ok());
    EXPECT_FALSE(r.sub(SIZE_MAX, 2).ok());
    EXPECT_FALSE(r.seek(5));
    uint32_t v;
    EXPECT_FALSE(r.peekLE(1, v));
}
