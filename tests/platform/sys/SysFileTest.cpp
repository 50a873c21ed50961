/*
 * Exercises the file, directory and text conversion wrappers against the real file system, inside
 * temporary folders. Results are reported as SysFileError values and data comes back through
 * output arguments, so the tests check both. Several cases pin down how distinct system failures
 * fold into NotFound, AlreadyExists or Other, which callers may branch on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/SysDirectory.h"
#include "platform/sys/SysFile.h"
#include "platform/sys/SysUtf.h"
#include "tests/support/TempDir.h"

using qx::sys::SysFile;
using qx::sys::SysFileError;

TEST(SysFile, WritesReadsSeeksAndStopsAtTheEnd)
{
    qx::test::TempDir dir;
    const std::string path = (dir.path() / "f.bin").string();
    SysFile file;
    // The three flags are read, write and create, in that order.
    ASSERT_EQ(file.open(path, false, true, true), SysFileError::None);
    size_t done = 0;
    ASSERT_EQ(file.write("0123456789", 10, done), SysFileError::None);
    EXPECT_EQ(done, 10u);
    file.close();

    ASSERT_EQ(file.open(path, true, false, false), SysFileError::None);
    uint64_t size = 0;
    ASSERT_EQ(file.size(size), SysFileError::None);
    EXPECT_EQ(size, 10u);
    char buffer[16] = {};
    // Four bytes before the end of ten is offset 6, so the 16-byte read below comes back short
    // with 4 bytes. A short read at the end is a success, not an error.
    ASSERT_EQ(file.seek(-4, qx::sys::SysSeekOrigin::End), SysFileError::None);
    ASSERT_EQ(file.read(buffer, sizeof buffer, done), SysFileError::None);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    ASSERT_EQ(file.seek(2, qx::sys::SysSeekOrigin::Begin), SysFileError::None);
    // Relative to the 2 set just before, this lands on offset 3, where the next two bytes are
    // "34".
    ASSERT_EQ(file.seek(1, qx::sys::SysSeekOrigin::Current), SysFileError::None);
    ASSERT_EQ(file.read(buffer, 2, done), SysFileError::None);
    EXPECT_EQ(std::string(buffer, 2), "34");
    EXPECT_NE(file.seek(-100, qx::sys::SysSeekOrigin::Begin), SysFileError::None);
}

TEST(SysFile, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    // A FIFO with no writer would block a plain open (and a read) for ever.
    qx::test::TempDir dir;
    const std::filesystem::path fifo = dir.path() / "pipe";
    ASSERT_EQ(std::system(("mkfifo '" + fifo.string() + "'").c_str()), 0);
    struct Case {
        std::string path;
        bool read;
        bool write;
        bool create;
    };
    // The FIFO is tried for reading, for writing, for writing with create, and with no access at
    // all, since a plain open behaves differently in these modes. The devices and the folder show
    // that the refusal is not special to pipes.
    const Case cases[] = {
        {fifo.string(), true, false, false},  {fifo.string(), false, true, false},
        {fifo.string(), false, true, true},   {fifo.string(), false, false, false},
        {"/dev/null", true, false, false},    {"/dev/zero", true, false, false},
        {dir.path().string(), true, false, false},
    };
    for (const Case& c : cases) {
        SysFile file;
        EXPECT_EQ(file.open(c.path, c.read, c.write, c.create), SysFileError::Other) << c.path;
        EXPECT_FALSE(file.isOpen()) << c.path;
    }
}

TEST(SysFile, OpenErrors)
{
    qx::test::TempDir dir;
    dir.write("exists.bin", "x");
    SysFile file;
    EXPECT_EQ(file.open((dir.path() / "missing").string(), true, false, false), SysFileError::NotFound);
    EXPECT_EQ(file.open((dir.path() / "no/such/folder").string(), true, false, false), SysFileError::NotFound);
    // Here a regular file stands where a folder is needed. The system tells this apart from a
    // missing name, but the wrapper reports NotFound for both.
    EXPECT_EQ(file.open((dir.path() / "exists.bin/below").string(), true, false, false), SysFileError::NotFound);
    EXPECT_EQ(file.open(dir.path().string(), true, false, false), SysFileError::Other);
    EXPECT_FALSE(file.isOpen());
    // The failed opens left no file behind, so a read must report an error rather than touch a
    // descriptor.
    size_t done = 0;
    char byte;
    EXPECT_EQ(file.read(&byte, 1, done), SysFileError::Other);
}

TEST(SysFile, PathOperations)
{
    qx::test::TempDir dir;
    dir.write("a.txt", "abc");
    const std::string base = dir.path().string();
    qx::sys::SysPathInfo info;
    ASSERT_EQ(qx::sys::statPath(base + "/a.txt", info), SysFileError::None);
    EXPECT_FALSE(info.isDirectory);
    EXPECT_EQ(info.size, 3u);
    EXPECT_NE(info.inode, 0u);
    EXPECT_EQ(qx::sys::renameFile(base + "/a.txt", base + "/b.txt"), SysFileError::None);
    EXPECT_EQ(qx::sys::statPath(base + "/a.txt", info), SysFileError::NotFound);
    EXPECT_EQ(qx::sys::makeDirectory(base + "/sub"), SysFileError::None);
    EXPECT_EQ(qx::sys::makeDirectory(base + "/sub"), SysFileError::AlreadyExists);

    std::vector<qx::sys::SysDirEntry> entries;
    ASSERT_EQ(qx::sys::listDirectory(base, entries), SysFileError::None);
    // Directory order is up to the file system, so the entries are sorted before they are checked
    // by index. The count of two also shows that "." and ".." are left out.
    std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.name < y.name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "b.txt");
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "sub");
    EXPECT_TRUE(entries[1].isDirectory);
    EXPECT_EQ(qx::sys::listDirectory(base + "/none", entries), SysFileError::NotFound);

    EXPECT_EQ(qx::sys::removeFile(base + "/b.txt"), SysFileError::None);
    EXPECT_EQ(qx::sys::removeFile(base + "/b.txt"), SysFileError::NotFound);
    EXPECT_EQ(qx::sys::removeDirectory(base + "/sub"), SysFileError::None);
}

TEST(SysFile, SyncsFilesAndFolders)
{
    qx::test::TempDir dir;
    const std::string base = dir.path().string();
    SysFile file;
    // Nothing is open yet, so there is nothing to sync and the call must fail.
    EXPECT_EQ(file.sync(), SysFileError::Other);
    ASSERT_EQ(file.open(base + "/s.bin", false, true, true), SysFileError::None);
    size_t done = 0;
    ASSERT_EQ(file.write("xyz", 3, done), SysFileError::None);
    EXPECT_EQ(file.sync(), SysFileError::None);
    EXPECT_EQ(qx::sys::syncDirectory(base), SysFileError::None);
    EXPECT_EQ(qx::sys::syncDirectory(base + "/none"), SysFileError::NotFound);
    // A regular file given as a folder is again NotFound, as in the open test.
    EXPECT_EQ(qx::sys::syncDirectory(base + "/s.bin"), SysFileError::NotFound);
}

TEST(SysDirectory, CurrentDirectoryIsWholeHoweverLong)
{
    qx::test::TempDir dir;
    std::filesystem::path deep = dir.path();
    // Each step adds a separator and 60 characters, so single names stay well below the usual
    // limit of 255 while the whole path passes 600.
    while (deep.string().size() < 600)
        deep /= std::string(60, 'd');
    std::filesystem::create_directories(deep);
    // The working directory belongs to the whole process. It is put back before the check, so a
    // failure cannot leave later tests inside a folder that is about to be removed.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(deep);
    const std::string current = qx::sys::currentDirectory();
    std::filesystem::current_path(previous);
    EXPECT_EQ(current, deep.string());
}

TEST(SysUtf, ConvertsAtTheSystemEdge)
{
    // The characters take two, three and four UTF-8 bytes in turn; the last lies outside the basic
    // plane and is a surrogate pair in UTF-16.
    const std::u16string text = u"fsroot/\u00e9\u65e5\u672c/\U0001F600";
    EXPECT_EQ(qx::sys::utf16ToUtf8(text), "fsroot/\xc3\xa9\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x98\x80");
    EXPECT_EQ(qx::sys::utf8ToUtf16(qx::sys::utf16ToUtf8(text)), text);
    // The literal is split because "b" would otherwise be read as a further hex digit. The stray
    // byte and the cut-off lead byte become one replacement character each.
    EXPECT_EQ(qx::sys::utf8ToUtf16("a\xff" "b\xc3"), u"a\uFFFDb\uFFFD");
    // An overlong form of "/" must not decode to a slash, so both bytes are replaced.
    EXPECT_EQ(qx::sys::utf8ToUtf16("\xc0\xaf"), u"\uFFFD\uFFFD");
    // A surrogate without its partner has no UTF-8 form and becomes a question mark.
    EXPECT_EQ(qx::sys::utf16ToUtf8(std::u16string(1, u'\xD800')), "?");
}
