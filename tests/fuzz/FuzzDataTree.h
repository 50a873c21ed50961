#pragma once
// A data tree of the run's own for fuzz targets that read through the file
// system: a fresh folder with an empty "fsroot", a started file system, and
// the folder removed when the process ends.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/fs/RFileSystem.h"

namespace qx::fuzz {

inline std::filesystem::path& dataTreeFolder()
{
    static std::filesystem::path folder;
    return folder;
}

// Once per process; name tells the runs' folders apart.
inline void startDataTree(const std::string& name)
{
    static RFileSystem* fs = [&name] {
        dataTreeFolder() = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(dataTreeFolder() / "fsroot");
        // The root is taken from the current directory once; the fuzzer's
        // own relative paths (its corpus) need the old one back.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(dataTreeFolder());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dataTreeFolder(), ignored);
        });
        auto* made = new RFileSystem();
        made->initialize();
        std::filesystem::current_path(previous);
        return made;
    }();
    (void)fs;
}

}
