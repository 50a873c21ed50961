/*
 * Checks the CRC-16 routine against fixed vectors of 0 to 256 bytes; with no bytes the result is
 * the start value 0xFFFF, even for a null pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/RCrc16.h"

namespace {

TEST(RCrc16, PublishedValues)
{
    const struct {
        std::string bytes;
        uint16_t crc;
    } cases[] = {
        {"123456789", 0x29B1},
        {"", 0xFFFF},
        {"A", 0xB915},
        {std::string(1, '\0'), 0xE1F0},
        {std::string(256, 'a'), 0x5FF0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RCrc16::compute(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes.size();
    EXPECT_EQ(RCrc16::compute(nullptr, 0), 0xFFFF);
}

} // namespace
