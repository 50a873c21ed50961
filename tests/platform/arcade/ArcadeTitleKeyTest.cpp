#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/arcade/ArcadeCore.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "platform/arcade/ArcadeTitleKey.h"
#include "tests/support/TempDir.h"

using qx::arcadelib::ArcadeTitleKey;

namespace {

const std::string kDigits = "00112233445566778899aabbccddeeffFFEEDDCCBBAA99887766554433221100";
const std::string kMaskDigits = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";
const char* const kNames[] = {ArcadeTitleKey::kTitleKey, ArcadeTitleKey::kKeyMask};

struct KeyCase {
    const char* name;
    std::string value;
    bool accepted;
};

}

TEST(ArcadeTitleKey, ParsesOnlySixtyFourHexDigits)
{
    const KeyCase cases[] = {
        {"64 digits", kDigits, true},
        {"63 digits", kDigits.substr(1), false},
        {"65 digits", kDigits + "0", false},
        {"not hex", kDigits.substr(1) + "g", false},
    };
    for (const char* name : kNames) {
        for (const KeyCase& c : cases) {
            std::vector<uint8_t> key{1, 2, 3};
            EXPECT_EQ(ArcadeTitleKey::parse(std::string(name) + " = " + c.value + "\n", name, key), c.accepted)
                << name << ": " << c.name;
            EXPECT_EQ(key.size(), c.accepted ? ArcadeTitleKey::kKeyBytes : 0u) << name << ": " << c.name;
        }
        std::vector<uint8_t> key{1};
        EXPECT_FALSE(ArcadeTitleKey::parse("other = 1\n", name, key)) << name;
        EXPECT_TRUE(key.empty());
    }
    std::vector<uint8_t> key;
    std::vector<uint8_t> mask;
    const std::string file = "titleKey=" + kDigits + "\nkeyMask = " + kMaskDigits + "\n";
    ASSERT_TRUE(ArcadeTitleKey::parse(file, ArcadeTitleKey::kTitleKey, key));
    ASSERT_TRUE(ArcadeTitleKey::parse(file, ArcadeTitleKey::kKeyMask, mask));
    EXPECT_EQ(key[0], 0x00);
    EXPECT_EQ(key[1], 0x11);
    EXPECT_EQ(key[15], 0xFF);
    EXPECT_EQ(key[16], 0xFF);
    EXPECT_EQ(key[31], 0x00);
    EXPECT_EQ(mask[0], 0x0F);
    EXPECT_EQ(mask[31], 0xF0);
    ArcadeTitleKey::wipe(key);
    EXPECT_TRUE(key.empty());
}

TEST(ArcadeTitleKey, FileMustBeOwnerOnly)
{
    namespace fs = std::filesystem;
    qx::test::TempDir dir;
    const fs::path file = dir.write(ArcadeTitleKey::kFileName, "titleKey = " + kDigits + "\nkeyMask = " + kMaskDigits + "\n");
    for (const char* name : kNames) {
        std::vector<uint8_t> key;
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(ArcadeTitleKey::loadFile(file.string(), name, key)) << name;
        EXPECT_EQ(key.size(), ArcadeTitleKey::kKeyBytes);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        EXPECT_FALSE(ArcadeTitleKey::loadFile(file.string(), name, key)) << name;
        EXPECT_TRUE(key.empty());
        EXPECT_FALSE(ArcadeTitleKey::loadFile((dir.path() / "none").string(), name, key));
    }
}

TEST(ArcadeTitleKey, SecretsNeverReachStderrOrTheCallLog)
{
    namespace fs = std::filesystem;
    namespace control = qx::arcadelib::testControl;
    qx::test::TempDir dir;
    // The settings file holds the secrets by mistake too: its warnings must
    // not print them either.
    dir.write(qx::arcadelib::ArcadeSettings::kFileName, "keyMask = " + kMaskDigits + "\ntitleKey = " + kDigits + "\n");
    const fs::path file = dir.write(ArcadeTitleKey::kFileName, "titleKey = " + kDigits + "\nkeyMask = " + kMaskDigits + "\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    testing::internal::CaptureStderr();
    qx::arcadelib::loadSettings(dir.path().string());
    control::reset();
    std::vector<uint8_t> key;
    std::vector<uint8_t> mask;
    EXPECT_TRUE(qx::arcadelib::loadTitleKey(key));
    EXPECT_TRUE(qx::arcadelib::loadKeyMask(mask));
    qx::arcadelib::Core_execute();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unknown key \"keyMask\""), std::string::npos) << err;
    std::string log;
    for (const std::string& call : control::callLog())
        log += call + "\n";
    for (const std::string& secret : {err, log}) {
        EXPECT_EQ(secret.find(kDigits.substr(0, 16)), std::string::npos) << secret;
        EXPECT_EQ(secret.find(kMaskDigits.substr(0, 16)), std::string::npos) << secret;
    }
    ArcadeTitleKey::wipe(key);
    ArcadeTitleKey::wipe(mask);
    qx::arcadelib::loadSettings("");
}
