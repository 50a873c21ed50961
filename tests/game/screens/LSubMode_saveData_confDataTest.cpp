/*
 * Steps the save data sub mode update by update and checks what its flows do to the live settings
 * block and the sound volumes. The start-up tests dirty the live block, write records through a
 * BackupDaemon and update until the mode returns 1, so leftovers, defaults and record values can
 * be told apart. The save test goes the other way, from the sound volumes into the block. The
 * block, the daemon slot and the settings folder are shared by the whole process, so the fixture
 * and the daemon's scope reset them.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "game/app/GameSound.h"
#include "game/screens/LSubMode_saveData_confData.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "tests/game/screens/StartupSaveData.h"
#include "tests/support/TempDir.h"

using namespace SystemSaveDataLayout;
using namespace qx::test;

namespace {

class SaveDataSubModeTest : public ::testing::Test {
protected:
    void SetUp() override { qx::arcadelib::loadSettings(m_dir.path().string()); }
    void TearDown() override
    {
        qx::arcadelib::loadSettings("");
        SystemSaveData::reset();
    }

    // The updates the flow takes until it reports finished (at most 20).
    static int32_t updatesToFinish(LSubMode_saveData_confData& mode)
    {
        for (int32_t n = 1; n <= 20; ++n) {
            if (mode.update() == 1)
                return n;
        }
        // No expected count is -1, so a flow that does not end fails its test instead of hanging
        // it.
        return -1;
    }

    // A live block that differs from the defaults everywhere the test looks.
    static void dirtyLiveBlock()
    {
        installBlock([](std::vector<uint8_t>& bytes) {
            bytes[kLanguage] = 2;
            bytes[kMoney] = 77;
            bytes[kWord] = 9;
            bytes[kOperatorVolumes] = 3;
        });
    }

    TempDir m_dir;
};

TEST_F(SaveDataSubModeTest, StartupFlowLaysValidRecordsOverDefaults)
{
    struct Case {
        bool daemon;
        std::vector<uint8_t> record0; // empty: record 0 is not valid
        std::vector<uint8_t> record1;
        uint32_t word;
        std::array<float, 3> operatorVolumes;
    };
    // {5, 0, 1, 0} read low byte first is 0x00010005, against a default of 0x10000. Volume bytes
    // are fifteenths: 10 gives 10/15 and 15 gives full volume. The last row writes both records
    // but takes the daemon away, so the defaults stay.
    const Case cases[] = {
        {true, {5, 0, 1, 0}, {}, 0x00010005u, {1.0f, 1.0f, 1.0f}},
        {true, {}, {}, 0x10000u, {1.0f, 1.0f, 1.0f}},
        {true, {}, {10, 12, 15}, 0x10000u, {10.0f / 15, 12.0f / 15, 1.0f}},
        {false, {5, 0, 1, 0}, {10, 12, 15}, 0x10000u, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // The records saved when the previous case's daemon went.
        std::filesystem::remove_all(m_dir.path() / "backup");
        dirtyLiveBlock();
        {
            // The daemon has to exist before the records are written, since its constructor sets
            // them up. Its scope ends before the next case clears the backup folder.
            BackupDaemon daemon;
            if (!c.record0.empty()) {
                ASSERT_TRUE(qx::arcadelib::writeBackupRecord(0, c.record0));
            }
            if (!c.record1.empty()) {
                ASSERT_TRUE(qx::arcadelib::writeBackupRecord(1, c.record1));
            }
            if (!c.daemon)
                GameDaemonService::install(nullptr);
            LSubMode_saveData_confData mode(LSubMode_saveData_confData::kStartupFlow);
            EXPECT_EQ(updatesToFinish(mode), 6);
        }
        EXPECT_EQ(blockWord(kWord), c.word);
        // The dirty block held 77 here, so 0 shows that the defaults went in.
        EXPECT_EQ(SystemSaveData::getMoney(), 0);
        EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kBgm), c.operatorVolumes[0]);
        EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kSe), c.operatorVolumes[1]);
        EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kVoice), c.operatorVolumes[2]);
    }
}

TEST_F(SaveDataSubModeTest, StartupFlowLeavesEveryOtherSettingAtItsDefault)
{
    SystemSaveData::reset();
    const std::vector<uint8_t> defaults = SystemSaveData::copyBlock();
    dirtyLiveBlock();
    BackupDaemon daemon;
    ASSERT_TRUE(qx::arcadelib::writeBackupRecord(0, std::vector<uint8_t>{5, 0, 1, 0}));
    LSubMode_saveData_confData mode(LSubMode_saveData_confData::kStartupFlow);
    ASSERT_EQ(updatesToFinish(mode), 6);
    std::vector<uint8_t> block = SystemSaveData::copyBlock();
    EXPECT_EQ(block[kWord], 5);
    // The two bytes that make up the word's value go back to their defaults, so the whole blocks
    // can be compared and a change at any other offset shows.
    block[kWord] = defaults[kWord];
    block[kWord + 2] = defaults[kWord + 2];
    EXPECT_EQ(block, defaults);
}

TEST_F(SaveDataSubModeTest, SaveFlowStoresVolumesAndTakesSixUpdates)
{
    GameSound::setVolume(GameSound::kSe, 0.25f);
    LSubMode_saveData_confData mode(LSubMode_saveData_confData::kSaveFlow);
    for (int32_t n = 1; n <= 5; ++n)
        EXPECT_EQ(mode.update(), 0) << n;
    EXPECT_EQ(SystemSaveData::getWriteState(), 0);
    const std::vector<uint8_t> block = SystemSaveData::copyBlock();
    float se = 0.0f;
    // Volumes are four-byte floats in channel order, so the channel number times 4 is the offset
    // inside kVolumes. The value is there after the fifth update; the sixth reports the end.
    ASSERT_TRUE(RByteReader(block.data(), block.size()).sub(kVolumes + 4 * GameSound::kSe, 4).f32(se));
    EXPECT_FLOAT_EQ(se, 0.25f);
    EXPECT_EQ(mode.update(), 1);
}

TEST_F(SaveDataSubModeTest, AnyOtherFlowFinishesAtOnce)
{
    // 2 is neither of the two flows, so the first update already returns 1.
    LSubMode_saveData_confData mode(2);
    EXPECT_EQ(mode.update(), 1);
}

}
