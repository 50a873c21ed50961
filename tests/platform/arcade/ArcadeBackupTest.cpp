#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csignal>
#include <cstdint>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/arcade/ArcadeBackup.h"
#include "platform/arcade/ArcadeBackupRecordFile.h"
#include "platform/arcade/ArcadeCore.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "tests/support/TempDir.h"

using namespace qx::arcadelib;

namespace {

std::mutex g_syncedLock;
std::vector<std::string> g_synced;

std::vector<std::string> takeSynced()
{
    std::lock_guard guard(g_syncedLock);
    return std::exchange(g_synced, {});
}

}

// Every fsync of the test program passes here on its way to the C library,
// so that a test sees which files and folders were put on the device.
extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    char path[PATH_MAX];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    if (length > 0) {
        std::lock_guard guard(g_syncedLock);
        g_synced.emplace_back(path, static_cast<size_t>(length));
    }
    return real(fd);
}

namespace {

// A temporary application root with two records of 4 and 3 bytes.
class ArcadeBackupTest : public ::testing::Test {
protected:
    void SetUp() override { loadSettings(m_dir.path().string()); }
    void TearDown() override { releaseBackupRecords(); }

    // The platform as after a restart: the list set up anew over buffers
    // filled with fill.
    void setUpFresh(uint8_t fill)
    {
        releaseBackupRecords();
        m_first.fill(fill);
        m_second.fill(fill);
        const BackupRecord records[] = {{m_first.data(), 4}, {m_second.data(), 3}};
        ASSERT_TRUE(Backup_setupRecords(records, 2));
    }

    std::filesystem::path recordFile(int n) const
    {
        return m_dir.path() / "backup" / ("record" + std::to_string(n) + ".bin");
    }

    std::string folder() const { return (m_dir.path() / "backup").string(); }

    qx::test::TempDir m_dir;
    std::array<uint8_t, 4> m_first{};
    std::array<uint8_t, 3> m_second{};
};

std::vector<char> readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}

TEST_F(ArcadeBackupTest, WithoutFilesEveryRecordIsInvalidAndUntouched)
{
    setUpFresh(0xAA);
    EXPECT_EQ(Backup_getRecordStatus(0), 1);
    EXPECT_EQ(Backup_getRecordStatus(1), 1);
    EXPECT_EQ(Backup_getRecordStatus(2), 1);
    EXPECT_EQ(Backup_getRecordStatus(-1), 1);
    EXPECT_EQ(m_first, (std::array<uint8_t, 4>{0xAA, 0xAA, 0xAA, 0xAA}));
    EXPECT_FALSE(Backup_setupRecords(nullptr, 1));
    EXPECT_FALSE(Backup_setupRecords(nullptr, -1));
}

TEST_F(ArcadeBackupTest, ChangedRecordsAreSavedAndReadBackAfterARestart)
{
    setUpFresh(0);
    m_first = {1, 2, 3, 4};
    Core_execute();
    ASSERT_TRUE(std::filesystem::exists(recordFile(0)));
    // A record without a valid file differs from it, so it is saved too.
    EXPECT_TRUE(std::filesystem::exists(recordFile(1)));
    m_second = {7, 8, 9};
    Core_exitGame(false);

    setUpFresh(0xEE);
    EXPECT_EQ(Backup_getRecordStatus(0), 0);
    EXPECT_EQ(Backup_getRecordStatus(1), 0);
    EXPECT_EQ(m_first, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(m_second, (std::array<uint8_t, 3>{7, 8, 9}));

    // The shutdown saves what changed since the last frame.
    m_second = {5, 5, 5};
    releaseBackupRecords();
    setUpFresh(0);
    EXPECT_EQ(m_second, (std::array<uint8_t, 3>{5, 5, 5}));
    EXPECT_FALSE(std::filesystem::exists(folder() + "/record1.bin.tmp"));
}

TEST_F(ArcadeBackupTest, ADamagedFileGivesStatusOneAndAnUntouchedBuffer)
{
    setUpFresh(0);
    m_first = {1, 2, 3, 4};
    releaseBackupRecords();
    const std::vector<char> good = readAll(recordFile(0));
    ASSERT_EQ(good.size(), backupfile::kHeaderSize + 4);

    std::vector<std::vector<char>> damaged;
    damaged.emplace_back(good.begin(), good.end() - 1);
    damaged.emplace_back(good.begin(), good.end());
    damaged.back().push_back(0);
    for (size_t at = 0; at < good.size(); ++at) {
        damaged.push_back(good);
        damaged.back()[at] = static_cast<char>(damaged.back()[at] ^ 0x10);
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        writeAll(recordFile(0), damaged[i]);
        setUpFresh(0x55);
        EXPECT_EQ(Backup_getRecordStatus(0), 1) << i;
        EXPECT_EQ(m_first, (std::array<uint8_t, 4>{0x55, 0x55, 0x55, 0x55})) << i;
        releaseBackupRecords();
    }
    // The record of another index is not taken either.
    writeAll(recordFile(1), good);
    setUpFresh(0x55);
    EXPECT_EQ(Backup_getRecordStatus(1), 1);
}

TEST_F(ArcadeBackupTest, AChildKilledBeforeTheRenameLeavesTheOldRecordWhole)
{
    setUpFresh(0);
    m_first = {1, 2, 3, 4};
    releaseBackupRecords();

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::array<uint8_t, 4> next = {9, 9, 9, 9};
        const char done = backupfile::writeTemporary(folder(), 0, next) ? 'y' : 'n';
        (void)!write(ready[1], &done, 1);
        for (;;)
            pause();
    }
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(done, 'y');
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(std::filesystem::exists(folder() + "/record0.bin.tmp"));

    setUpFresh(0);
    EXPECT_EQ(Backup_getRecordStatus(0), 0);
    EXPECT_EQ(m_first, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    // The next save goes through the left-over temporary file.
    m_first = {4, 3, 2, 1};
    Core_execute();
    setUpFresh(0);
    EXPECT_EQ(m_first, (std::array<uint8_t, 4>{4, 3, 2, 1}));
}

TEST_F(ArcadeBackupTest, AFolderLeftByAnEarlierProcessHasItsEntryPutOnTheDevice)
{
    // As a process leaves it that died between making the folder and the
    // sync of the application root.
    std::filesystem::create_directory(folder());
    const std::string root = std::filesystem::canonical(m_dir.path()).string();
    takeSynced();
    setUpFresh(0);
    m_first = {1, 2, 3, 4};
    Core_execute();
    const std::vector<std::string> synced = takeSynced();
    EXPECT_NE(std::find(synced.begin(), synced.end(), root), synced.end());
    EXPECT_TRUE(std::filesystem::exists(recordFile(0)));
}

TEST(ArcadeBackupRecordFile, EncodesAndDecodes)
{
    const std::vector<uint8_t> record = {1, 2, 3};
    const std::vector<uint8_t> file = backupfile::encode(2, record);
    EXPECT_EQ(backupfile::decode(file, 2, 3), record);
    EXPECT_FALSE(backupfile::decode(file, 2, 4));
    EXPECT_FALSE(backupfile::decode({}, 0, 0));
    // The CRC-32 check value.
    const std::string check = "123456789";
    EXPECT_EQ(backupfile::crc32({reinterpret_cast<const uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
}
