/*
 * Checks the 25944-byte block that SystemSaveData keeps: its defaults, its flags with their new
 * marks, and what it takes over from a stored block. Fields are reached by byte offset, and
 * expectedDefaultBlock writes them in block order, so it also serves as the map for those offsets.
 * The block, the sound volumes and the text language are process-wide, so tests that compare the
 * block begin with a reset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/RByteWriter.h"
#include "game/app/GameDaemonService.h"
#include "game/app/GameSound.h"
#include "game/app/GameTextLanguage.h"
#include "game/app/SystemSaveData.h"
#include "game/app/TovPlayTables.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "tests/engine/fs/FsTestRoot.h"

namespace {

// The block as the field table describes it after a reset.
std::vector<uint8_t> expectedDefaultBlock()
{
    RByteWriter w;
    w.bytes("DTVC", 4);
    w.bytes("1.00", 4);
    w.u32(25944);
    w.u32(0);
    w.f32(0.4f);
    for (int i = 0; i < 5; ++i)
        w.f32(0.6f);
    // Language, at offset 40: 16 header bytes and six floats of 4. Process language 4 is stored as
    // 1, while 3 is stored unchanged.
    w.i32(1);
    w.u8(1);
    w.u8(2);
    w.u8(1);
    w.u8(0);
    w.fill(0, 2048 + 4);
    for (int32_t v : {0, 3, 10, 3, 1, 1})
        w.i32(v);
    // 900 records of 16 bytes take 14400, from offset 2124 to 16524, where the item counts begin.
    for (int i = 0; i < 900; ++i) {
        w.fill(0, 12);
        w.i32(21599999);
    }
    // The 800 bytes of item counts end at 17324, where the four bytes of money follow.
    w.fill(0, 800 + 4 + 12);
    for (int32_t v : {16, 8, 2, 0, 0, 0, 0, 32, 0, 0, 0, 0})
        w.i32(v);
    w.fill(0, 4268);
    std::vector<int32_t> flags = {2, 6, 84};
    // A quest id plus 40 is its flag, so id 142 gives 182, named SYSTEMFLAG_TIMEATTACK_000_OPEN.
    for (int32_t id : TovQuestTable::questIds())
        flags.push_back(id + 40);
    // 92 bytes hold bits 0 to 735. Flag 84 is bit 4 of byte 10, as 84 = 10 * 8 + 4.
    std::vector<uint8_t> bits(92, 0);
    for (int32_t f : flags)
        bits[f / 8] |= static_cast<uint8_t>(1u << (f % 8));
    // Written twice, for the flags and for their new marks: a flag set by default also starts out
    // marked as new.
    w.bytes(bits.data(), bits.size());
    w.bytes(bits.data(), bits.size());
    w.i32(65536);
    w.u8(15);
    w.u8(15);
    w.u8(15);
    w.fill(0, 4097);
    return w.buffer();
}

class RecordingDaemon : public GameDaemonService {
public:
    void setupBackupRecords(std::span<const uint32_t> sizes) override
    {
        // The span refers to memory of the caller, so the sizes are copied to outlast the call.
        this->sizes.assign(sizes.begin(), sizes.end());
    }
    std::vector<uint32_t> sizes;
};

void patchF32(std::vector<uint8_t>& block, size_t offset, float v)
{
    std::memcpy(block.data() + offset, &v, 4);
}

}

TEST(SystemSaveData, ResetGivesTheDefaultBlockAndAsksForTheBackupRecords)
{
    GameTextLanguage::set(4);
    RecordingDaemon daemon;
    GameDaemonService::install(&daemon);
    SystemSaveData::reset();
    // The daemon is a local, so it is taken out again before it goes out of scope.
    GameDaemonService::install(nullptr);

    const std::vector<uint8_t> expected = expectedDefaultBlock();
    ASSERT_EQ(expected.size(), 25944u);
    EXPECT_EQ(SystemSaveData::copyBlock(), expected);
    EXPECT_EQ(daemon.sizes, (std::vector<uint32_t>{4, 3}));
    // Operator volumes 15 put BGM, SE and voice at full.
    EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kMaster), 0.4f);
    for (int32_t kind : {GameSound::kBgm, GameSound::kSe, GameSound::kVoice, GameSound::kMovie})
        EXPECT_FLOAT_EQ(GameSound::volume(kind), 1.0f) << kind;
    for (int32_t bit : {2, 6, 84, 182, 323}) {
        EXPECT_TRUE(SystemSaveData::getFlag(bit)) << bit;
        EXPECT_TRUE(SystemSaveData::isFlagNew(bit)) << bit;
    }

    GameTextLanguage::set(3);
    SystemSaveData::reset();
    EXPECT_EQ(SystemSaveData::copyBlock()[40], 3);
}

TEST(SystemSaveData, FlagsAndTheirNewMarks)
{
    SystemSaveData::reset();
    // A clear flag cleared again clears its mark; a set flag keeps it.
    SystemSaveData::setFlag(100, true);
    SystemSaveData::clearFlagNew(100);
    SystemSaveData::setFlag(100, false);
    EXPECT_FALSE(SystemSaveData::isFlagNew(100));
    // Setting a clear flag raises the mark again; the first clear afterwards leaves it and the
    // second one drops it.
    SystemSaveData::setFlag(100, true);
    SystemSaveData::setFlag(100, false);
    EXPECT_FALSE(SystemSaveData::getFlag(100));
    EXPECT_TRUE(SystemSaveData::isFlagNew(100));
    SystemSaveData::setFlag(100, false);
    EXPECT_FALSE(SystemSaveData::isFlagNew(100));

    SystemSaveData::setFlag(735, true);
    EXPECT_TRUE(SystemSaveData::getFlag(735));
    const std::vector<uint8_t> before = SystemSaveData::copyBlock();
    // Bits outside 0 to 735 read as false, and writes to them must leave the whole block as it
    // was.
    for (int32_t bit : {-1, 736, 100000}) {
        SystemSaveData::setFlag(bit, true);
        SystemSaveData::clearFlagNew(bit);
        EXPECT_FALSE(SystemSaveData::getFlag(bit));
        EXPECT_FALSE(SystemSaveData::isFlagNew(bit));
    }
    EXPECT_EQ(SystemSaveData::copyBlock(), before);
}

TEST(SystemSaveData, FlagNames)
{
    struct Case {
        int32_t bit;
        const char* name;
    };
    // The number in a name counts from the start of its group: 32 for quests, 182 for time
    // attacks, 332 for items, 532 for enemies. So 84 is quest 052.
    const Case cases[] = {
        {0, "SYSTEMFLAG_NONE"}, {2, "SYSTEMFLAG_ENABLE_PELLE"}, {13, "SYSTEMFLAG_SELECT_SYSTEM"},
        {14, "SYSTEMFLAG_RESERVE_014"}, {19, "SYSTEMFLAG_RESERVE_019"}, {20, "SYSTEMFLAG_RESERVE_010"},
        {21, "SYSTEMFLAG_RESERVE_021"}, {31, "SYSTEMFLAG_RESERVE_031"}, {84, "SYSTEMFLAG_QUEST_052_OPEN"},
        {181, "SYSTEMFLAG_QUEST_149_OPEN"}, {182, "SYSTEMFLAG_TIMEATTACK_000_OPEN"},
        {331, "SYSTEMFLAG_TIMEATTACK_149_OPEN"}, {332, "SYSTEMFLAG_ITEM_000_OPEN"},
        {531, "SYSTEMFLAG_ITEM_199_OPEN"}, {532, "SYSTEMFLAG_ENEMY_000_OPEN"}, {731, "SYSTEMFLAG_ENEMY_199_OPEN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemSaveData::flagName(c.bit), c.name) << c.bit;
        EXPECT_EQ(SystemSaveData::findFlag(c.name), c.bit) << c.name;
    }
    EXPECT_EQ(SystemSaveData::findFlag("SYSTEMFLAG_ENABLE_FENRIE"), 2);
    // Bit 20 carries the name with 010, so the name with 020 belongs to no bit.
    EXPECT_EQ(SystemSaveData::findFlag("SYSTEMFLAG_RESERVE_020"), -1);
    EXPECT_EQ(SystemSaveData::findFlag(""), -1);
    EXPECT_TRUE(SystemSaveData::flagName(732).empty());
    EXPECT_TRUE(SystemSaveData::flagName(-1).empty());
}

TEST(SystemSaveData, TakeStoredBlockRefusesAnyHeaderDifference)
{
    SystemSaveData::reset();
    const std::vector<uint8_t> defaults = SystemSaveData::copyBlock();
    for (size_t offset = 0; offset < 12; ++offset) {
        std::vector<uint8_t> stored = defaults;
        // Flips one bit in turn in the magic, the version and the length; at offset 8 the length
        // 25944 becomes 25945.
        stored[offset] ^= 0x01;
        stored[17324] = 5; // money, to see whether it was taken
        EXPECT_FALSE(SystemSaveData::takeStoredBlock(stored)) << offset;
    }
    std::vector<uint8_t> shortBlock(defaults.begin(), defaults.end() - 1);
    EXPECT_FALSE(SystemSaveData::takeStoredBlock(shortBlock));
    std::vector<uint8_t> longBlock = defaults;
    longBlock.push_back(0);
    EXPECT_FALSE(SystemSaveData::takeStoredBlock(longBlock));
    EXPECT_FALSE(SystemSaveData::takeStoredBlock({}));
    EXPECT_EQ(SystemSaveData::copyBlock(), defaults);
}

TEST(SystemSaveData, TakeStoredBlockKeepsTheDefaultOfEachFieldOutOfRange)
{
    SystemSaveData::reset();
    const std::vector<uint8_t> defaults = SystemSaveData::copyBlock();
    std::vector<uint8_t> stored = defaults;
    // Good values are taken.
    patchF32(stored, 20, 0.25f);
    stored[40] = 2;
    std::memcpy(stored.data() + 48, "PAD_A", 6);
    stored[16524] = 7;
    stored[21844] = 3;
    // Bad values are not.
    patchF32(stored, 16, 1.5f);
    // NaN compares false with both limits, so a test for being below 0 or above 1 would let it
    // through; the check has to demand being inside.
    patchF32(stored, 24, std::numeric_limits<float>::quiet_NaN());
    patchF32(stored, 28, -0.1f);
    std::memset(stored.data() + 48 + 16, 'A', 16); // no terminator
    // One above the highest count, 999, and one above the highest money, 9999999.
    const int32_t badCount = 1000, badMoney = 10000000, negative = -1;
    std::memcpy(stored.data() + 16524 + 4, &badCount, 4);
    std::memcpy(stored.data() + 16524 + 8, &negative, 4);
    std::memcpy(stored.data() + 17324, &badMoney, 4);
    stored[21845] = 16;
    std::vector<uint8_t> badLanguage = stored;

    ASSERT_TRUE(SystemSaveData::takeStoredBlock(stored));
    // Taking works field by field: the good values stay as stored while the bad ones fall back to
    // their defaults, without refusing the block.
    std::vector<uint8_t> expected = stored;
    for (size_t offset : {16u, 24u, 28u, 16524u + 4, 16524u + 8, 17324u})
        std::memcpy(expected.data() + offset, defaults.data() + offset, 4);
    std::memcpy(expected.data() + 64, defaults.data() + 64, 16);
    expected[21845] = 15;
    EXPECT_EQ(SystemSaveData::copyBlock(), expected);
    EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kMaster), 0.4f);
    // Operator volume 3 of 15 gives 0.2 and wins over the stored 0.25.
    EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kBgm), 3.0f / 15.0f);
    EXPECT_FLOAT_EQ(GameSound::volume(GameSound::kSe), 1.0f);

    for (int32_t language : {-1, 4, 0x7FFFFFFF}) {
        std::memcpy(badLanguage.data() + 40, &language, 4);
        ASSERT_TRUE(SystemSaveData::takeStoredBlock(badLanguage));
        // Language 2 was in the block before the loop, so the fallback is the default and not the
        // value held last.
        EXPECT_EQ(SystemSaveData::copyBlock()[40], defaults[40]) << language;
    }
}

TEST(SystemSaveData, OperatorVolumesAtFullOverrideTheStoredVolumes)
{
    SystemSaveData::reset();
    std::vector<uint8_t> stored = SystemSaveData::copyBlock();
    ASSERT_EQ(stored[21844] & stored[21845] & stored[21846], 15);
    for (const float v : {0.0f, 0.25f, 1.0f}) {
        for (size_t offset : {20u, 24u, 28u})
            patchF32(stored, offset, v);
        ASSERT_TRUE(SystemSaveData::takeStoredBlock(stored));
        for (int32_t kind : {GameSound::kBgm, GameSound::kSe, GameSound::kVoice})
            EXPECT_FLOAT_EQ(GameSound::volume(kind), 1.0f) << v << " kind " << kind;
    }
}

TEST(SystemSaveData, StoreVolumesCopiesTheFrontEndVolumes)
{
    SystemSaveData::reset();
    GameSound::setVolume(GameSound::kMaster, 0.5f);
    GameSound::setVolume(GameSound::kBgm, 0.25f);
    GameSound::setVolume(GameSound::kMovie, 0.75f);
    EXPECT_EQ(SystemSaveData::storeVolumes(), 0);
    EXPECT_EQ(SystemSaveData::getWriteState(), 0);
    EXPECT_TRUE(SystemSaveData::clearPendingWrite());
    const std::vector<uint8_t> block = SystemSaveData::copyBlock();
    float v[6];
    std::memcpy(v, block.data() + 16, sizeof v);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    EXPECT_FLOAT_EQ(v[1], 0.25f);
    // SE is not set in this test, so 1.0 is the front-end volume in force since the reset, and it
    // replaces the stored 0.6. The sixth float keeps its default.
    EXPECT_FLOAT_EQ(v[2], 1.0f);
    EXPECT_FLOAT_EQ(v[4], 0.75f);
    EXPECT_FLOAT_EQ(v[5], 0.6f);
}

class SystemSaveDataFileTest : public FsTestRoot {};

TEST_F(SystemSaveDataFileTest, DeleteTestFileReportsTheDeletion)
{
    // Moves the save path into the temporary directory; it has to precede the delete so that the
    // file written here is the one found.
    qx::arcadelib::loadSettings(m_dir.path().string());
    const std::filesystem::path file = m_dir.path() / "savedata/pc/sd_sys_opx3_test.sav";
    m_dir.write("savedata/pc/sd_sys_opx3_test.sav", "x");
    EXPECT_EQ(SystemSaveData::deleteTestFile(), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    // With the file gone the result is 7 rather than 0.
    EXPECT_EQ(SystemSaveData::deleteTestFile(), 7);
}
