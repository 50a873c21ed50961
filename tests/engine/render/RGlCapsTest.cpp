#include "engine/render/RGlCaps.h"

#include <gtest/gtest.h>

namespace {

TEST(RGlCapsTest, VersionParseTable)
{
    struct Case {
        const char* text;
        float version;
    };
    const Case cases[] = {
        {"2.1 Mesa 22.3.6", 2.1f},
        {"1.4.0", 1.4f},
        {"4.60", 4.6f},       // one digit of each number counts
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4.5f},
        {"1.5", 1.5f},
        {"OpenGL ES 3.2 Mesa", 3.2f},
        {"3", 3.0f},
        {"", 0.0f},
        {nullptr, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RGlCaps::parseVersion(c.text), c.version) << (c.text ? c.text : "(null)");
}

TEST(RGlCapsTest, TextureSizeFromTheQuery)
{
    EXPECT_EQ(RGlCaps::textureSizeFrom(-1), 16384);
    EXPECT_EQ(RGlCaps::textureSizeFrom(-5), 16384);
    EXPECT_EQ(RGlCaps::textureSizeFrom(8192), 8192);
    EXPECT_EQ(RGlCaps::textureSizeFrom(1 << 20), 0xFFFF);
}

} // namespace
