#include <gtest/gtest.h>

#include <string>

#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadeSettings.h"
#include "platform/sys/SysUtf.h"
#include "tests/support/TempDir.h"

using qx::arcadelib::ArcadeSettings;

namespace {

std::string appRoot()
{
    return qx::sys::utf16ToUtf8(qx::arcadelib::System_getAppRootPath());
}

}

TEST(ArcadeSettings, ParsesKeyValueLines)
{
    ArcadeSettings settings;
    settings.parse("# comment\n; another\n  appRoot =  /data/save \r\nfreePlay=1\nnoEquals\n = nokey\nfreePlay = 0\n");
    EXPECT_EQ(settings.get("appRoot"), "/data/save");
    EXPECT_EQ(settings.get("freePlay"), "0");
    EXPECT_FALSE(settings.has("noEquals"));
    EXPECT_FALSE(settings.has(""));
    EXPECT_EQ(settings.get("missing", "fallback"), "fallback");
}

TEST(ArcadeSettings, MissingFileLeavesSettingsUnchanged)
{
    qx::test::TempDir dir;
    ArcadeSettings settings;
    settings.set("a", "1");
    EXPECT_FALSE(settings.loadFile((dir.path() / "none.ini").string()));
    EXPECT_EQ(settings.get("a"), "1");
}

TEST(ArcadeLibrary, AppRootDefaultsToTheSettingsFolder)
{
    qx::test::TempDir dir;
    qx::arcadelib::loadSettings(dir.path().string() + "/");
    EXPECT_EQ(appRoot(), dir.path().string());
    qx::arcadelib::loadSettings("");
    EXPECT_EQ(appRoot(), ".");
    qx::arcadelib::loadSettings("relative/folder");
    EXPECT_EQ(appRoot(), "relative/folder");
}

TEST(ArcadeLibrary, AppRootFromTheSettingsFile)
{
    qx::test::TempDir dir;
    struct Case {
        const char* value;
        std::string expected;
    };
    const Case cases[] = {
        {"/var/game/", "/var/game"},
        {"save", dir.path().string() + "/save"},
        {"", dir.path().string()},
    };
    for (const Case& c : cases) {
        dir.write(ArcadeSettings::kFileName, std::string("appRoot = ") + c.value + "\n");
        qx::arcadelib::loadSettings(dir.path().string());
        EXPECT_EQ(appRoot(), c.expected) << c.value;
        EXPECT_EQ(qx::arcadelib::settings().get("appRoot"), c.value);
    }
}

TEST(ArcadeLibrary, CabinetIsIdle)
{
    for (int32_t sw = 0; sw < 32; ++sw)
        EXPECT_FALSE(qx::arcadelib::Input_isOn(sw));
    EXPECT_FALSE(qx::arcadelib::Emoney_isOpenMainWindow());
    EXPECT_FALSE(qx::arcadelib::Input_isOpenPewviewWindow());
}

TEST(ArcadeLibrary, AdvertiseSoundSetting)
{
    struct Case {
        const char* ini;
        bool readable;
        uint8_t value;
    };
    const Case cases[] = {
        {"advertizeSound = 1\n", true, 1},
        {"advertizeSound = 0\n", true, 0},
        {"advertizeSound = yes\n", false, 9},
        {"", false, 9},
    };
    for (const Case& c : cases) {
        qx::test::TempDir dir;
        dir.write("arcade.ini", c.ini);
        qx::arcadelib::loadSettings(dir.path().string());
        uint8_t value = 9;
        EXPECT_EQ(qx::arcadelib::OpxSystemSetting_getAdvertizeSound(value), c.readable) << c.ini;
        EXPECT_EQ(value, c.value) << c.ini;
    }
    EXPECT_FALSE(qx::arcadelib::Sequence_isPlaying());
}

TEST(ArcadeLibrary, CreditsAndFreePlayFromTheSettingsAndTheControl)
{
    qx::test::TempDir dir;
    struct Case {
        const char* ini;
        bool freePlay;
        int32_t credits;
    };
    const Case cases[] = {
        {"", false, 0},
        {"freePlay = 1\ncredits = 3\n", true, 3},
        {"freePlay = yes\ncredits = -2\n", false, 0},
        {"credits = 2x\n", false, 0},
    };
    for (const Case& c : cases) {
        dir.write(ArcadeSettings::kFileName, c.ini);
        qx::arcadelib::loadSettings(dir.path().string());
        EXPECT_EQ(qx::arcadelib::Credit_isFreePlay(), c.freePlay) << c.ini;
        EXPECT_EQ(qx::arcadelib::Credit_getCredit(), c.credits) << c.ini;
    }
    qx::arcadelib::Control_addCredit(2);
    EXPECT_EQ(qx::arcadelib::Credit_getCredit(), 2);
    qx::arcadelib::Control_addCredit(-5);
    EXPECT_EQ(qx::arcadelib::Credit_getCredit(), 0);
    qx::arcadelib::loadSettings("");
}
