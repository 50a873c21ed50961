/*
 * Exercises RFile and the RFileSystem and RFileThread behind it: how an engine path and a mode
 * become an OS path, how opening and reading fail, and how requests queue. Most tests use the
 * fixture's started file system and put files under its fsroot; those about the root folder or a
 * missing file system start without the fixture. A read goes from reopen through a request on the
 * shared ring to the file thread, and waitIo or the blocking read reports the result. Holding the
 * thread lets tests fill the ring or cancel requests at a known moment.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/fs/RFile.h"
#include "engine/fs/RFileThread.h"
#include "platform/arcade/ArcadeLibrary.h"
#include "platform/sys/SysUtf.h"
#include "tests/engine/fs/FsTestRoot.h"

namespace {

// Engine and OS paths are UTF-16 here while std::filesystem gives narrow strings, so expected
// values are converted before comparing.
std::u16string wide(const std::string& text)
{
    return qx::sys::utf8ToUtf16(text);
}

class RFileTest : public FsTestRoot {};

}

TEST_F(RFileTest, RootIsFsrootBelowTheCurrentDirectory)
{
    EXPECT_EQ(m_fs.root(), wide(root().string()));
    EXPECT_EQ(m_fs.currentDirectory(), wide(m_dir.path().string()));
    EXPECT_EQ(RFileSystem::instance(), &m_fs);
}

TEST_F(RFileTest, BuildOsPathByLocation)
{
    const std::u16string fsroot = wide(root().string());
    // Sets the folder that kAppRootNone paths are joined to, so it must run before that case is
    // built.
    qx::arcadelib::loadSettings(m_dir.path().string());
    const std::u16string appRoot = wide(m_dir.path().string());
    struct Case {
        std::u16string path;
        uint32_t mode;
        std::u16string expected;
    };
    // An empty result means refusal. Empty segments are dropped before ".." is applied: "/a//.."
    // removes "a" and leaves "/", while "//.." has no folder to remove and is refused. A path may
    // not climb above its root even if it would come back, as in "/a/../../etc/passwd". Root modes
    // need a leading '/', whereas kOsPathRead returns its path unchanged. The explicit length 4
    // keeps the NUL and the 'b' after it, which a plain literal would lose.
    const Case cases[] = {
        {u"/a/b", RFileMode::kReadRoot, fsroot + u"/a/b"},
        {u"/a/b", 0x40010001u, fsroot + u"/a/b"},
        {u"/a/b", 0xC0200003u, fsroot + u"/a/b"},
        {u"/savedata/pc/x.sav", RFileMode::kAppRootNone, appRoot + u"/savedata/pc/x.sav"},
        {u"relative/os/path", RFileMode::kOsPathRead, u"relative/os/path"},
        {u"a/b", RFileMode::kReadRoot, u""},
        {u"", RFileMode::kReadRoot, u""},
        {u"/a/b", 0x12340001u, u""},
        {u"/a/./b/../c", RFileMode::kReadRoot, fsroot + u"/a/c"},
        {u"/a//b/..//c", RFileMode::kReadRoot, fsroot + u"/a/c"},
        {u"/a//..", RFileMode::kReadRoot, fsroot + u"/"},
        {u"//..", RFileMode::kReadRoot, u""},
        {u"/a/../../etc/passwd", RFileMode::kReadRoot, u""},
        {u"/..", RFileMode::kReadRoot, u""},
        {u"/../fsroot/x", RFileMode::kAppRootNone, u""},
        {std::u16string(u"/a\0b", 4), RFileMode::kReadRoot, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RFile::buildOsPath(c.path, c.mode), c.expected) << qx::sys::utf16ToUtf8(c.path);
}

TEST_F(RFileTest, OpenFailuresCarryTheirCodes)
{
    put("/data/file.bin", "0123456789");
    struct Case {
        std::u16string path;
        uint32_t mode;
        RFileError error;
    };
    // NotFound covers paths that cannot be built and files that do not exist. Failed covers things
    // that exist but cannot be opened that way: a file with an unsupported mode, a folder or a
    // pipe. The location in 0x12340001 yields no path at all, so it gives NotFound even for an
    // existing file.
    const Case cases[] = {
        {u"/data/missing.bin", RFileMode::kReadRoot, RFileError::NotFound},
        {u"/nofolder/missing.bin", RFileMode::kReadRoot, RFileError::NotFound},
        {u"data/file.bin", RFileMode::kReadRoot, RFileError::NotFound},
        {u"/../outside", RFileMode::kReadRoot, RFileError::NotFound},
        {u"/data/file.bin", 0x40040002u, RFileError::Failed},
        {u"/data/file.bin", 0x40010006u, RFileError::Failed},
        {u"/data/file.bin", 0x12340001u, RFileError::NotFound},
        {u"/data", RFileMode::kReadRoot, RFileError::Failed},
        // A FIFO with no writer is refused at once, not waited on.
        {u"/data/pipe", RFileMode::kReadRoot, RFileError::Failed},
        {u"/data/pipe", 0xC0200006u, RFileError::Failed},
    };
    // The pipe goes into the data folder that put created. It must exist before the loop, or its
    // cases would report NotFound instead of Failed.
    ASSERT_EQ(std::system(("mkfifo '" + (root() / "data/pipe").string() + "'").c_str()), 0);
    for (const Case& c : cases) {
        RFile file;
        EXPECT_FALSE(file.reopen(c.path, c.mode)) << qx::sys::utf16ToUtf8(c.path);
        EXPECT_EQ(file.error(), c.error) << qx::sys::utf16ToUtf8(c.path);
        EXPECT_FALSE(file.isOpen());
    }
}

TEST_F(RFileTest, ReadsAndTheirFailures)
{
    put("/data/file.bin", "0123456789");
    RFile file;
    ASSERT_TRUE(file.reopen(u"/data/file.bin", RFileMode::kReadRoot));
    EXPECT_EQ(file.mode(), 0x40010001u);
    EXPECT_EQ(file.size(), 10u);

    char buffer[16] = {};
    // The arguments are buffer, size, offset and origin. Origin 0 counts from the start, so four
    // bytes at offset 3 are "3456".
    EXPECT_TRUE(file.read(buffer, 4, 3, 0));
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_EQ(file.state(), RFile::kDone);
    EXPECT_EQ(file.bytesTransferred(), 4u);
    // Origin 2 counts from the end: 10 - 2 = 8, so the two bytes are "89".
    EXPECT_TRUE(file.read(buffer, 2, -2, 2));
    EXPECT_EQ(std::string(buffer, 2), "89");

    // Size 0 succeeds without a request: the state of the last one stays.
    ASSERT_FALSE(file.read(buffer, 4, 8, 0));
    // Four bytes at offset 8 would end at 12 in a file of 10. The read fails as a whole instead of
    // returning the two bytes that exist.
    EXPECT_EQ(file.error(), RFileError::Failed);
    // Offset 100 lies far past the end, yet it is not checked for an empty read. The kFailed left
    // by the previous read shows that no new request was made.
    EXPECT_TRUE(file.read(buffer, 0, 100, 0));
    EXPECT_EQ(file.state(), RFile::kFailed);

    EXPECT_FALSE(file.read(buffer, 1, -1, 0));
    EXPECT_EQ(file.error(), RFileError::Failed);

    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.path(), u"");
    EXPECT_FALSE(file.read(buffer, 1, 0, 0));
}

TEST_F(RFileTest, ExistsTestsReadability)
{
    put("/spec_win/Fld/FieldSetup.json", "{}");
    EXPECT_TRUE(RFile::exists(u"/spec_win/Fld/FieldSetup.json", RFileMode::kReadRoot));
    EXPECT_FALSE(RFile::exists(u"/spec_win/Fld/Other.json", RFileMode::kReadRoot));
    // A folder exists on disk but cannot be read as a file, so it counts as absent.
    EXPECT_FALSE(RFile::exists(u"/spec_win/Fld", RFileMode::kReadRoot));
    // With kOsPathRead the full OS path is used as given, without joining it to the root.
    EXPECT_TRUE(RFile::exists(wide((root() / "spec_win/Fld/FieldSetup.json").string()), RFileMode::kOsPathRead));
}

TEST_F(RFileTest, DifferentlyCasedPathsAreFound)
{
    put("/Spec_Win/Fld/FieldSetup.JSON", "case");
    // Only the last spelling matches the disk exactly. The others differ in folder names as well
    // as in the file name, so every part of the path has to be matched without regard to case.
    for (const char16_t* path : {u"/spec_win/fld/fieldsetup.json", u"/SPEC_WIN/FLD/FIELDSETUP.JSON",
                                 u"/Spec_Win/Fld/FieldSetup.JSON"}) {
        RFile file;
        ASSERT_TRUE(file.reopen(path, RFileMode::kReadRoot)) << qx::sys::utf16ToUtf8(path);
        char buffer[4];
        ASSERT_TRUE(file.read(buffer, 4, 0, 0));
        EXPECT_EQ(std::string(buffer, 4), "case");
    }
    // One letter short of the real name: ignoring case must not turn into matching a prefix.
    EXPECT_FALSE(RFile::exists(u"/spec_win/fld/fieldsetup.jso", RFileMode::kReadRoot));

    // A file added after a folder was scanned is still found.
    put("/Spec_Win/Fld/Later.bin", "x");
    // The lookups above have already gone through this folder, so a remembered listing must not be
    // taken as final when a name is missing from it.
    EXPECT_TRUE(RFile::exists(u"/spec_win/fld/later.bin", RFileMode::kReadRoot));
}

TEST_F(RFileTest, DotDotNeverLeavesTheRoot)
{
    // The file lies beside fsroot, exactly where "/../secret.txt" would lead if ".." were passed
    // on to the system.
    m_dir.write("secret.txt", "outside");
    put("/a/inside.txt", "inside");
    EXPECT_TRUE(RFile::exists(u"/a/../a/inside.txt", RFileMode::kReadRoot));
    // Each path has one ".." more than the folders before it. In "/a/b/../../../secret.txt" the
    // depth goes 1, 2, 1, 0 and then below the root. Neither a missing folder "b" nor the
    // different case of "A" may change that result.
    for (const char16_t* path : {u"/../secret.txt", u"/a/../../secret.txt", u"/a/b/../../../secret.txt",
                                 u"/A/../../secret.txt"}) {
        RFile file;
        EXPECT_FALSE(file.reopen(path, RFileMode::kReadRoot)) << qx::sys::utf16ToUtf8(path);
        EXPECT_EQ(file.error(), RFileError::NotFound);
    }
}

TEST_F(RFileTest, WritableLocationsCreateFiles)
{
    std::filesystem::create_directories(root() / "save");
    RFile file;
    // This mode creates the missing file, which is why a successful open reports size 0. The
    // kReadRoot cases above give NotFound for a missing file.
    ASSERT_TRUE(file.reopen(u"/save/new.bin", 0xC0200006u));
    EXPECT_EQ(file.size(), 0u);
    file.close();
    EXPECT_TRUE(std::filesystem::exists(root() / "save/new.bin"));

    qx::arcadelib::loadSettings(m_dir.path().string());
    std::filesystem::create_directories(m_dir.path() / "savedata");
    // Both modes must agree on the folder: the path is built with kAppRootNone, and the file
    // opened with 0xC0100006 is then expected at that same place.
    const std::u16string appPath = RFile::buildOsPath(u"/savedata/t.sav", RFileMode::kAppRootNone);
    EXPECT_EQ(appPath, wide((m_dir.path() / "savedata/t.sav").string()));
    ASSERT_TRUE(file.reopen(u"/savedata/t.sav", 0xC0100006u));
    file.close();
    EXPECT_TRUE(std::filesystem::exists(m_dir.path() / "savedata/t.sav"));
}

TEST_F(RFileTest, SizesBeyond32BitsAreKept)
{
    // This is 4294967302, which cut to 32 bits would be 6. The read at big - 6 starts at
    // 4294967296, whose low 32 bits are 0, so a shortened size or offset would go wrong here.
    const uint64_t big = (uint64_t(1) << 32) + 6;
    put("/big.bin", "");
    // Growing the file fills it with zero bytes without writing 4 GiB from the test.
    std::filesystem::resize_file(root() / "big.bin", big);
    RFile file;
    ASSERT_TRUE(file.reopen(u"/big.bin", RFileMode::kReadRoot));
    EXPECT_EQ(file.size(), big);
    // Filled with ones so that the zeros found afterwards must have come from the read.
    char buffer[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(file.read(buffer, 6, static_cast<int64_t>(big - 6), 0));
    EXPECT_EQ(std::string(buffer, 6), std::string(6, '\0'));
    // big - 5 + 6 is one byte past the end, so even a single missing byte fails the read.
    EXPECT_FALSE(file.read(buffer, 6, static_cast<int64_t>(big - 5), 0));

    RFileLoadOptions options;
    // Memory blocks are created with an int32_t size, so a file this large must be refused instead
    // of loaded with a shortened length.
    EXPECT_FALSE(RFile::loadWhole(options, u"/big.bin"));
}

TEST_F(RFileTest, ManyThreadsReadByteIdenticalData)
{
    constexpr int kThreads = 16;
    constexpr int kFiles = 200;
    // Name, length and fill letter all depend on the thread and file number, so bytes delivered to
    // the wrong reader show up. For t = 1 and f = 2 the prefix is followed by (31 + 14) % 300 = 45
    // letters 'd'.
    auto content = [](int t, int f) {
        std::string bytes = "thread " + std::to_string(t) + " file " + std::to_string(f) + ":";
        bytes.append(static_cast<size_t>((t * 31 + f * 7) % 300), static_cast<char>('a' + (t + f) % 26));
        return bytes;
    };
    for (int t = 0; t < kThreads; ++t)
        for (int f = 0; f < kFiles; ++f)
            put("/many/t" + std::to_string(t) + "/f" + std::to_string(f) + ".bin", content(t, f));

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes it while earlier threads
        // are running.
        threads.emplace_back([&, t] {
            for (int f = 0; f < kFiles; ++f) {
                const std::string path = "/many/t" + std::to_string(t) + "/f" + std::to_string(f) + ".bin";
                RFileLoadOptions options;
                options.heapIndex = 0;
                options.alignment = 4;
                // A failed load gives a null block, which text turns into "<null>", so it is
                // counted as a mismatch too.
                if (FsTestRoot::text(RFile::loadWhole(options, wide(path))) != content(t, f))
                    ++mismatches;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(RFileTest, ThreadsSharingOneFileObjectGetTheirOwnBytes)
{
    std::string bytes;
    // The pattern repeats only after 251 bytes, so the threads' offsets 0, 100, 200 and 300 begin
    // with the different values 0, 198, 145 and 92.
    for (int i = 0; i < 8192; ++i)
        bytes.push_back(static_cast<char>(i * 7 % 251));
    put("/shared.bin", bytes);
    RFile file;
    ASSERT_TRUE(file.reopen(u"/shared.bin", RFileMode::kReadRoot));

    // Requests of different sizes, so that one read into another's buffer
    // would overrun it.
    constexpr int kThreads = 4;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // The sizes are 16, 64, 256 and 1024 bytes for threads 0 to 3.
            const size_t size = static_cast<size_t>(16) << (2 * t);
            const int64_t offset = 100 * t;
            for (int round = 0; round < 200; ++round) {
                std::vector<char> buffer(size);
                if (!file.read(buffer.data(), size, offset, 0)
                    || std::string(buffer.begin(), buffer.end()) != bytes.substr(static_cast<size_t>(offset), size))
                    ++failures;
            }
        });
    }
    // A streamed request beside them: the next request of the file waits for it.
    std::vector<char> streamed(4096);
    file.requestIo(streamed.data(), streamed.size(), 0, 0);
    std::vector<char> next(8);
    // Once this read returns, the earlier request on the same file has finished. The streamed
    // buffer can therefore be compared without a waitIo of its own.
    EXPECT_TRUE(file.read(next.data(), next.size(), 8000, 0));
    EXPECT_EQ(std::string(streamed.begin(), streamed.end()), bytes.substr(0, 4096));
    EXPECT_EQ(std::string(next.begin(), next.end()), bytes.substr(8000, 8));
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(RFileTest, SeventeenthRequestWaitsForAFreeSlot)
{
    put("/ring.bin", "abcdefghijklmnopq");
    RFileThread* thread = m_fs.fileThread();
    // While held, the file thread takes no requests, so the ring fills up and stays full until it
    // is released.
    thread->setHeld(true);

    constexpr int kCount = RFileThread::kRingSize + 1;
    // Each request has its own RFile because a second request on one file would wait for the
    // first, and the ring would never fill.
    RFile files[kCount];
    char buffers[kCount] = {};
    for (int i = 0; i < RFileThread::kRingSize; ++i) {
        ASSERT_TRUE(files[i].reopen(u"/ring.bin", RFileMode::kReadRoot));
        files[i].requestIo(&buffers[i], 1, i, 0);
    }
    ASSERT_TRUE(files[16].reopen(u"/ring.bin", RFileMode::kReadRoot));
    std::atomic<bool> queued{false};
    std::thread producer([&] {
        files[16].requestIo(&buffers[16], 1, 16, 0);
        queued.store(true);
    });
    // Gives the producer time to reach the full ring. Its file is already kQueued although
    // requestIo has not returned, so the state is set before the wait for a slot.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(queued.load());
    EXPECT_EQ(files[16].state(), RFile::kQueued);

    // The release has to come before the join: the producer can only finish once the file thread
    // frees a slot.
    thread->setHeld(false);
    producer.join();
    EXPECT_TRUE(queued.load());
    for (int i = 0; i < kCount; ++i) {
        EXPECT_TRUE(files[i].waitIo()) << i;
        // Request i read one byte at offset i, so buffer 0 holds 'a' and buffer 16 holds 'q'. The
        // late request must not have overwritten another one.
        EXPECT_EQ(buffers[i], static_cast<char>('a' + i));
    }
    EXPECT_GE(thread->queuedCount(), kCount);
    thread->clearQueuedCount();
    EXPECT_EQ(thread->queuedCount(), 0);
}

TEST_F(RFileTest, CancelFailsQueuedRequests)
{
    put("/cancel.bin", "0123");
    RFileThread* thread = m_fs.fileThread();
    thread->setHeld(true);
    RFile files[4];
    char buffers[4] = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(files[i].reopen(u"/cancel.bin", RFileMode::kReadRoot));
        files[i].requestIo(&buffers[i], 1, i, 0);
    }
    // Cancelling while the thread is held ensures that none of the four requests has been served
    // yet. After the release, waitIo must return false instead of blocking.
    thread->cancelAll();
    thread->setHeld(false);
    for (RFile& file : files) {
        EXPECT_FALSE(file.waitIo());
        EXPECT_EQ(file.state(), RFile::kFailed);
        EXPECT_EQ(file.error(), RFileError::Cancelled);
    }
    // The ring is free again.
    char byte = 0;
    // A cancelled file stays open and can be read again without another reopen.
    EXPECT_TRUE(files[0].read(&byte, 1, 3, 0));
    EXPECT_EQ(byte, '3');
}

TEST(RFileSystemRoot, ACurrentDirectoryWithBackslashesAndDotsIsTakenAsIs)
{
    // Legal folder names on Linux that an engine-path join would split or fold.
    qx::test::TempDir dir;
    // On Linux a backslash is an ordinary character, so "a\b" and "c\.." are each one folder name,
    // and "..x" is not a step upwards.
    const std::filesystem::path folder = dir.path() / "a\\b" / "..x" / "c\\..";
    std::filesystem::create_directories(folder / "fsroot");
    dir.write(std::filesystem::relative(folder / "fsroot/x.txt", dir.path()).string(), "here");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current directory must be set before initialize, which derives the root from it.
    std::filesystem::current_path(folder);
    {
        RFileSystem fs;
        ASSERT_TRUE(fs.initialize());
        EXPECT_EQ(fs.root(), wide((folder / "fsroot").string()));
        RFileLoadOptions options;
        const rs_ptr<RMemBlock> block = RFile::loadWhole(options, u"/x.txt");
        ASSERT_TRUE(block);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->data()), static_cast<size_t>(block->size())), "here");
        fs.shutdown();
    }
    std::filesystem::current_path(previous);
}

TEST(RFileSystemRoot, TheRootFolderIsTakenBelowTheCurrentDirectoryOrAsAnAbsolutePath)
{
    qx::test::TempDir dir;
    dir.write("tree/x.txt", "here");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::string absolute = (dir.path() / "tree").string();
    // An empty setting means "fsroot" below the current directory, a relative one is joined to
    // that directory, and an absolute one is used as it is. A trailing slash is dropped in both
    // forms, so root() has none.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", (dir.path() / "fsroot").string()},
        {u"tree/", absolute},
        {wide(absolute + "/"), absolute},
        {wide(absolute), absolute},
    };
    for (const auto& [folder, root] : cases) {
        // The setting is static and is read by initialize, so it must be made before each start.
        RFileSystem::setRootFolder(folder);
        RFileSystem fs;
        ASSERT_TRUE(fs.initialize());
        EXPECT_EQ(fs.root(), wide(root));
        // Only "tree" holds x.txt. The test makes no fsroot folder, yet expects initialize to
        // succeed for it.
        if (root == absolute) {
            EXPECT_TRUE(RFile::loadWhole(RFileLoadOptions(), u"/x.txt"));
        }
        fs.shutdown();
    }
    // The setting outlives the file systems above, so it is put back to the default for the tests
    // that follow.
    RFileSystem::setRootFolder(u"");
    std::filesystem::current_path(previous);
}

TEST(RFileWithoutFileSystem, RootLocationsHaveNoPath)
{
    // Holds only if every file system started earlier in this process has been shut down and
    // removed itself as the instance.
    ASSERT_EQ(RFileSystem::instance(), nullptr);
    EXPECT_EQ(RFile::buildOsPath(u"/a", RFileMode::kReadRoot), u"");
    RFile file;
    EXPECT_FALSE(file.reopen(u"/a", RFileMode::kReadRoot));
    EXPECT_EQ(file.error(), RFileError::NotFound);
}

TEST_F(RFileTest, ReadsAfterShutdownFailInsteadOfWaiting)
{
    put("/late.bin", "late");
    RFile file;
    ASSERT_TRUE(file.reopen(u"/late.bin", RFileMode::kReadRoot));
    // The file is still open here, but no thread is left to serve it. TearDown calls shutdown
    // again, so a second call has to be harmless.
    m_fs.shutdown();
    char buffer[4];
    EXPECT_FALSE(file.read(buffer, 4, 0, 0));
    EXPECT_EQ(file.error(), RFileError::Cancelled);
}
