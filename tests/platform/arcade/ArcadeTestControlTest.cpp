#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/arcade/ArcadeBackup.h"
#include "platform/arcade/ArcadeCallLog.h"
#include "platform/arcade/ArcadeCore.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/arcade/ArcadePyne.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/support/TempDir.h"

namespace arcade = qx::arcadelib;
namespace control = qx::arcadelib::testControl;

namespace {

class ArcadeTestControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        arcade::loadSettings(m_dir.path().string());
        control::reset();
    }
    void TearDown() override
    {
        arcade::loadSettings("");
        control::reset();
    }

    qx::test::TempDir m_dir;
};

bool contains(const std::vector<std::string>& log, const std::string& call)
{
    return std::find(log.begin(), log.end(), call) != log.end();
}

}

TEST_F(ArcadeTestControlTest, WaitPlatformUiTimesOutWhileTheWindowIsClosed)
{
    using namespace std::chrono_literals;
    EXPECT_TRUE(arcade::waitPlatformUi(0ms)) << "up by default";
    control::setPlatformUiReady(false);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(arcade::waitPlatformUi(30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, 30ms);
    std::thread opener([] {
        std::this_thread::sleep_for(20ms);
        control::setPlatformUiReady(true);
    });
    EXPECT_TRUE(arcade::waitPlatformUi(10s)) << "woken when the window opens";
    opener.join();
    EXPECT_EQ(arcade::config().platformUiTimeoutSeconds, 10);
}

TEST_F(ArcadeTestControlTest, CallLogHoldsEachCallWithItsArguments)
{
    control::setFreePlay(true);
    arcade::SequenceResult result{};
    arcade::Sequence_beginPlay({true, 111, 0}, result, 1);
    arcade::Sequence_continuePlay({true, 111}, {true, 111, 1}, result, 1);
    arcade::Pyne_sendLog(42, 0, 1);
    arcade::Input_isOn(6);
    arcade::Core_exitGame(false);
    const std::vector<std::string> expected = {
        "Sequence_beginPlay({1, 111, 0}, 1)",
        "Sequence_continuePlay({1, 111}, {1, 111, 1}, 1)",
        "Pyne_sendLog(42, 0, 1)",
        "Input_isOn(6)",
        "Core_exitGame(0)",
    };
    EXPECT_EQ(control::callLog(), expected);
    control::clearCallLog();
    EXPECT_TRUE(control::callLog().empty());
    for (size_t i = 0; i < arcade::calllog::kKeptCalls + 10; ++i)
        arcade::Core_execute();
    const std::vector<std::string> log = control::callLog();
    EXPECT_EQ(log.size(), arcade::calllog::kKeptCalls) << "only the latest calls are kept";
    EXPECT_TRUE(contains(log, "Core_execute()"));
}

TEST_F(ArcadeTestControlTest, CabinetAnswersWhatTheControlSets)
{
    for (int32_t sw = 0; sw < 16; ++sw)
        EXPECT_FALSE(arcade::Input_isOn(sw)) << sw;
    control::setSwitchOn(6, true);
    control::setSwitchOn(16, true);
    for (const int32_t sw : {-1, 5, 6, 7, 15, 16})
        EXPECT_EQ(arcade::Input_isOn(sw), sw == 6) << sw;
    control::setEmoneyWindowOpen(true);
    EXPECT_TRUE(arcade::Emoney_isOpenMainWindow());
    EXPECT_FALSE(arcade::Input_isOpenPewviewWindow());
    control::setPewviewWindowOpen(true);
    EXPECT_TRUE(arcade::Input_isOpenPewviewWindow());
    int32_t seconds = 0;
    control::setSecondsToClosing(1799);
    EXPECT_TRUE(arcade::OpxSystemSetting_getTimeToClosingTime(seconds));
    EXPECT_EQ(seconds, 1799);
    EXPECT_FALSE(arcade::Pyne_isDBAlive());
    control::setServerHost(u"gs.test");
    EXPECT_EQ(std::u16string(arcade::TrevixAuth_getTarvoGsServerName()), u"gs.test");
    EXPECT_TRUE(arcade::Pyne_isDBAlive()) << "alive once a host is set";
    control::setDatabaseAlive(false);
    EXPECT_FALSE(arcade::Pyne_isDBAlive());
    control::setLocationId(-1);
    EXPECT_EQ(arcade::TrevixAuth_getLocationId(), -1);
    control::setGameId(u"ABCD");
    control::setGameVersion(2, 5);
    control::setDevelop(true);
    EXPECT_EQ(std::u16string(arcade::System_getGameId()), u"ABCD");
    int32_t major = 0;
    int32_t minor = 0;
    arcade::System_getGameVersion(major, minor);
    EXPECT_EQ(major * 100 + minor, 205);
    EXPECT_TRUE(arcade::System_isDevelop());
    control::reset();
    EXPECT_FALSE(arcade::Input_isOn(6));
    EXPECT_FALSE(arcade::Emoney_isOpenMainWindow());
    EXPECT_TRUE(arcade::OpxSystemSetting_getTimeToClosingTime(seconds));
    EXPECT_EQ(seconds, -1);
    EXPECT_TRUE(std::u16string(arcade::TrevixAuth_getTarvoGsServerName()).empty());
    EXPECT_FALSE(arcade::System_isDevelop());
}

TEST_F(ArcadeTestControlTest, ClosingTimeOfTheSettingsIsWithinHalfADay)
{
    m_dir.write(arcade::ArcadeSettings::kFileName, "closingTime = 23:59\nlocationId = 77\ngameServerHost = gs.local\n");
    arcade::loadSettings(m_dir.path().string());
    int32_t seconds = 0;
    EXPECT_TRUE(arcade::OpxSystemSetting_getTimeToClosingTime(seconds));
    EXPECT_GT(seconds, -12 * 3600);
    EXPECT_LE(seconds, 12 * 3600);
    EXPECT_EQ(arcade::TrevixAuth_getLocationId(), 77);
    EXPECT_EQ(std::u16string(arcade::TrevixAuth_getTarvoGsServerName()), u"gs.local");
    EXPECT_TRUE(arcade::Pyne_isDBAlive());
}

TEST_F(ArcadeTestControlTest, RecordWrittenThroughTheControlReadsBackAfterTheNextFrame)
{
    std::array<uint8_t, 4> buffer{};
    const arcade::BackupRecord records[] = {{buffer.data(), 4}};
    ASSERT_TRUE(arcade::Backup_setupRecords(records, 1));
    EXPECT_EQ(arcade::Backup_getRecordStatus(0), 1);
    const std::array<uint8_t, 4> bytes{1, 2, 3, 4};
    EXPECT_FALSE(control::writeBackupRecord(1, bytes));
    EXPECT_FALSE(control::writeBackupRecord(0, std::span(bytes).first(3)));
    ASSERT_TRUE(control::writeBackupRecord(0, bytes));
    EXPECT_EQ(buffer, bytes);
    arcade::Core_execute();
    std::array<uint8_t, 4> restarted{};
    const arcade::BackupRecord again[] = {{restarted.data(), 4}};
    ASSERT_TRUE(arcade::Backup_setupRecords(again, 1));
    EXPECT_EQ(arcade::Backup_getRecordStatus(0), 0);
    EXPECT_EQ(restarted, bytes);
    arcade::releaseBackupRecords();
}
