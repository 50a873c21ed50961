#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/arcade/ArcadeTitleKey.h"
#include "tests/support/TempDir.h"

using qx::arcadelib::ArcadeTitleKey;

namespace {

const std::string kDigits = "00112233445566778899aabbccddeeffFFEEDDCCBBAA99887766554433221100";

struct KeyCase {
    const char* name;
    std::string text;
    bool accepted;
};

}

TEST(ArcadeTitleKey, ParsesOnlySixtyFourHexDigits)
{
    const KeyCase cases[] = {
        {"64 digits", "titleKey = " + kDigits + "\n", true},
        {"63 digits", "titleKey = " + kDigits.substr(1) + "\n", false},
        {"65 digits", "titleKey = " + kDigits + "0\n", false},
        {"not hex", "titleKey = " + kDigits.substr(1) + "g\n", false},
        {"missing", "other = 1\n", false},
    };
    for (const KeyCase& c : cases) {
        std::vector<uint8_t> key{1, 2, 3};
        EXPECT_EQ(ArcadeTitleKey::parse(c.text, key), c.accepted) << c.name;
        EXPECT_EQ(key.size(), c.accepted ? ArcadeTitleKey::kKeyBytes : 0u) << c.name;
    }
    std::vector<uint8_t> key;
    ASSERT_TRUE(ArcadeTitleKey::parse("titleKey=" + kDigits, key));
    EXPECT_EQ(key[0], 0x00);
    EXPECT_EQ(key[1], 0x11);
    EXPECT_EQ(key[15], 0xFF);
    EXPECT_EQ(key[16], 0xFF);
    EXPECT_EQ(key[31], 0x00);
    ArcadeTitleKey::wipe(key);
    EXPECT_TRUE(key.empty());
}

TEST(ArcadeTitleKey, FileMustBeOwnerOnly)
{
    namespace fs = std::filesystem;
    qx::test::TempDir dir;
    const fs::path file = dir.write(ArcadeTitleKey::kFileName, "titleKey = " + kDigits + "\n");
    std::vector<uint8_t> key;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(ArcadeTitleKey::loadFile(file.string(), key));
    EXPECT_EQ(key.size(), ArcadeTitleKey::kKeyBytes);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(ArcadeTitleKey::loadFile(file.string(), key));
    EXPECT_TRUE(key.empty());
    EXPECT_FALSE(ArcadeTitleKey::loadFile((dir.path() / "none").string(), key));
}
