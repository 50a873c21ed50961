/*
 * Drives the coin, switch, start-up and backup paths of the cabinet code through a simulated
 * platform that the test controls. A test first sets the platform's state, then calls the manager
 * and compares what comes back.
 */
#include <gtest/gtest.h>

#include "arcade/Opx3ApiManager.h"
#include "arcade/ZNDaemonManager.h"
#include "game/app/GameMain.h"
#include "platform/arcade/ArcadeTestControl.h"
#include "tests/arcade/PlatformFixture.h"

namespace {

namespace control = qx::arcadelib::testControl;
using arcade::ZNDaemonManager;
using qx::test::PlatformFixture;

class DaemonManagerTest : public PlatformFixture {};

TEST_F(DaemonManagerTest, CoinsOfEitherKindPlayTheSoundOnce)
{
    makeManager();
    const std::vector<std::vector<int32_t>> cases = {{1, 2}, {1, 1}, {2, 2}, {2}};
    // Two coins waiting together still count as one take: {1, 2} gives true once and then false.
    for (const std::vector<int32_t>& coins : cases) {
        for (const int32_t kind : coins)
            ASSERT_TRUE(control::insertCoin(kind));
        EXPECT_TRUE(ZNDaemonManager::takeCoin()) << coins.size();
        EXPECT_FALSE(ZNDaemonManager::takeCoin());
    }
    ASSERT_TRUE(control::insertCoin(1));
    // The manager's own update takes the waiting coin, so the direct call after it finds none.
    m_manager->update();
    EXPECT_FALSE(ZNDaemonManager::takeCoin());
}

TEST_F(DaemonManagerTest, PanelSwitchesMapByTheCabinetTable)
{
    const std::pair<int32_t, uint32_t> cases[] = {
        {7, 0x1 | 0x8}, {8, 0x80000000u | 0x10}, {2, 0x20000}, {3, 0x40000}, {4, 0x80000}, {5, 0x100000},
    };
    ZNDaemonManager daemon;
    // Both ways must give the same bits: the built-in mapping with no callback, and the game's
    // converter.
    for (const bool withCallback : {false, true}) {
        daemon.setSwitchCallback(withCallback ? &GameMain::convertCabinetInput : nullptr);
        for (const auto& [number, bits] : cases) {
            control::setSwitchOn(number, true);
            uint32_t read = 0;
            daemon.readPanelSwitches(read);
            EXPECT_EQ(read, bits) << number << " callback " << withCallback;
            // Switched off again so that the next read holds the bits of one switch alone.
            control::setSwitchOn(number, false);
        }
    }
}

TEST_F(DaemonManagerTest, StartFailsWhenThePlatformWindowStaysDown)
{
    control::setPlatformUiReady(false);
    Opx3ApiManager manager;
    EXPECT_FALSE(manager.initialize());
    manager.finalize();
}

TEST_F(DaemonManagerTest, BackupRecordsTakeThePlatformsBytes)
{
    makeManager();
    const uint32_t sizes[] = {4, 3};
    m_manager->daemonManager().setupBackupRecords(sizes);
    EXPECT_TRUE(control::writeBackupRecord(1, std::vector<uint8_t>{1, 2, 3}));
    // The size must match exactly: record 1 was set up with 3 bytes, so 2 are refused.
    EXPECT_FALSE(control::writeBackupRecord(1, std::vector<uint8_t>{1, 2}));
    // A second set-up replaces the buffers the platform holds.
    m_manager->daemonManager().setupBackupRecords(sizes);
    EXPECT_TRUE(control::writeBackupRecord(0, std::vector<uint8_t>{9, 9, 9, 9}));
}

} // namespace
