#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/arcade/ArcadeCore.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadeTestControl.h"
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

TEST(ArcadeLibrary, AdvertiseSoundAndFixedTitleSettings)
{
    struct Case {
        const char* ini;
        bool readable;
        uint8_t value;
    };
    const Case cases[] = {
        {"$ = 1\n", true, 1},
        {"$ = 0\n", true, 0},
        {"$ = yes\n", false, 9},
        {"", false, 9},
    };
    using Reader = bool (*)(uint8_t&);
    const std::pair<std::string, Reader> settings[] = {
        {"advertizeSound", qx::arcadelib::OpxSystemSetting_getAdvertizeSound},
        {"fixedTitle", qx::arcadelib::OpxSystemSetting_getFixedTitle},
    };
    for (const auto& [key, read] : settings) {
        for (const Case& c : cases) {
            std::string ini = c.ini;
            if (!ini.empty())
                ini.replace(0, 1, key);
            qx::test::TempDir dir;
            dir.write("arcade.ini", ini);
            qx::arcadelib::loadSettings(dir.path().string());
            uint8_t value = 9;
            EXPECT_EQ(read(value), c.readable) << ini;
            EXPECT_EQ(value, c.value) << ini;
        }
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

TEST(ArcadeLibrary, TestControlAnswersTheCabinetCalls)
{
    namespace control = qx::arcadelib::testControl;
    control::reset();
    EXPECT_FALSE(qx::arcadelib::Core_isExitNeeded());
    EXPECT_FALSE(qx::arcadelib::Error_isOccurred());
    control::setSwitchOn(15, true);
    control::setSwitchOn(32, true);
    control::setSwitchOn(-1, true);
    for (const int32_t sw : {-1, 0, 14, 15, 31, 32})
        EXPECT_EQ(qx::arcadelib::Input_isOnNow(sw), sw == 15) << sw;
    control::setExitNeeded(true);
    control::setErrorOccurred(true);
    control::setSequencePlaying(true);
    EXPECT_TRUE(qx::arcadelib::Core_isExitNeeded());
    EXPECT_TRUE(qx::arcadelib::Error_isOccurred());
    EXPECT_TRUE(qx::arcadelib::Sequence_isPlaying());
    qx::arcadelib::Core_execute();
    qx::arcadelib::Core_exitGame(true);
    qx::arcadelib::Core_exitGame(false);
    EXPECT_EQ(control::executeCalls(), 1);
    EXPECT_EQ(control::exitGameCalls(), (std::vector<bool>{true, false}));
    control::reset();
    EXPECT_FALSE(qx::arcadelib::Input_isOnNow(15));
    EXPECT_TRUE(control::exitGameCalls().empty());
}
