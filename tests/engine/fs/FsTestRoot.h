#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/fs/RFileSystem.h"
#include "engine/fs/RPackageCache.h"
#include "engine/fs/RPathResolver.h"
#include "tests/support/TempDir.h"
#include "tools/memfs/RMemfsWriter.h"

// A test whose process runs in a fresh folder with an empty "fsroot" and a
// started file system; the folder and the previous current directory come
// back at the end.
class FsTestRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        std::filesystem::create_directories(root());
        RPathResolver::clearCache();
        RPackageCache::clear();
        ASSERT_TRUE(m_fs.initialize());
    }

    void TearDown() override
    {
        m_fs.shutdown();
        std::filesystem::current_path(m_previous);
    }

    std::filesystem::path root() const { return m_dir.path() / "fsroot"; }

    // Writes a file of the data tree; enginePath begins with '/'.
    void put(const std::string& enginePath, const std::string& bytes) const
    {
        m_dir.write("fsroot" + enginePath, bytes);
    }

    // The same for a table's path; its characters are ASCII.
    void put(std::u16string_view enginePath, const std::string& bytes) const
    {
        put(std::string(enginePath.begin(), enginePath.end()), bytes);
    }

    void putPackage(const std::string& enginePath, const RMemfsWriter& writer,
                    const RMemfsWriter::Options& options = RMemfsWriter::Options()) const
    {
        ASSERT_TRUE(writer.writeFiles(root() / enginePath.substr(1), options));
    }

    static std::string text(const rs_ptr<RMemBlock>& block)
    {
        return block ? std::string(reinterpret_cast<const char*>(block->data()), static_cast<size_t>(block->size()))
                     : std::string("<null>");
    }

    static rs_ptr<RMemBlock> blockOf(const std::vector<uint8_t>& bytes)
    {
        rs_ptr<RMemBlock> block = RMemBlock_heap::create(0, static_cast<int32_t>(bytes.size()), 4);
        std::copy(bytes.begin(), bytes.end(), block->data());
        return block;
    }

    qx::test::TempDir m_dir;
    std::filesystem::path m_previous;
    RFileSystem m_fs;
};
