#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arcade/ArcadeConfig.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadePyne.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/support/TempDir.h"

using qx::arcadelib::ArcadeConfig;
using qx::arcadelib::ArcadeSettings;

namespace {

ArcadeConfig read(const std::string& text, std::vector<std::string>& warnings)
{
    ArcadeSettings settings;
    settings.parse(text);
    return ArcadeConfig::read(settings, true, warnings);
}

}

TEST(ArcadeConfig, ReadsEachKey)
{
    struct Case {
        const char* line;
        bool (*check)(const ArcadeConfig&);
    };
    const Case cases[] = {
        {"gameServerHost = gs.example.net", [](const ArcadeConfig& c) { return c.gameServerHost == "gs.example.net"; }},
        {"gameServerPort = 8080", [](const ArcadeConfig& c) { return c.gameServerPort == 8080; }},
        {"cabinetSerial = ABC12345678", [](const ArcadeConfig& c) { return c.cabinetSerial == "ABC12345678"; }},
        {"locationId = 4321", [](const ArcadeConfig& c) { return c.locationId == 4321; }},
        {"locationId = -1", [](const ArcadeConfig& c) { return c.locationId == -1; }},
        {"closingTime = 22:30", [](const ArcadeConfig& c) { return c.closingTime == 22 * 60 + 30; }},
        {"dataRoot = /srv/qx data", [](const ArcadeConfig& c) { return c.dataRoot == "/srv/qx data"; }},
        {"startMode = 5", [](const ArcadeConfig& c) { return c.startMode == 5; }},
        {"platformUiTimeout = 3", [](const ArcadeConfig& c) { return c.platformUiTimeoutSeconds == 3; }},
        {"freePlay = 1", [](const ArcadeConfig& c) { return c.freePlay; }},
        {"credits = 7", [](const ArcadeConfig& c) { return c.credits == 7; }},
        {"fixedTitle = 0", [](const ArcadeConfig& c) { return c.fixedTitle == 0; }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        EXPECT_TRUE(c.check(read(std::string("# operator settings\n") + c.line + "\n", warnings))) << c.line;
        EXPECT_TRUE(warnings.empty()) << c.line;
    }
}

TEST(ArcadeConfig, RefusesBadValuesWithTheirLineAndKeepsTheDefault)
{
    struct Case {
        const char* line;
        const char* key;
    };
    const Case cases[] = {
        {"gameServerPort = 0", "gameServerPort"},
        {"gameServerPort = 65536", "gameServerPort"},
        {"gameServerPort = 80x", "gameServerPort"},
        {"cabinetSerial = ABC1234567", "cabinetSerial"},
        {"cabinetSerial = ABC123456789", "cabinetSerial"},
        {"locationId = 65536", "locationId"},
        {"closingTime = 25:00", "closingTime"},
        {"closingTime = 9:30", "closingTime"},
        {"startMode = -1", "startMode"},
        {"platformUiTimeout = soon", "platformUiTimeout"},
        {"gameServerHost = a host", "gameServerHost"},
        {"freePlay = yes", "freePlay"},
    };
    const ArcadeConfig defaults;
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const ArcadeConfig config = read(std::string("startMode = 0\n\n") + c.line + "\n", warnings);
        ASSERT_EQ(warnings.size(), 1u) << c.line;
        EXPECT_EQ(warnings[0], std::string("arcade.ini:3: bad value of \"") + c.key + "\", the default is kept");
        EXPECT_EQ(config.gameServerPort, defaults.gameServerPort) << c.line;
        EXPECT_EQ(config.cabinetSerial, defaults.cabinetSerial) << c.line;
        EXPECT_EQ(config.locationId, defaults.locationId) << c.line;
        EXPECT_EQ(config.closingTime, defaults.closingTime) << c.line;
        EXPECT_EQ(config.startMode, defaults.startMode) << c.line;
        EXPECT_EQ(config.platformUiTimeoutSeconds, defaults.platformUiTimeoutSeconds) << c.line;
        EXPECT_EQ(config.gameServerHost, defaults.gameServerHost) << c.line;
        EXPECT_EQ(config.freePlay, defaults.freePlay) << c.line;
    }
}

TEST(ArcadeConfig, WarnsOfAnUnknownKeyOnceAtItsLastLine)
{
    std::vector<std::string> warnings;
    read("gameserverhost = a\nfreePlay = 1\ngameserverhost = b\n", warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{"arcade.ini:3: unknown key \"gameserverhost\""});
}

TEST(ArcadeConfig, NoFileGivesTheDefaults)
{
    qx::test::TempDir dir;
    qx::arcadelib::loadSettings(dir.path().string());
    qx::arcadelib::testControl::reset();
    const ArcadeConfig config = qx::arcadelib::config();
    EXPECT_TRUE(config.freePlay);
    EXPECT_EQ(config.credits, 0);
    EXPECT_EQ(config.gameServerHost, "");
    EXPECT_EQ(config.gameServerPort, 80);
    EXPECT_EQ(config.cabinetSerial.size(), ArcadeConfig::kSerialLength);
    EXPECT_EQ(config.locationId, 0);
    EXPECT_FALSE(config.closingTime);
    EXPECT_EQ(config.startMode, 0);
    EXPECT_EQ(config.dataRoot, "");
    EXPECT_EQ(config.platformUiTimeoutSeconds, 10);
    EXPECT_FALSE(config.advertizeSound);
    EXPECT_TRUE(qx::arcadelib::Credit_isFreePlay());
    EXPECT_TRUE(std::u16string(qx::arcadelib::TrevixAuth_getTarvoGsServerName()).empty());
    EXPECT_FALSE(qx::arcadelib::Pyne_isDBAlive()) << "no host: the card service is offline";
    EXPECT_TRUE(qx::arcadelib::Pyne_isReaderDetected());
    EXPECT_FALSE(qx::arcadelib::Pyne_isBusy());
    int32_t seconds = 0;
    EXPECT_TRUE(qx::arcadelib::OpxSystemSetting_getTimeToClosingTime(seconds));
    EXPECT_EQ(seconds, -1);
    dir.write(ArcadeSettings::kFileName, "");
    qx::arcadelib::loadSettings(dir.path().string());
    EXPECT_FALSE(qx::arcadelib::Credit_isFreePlay()) << "a file without the key does not play free";
    qx::arcadelib::loadSettings("");
}
