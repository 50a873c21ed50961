/*
 * Checks how GL version strings become numbers and feature flags, and how a queried texture size
 * is bounded. Two tests look at return values; the capability test goes through setVersions, which
 * rewrites static members, so it reads them right after each call.
 */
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

TEST(RGlCapsTest, CapabilitiesFollowTheVersion)
{
    struct Case {
        const char* gl;
        bool gl15;
        bool gl20;
    };
    const Case cases[] = {
        {"2.1 Mesa 22.3.6", true, true},
        {"1.5.0", true, false},
        {"1.4.0", false, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        RGlCaps::setVersions(c.gl, "4.60");
        EXPECT_EQ(RGlCaps::hasGl15, c.gl15) << (c.gl ? c.gl : "(null)");
        EXPECT_EQ(RGlCaps::hasGl20, c.gl20) << (c.gl ? c.gl : "(null)");
        EXPECT_FLOAT_EQ(RGlCaps::glslVersion, 4.6f);
    }
    // Two null strings put both versions back to exactly 0, so the 4.6 left by the loop does not
    // linger in the static members.
    RGlCaps::setVersions(nullptr, nullptr);
    EXPECT_EQ(RGlCaps::glVersion, 0.0f);
    EXPECT_EQ(RGlCaps::glslVersion, 0.0f);
}

TEST(RGlCapsTest, TextureSizeFromTheQuery)
{
    // A negative query result falls back to 16384, while 1 << 20 (1048576) is cut down to 65535.
    EXPECT_EQ(RGlCaps::textureSizeFrom(-1), 16384);
    EXPECT_EQ(RGlCaps::textureSizeFrom(-5), 16384);
    EXPECT_EQ(RGlCaps::textureSizeFrom(8192), 8192);
    EXPECT_EQ(RGlCaps::textureSizeFrom(1 << 20), 0xFFFF);
}

} // namespace
