#pragma once
#include <filesystem>
#include <string>

namespace qx::test {

// A fresh directory for one test, removed with the object. It lies under
// QX_TEST_TMP (set by the test registration) or the system's temporary folder.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes bytes to a file below the directory, creating its folders.
    std::filesystem::path write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

} // namespace qx::test
