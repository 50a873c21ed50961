#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writes memfs packages: an rson document whose "path" table names each
// file, with the bodies inline in "bin" or in a separate ".membody" file,
// each body optionally packed as an RZ block.
class RMemfsWriter {
public:
    struct Options {
        bool separateBody = false;
        // Written as "@alignBytes" when not 0; separate bodies then start at
        // multiples of it in the body file.
        int32_t alignBytes = 0;
        // Writes the key as "alignBytes", without the '@', as the built-in
        // package does.
        bool alignKeyWithoutAt = false;
        int32_t version = 102;
        std::u16string fileType = u"qxlib/memfs";
        // Binary rson; false writes rson text (UTF-8).
        bool binary = true;
    };

    struct Package {
        std::vector<uint8_t> document;
        // Empty without separate bodies.
        std::vector<uint8_t> body;
    };

    // path is the entry's name inside the package ("/shader_def.json").
    void add(const std::u16string& path, const std::vector<uint8_t>& bytes, bool packRZ = false);
    void add(const std::u16string& path, const std::string& bytes, bool packRZ = false);

    Package write(const Options& options) const;
    // The package at memfsPath and, with separate bodies, its body file
    // beside it (the extension replaced by ".membody").
    bool writeFiles(const std::filesystem::path& memfsPath, const Options& options) const;

    static std::filesystem::path bodyPathFor(const std::filesystem::path& memfsPath);

private:
    struct Entry {
        std::u16string path;
        std::vector<uint8_t> body;
    };
    std::vector<Entry> m_entries;
};
