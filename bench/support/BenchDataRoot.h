#pragma once

// A temporary folder holding an "fsroot/" data tree, with the engine's file
// system started on it; the folder goes when the object does. The benchmark
// writes its files under fsroot() before it calls start().

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/fs/RFileSystem.h"

class BenchDataRoot {
public:
    explicit BenchDataRoot(const std::string& prefix)
        : m_folder(std::filesystem::temp_directory_path() / (prefix + std::to_string(std::random_device()())))
    {
        std::filesystem::create_directories(fsroot());
    }

    ~BenchDataRoot()
    {
        fs.shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    BenchDataRoot(const BenchDataRoot&) = delete;
    BenchDataRoot& operator=(const BenchDataRoot&) = delete;

    std::filesystem::path fsroot() const { return m_folder / "fsroot"; }

    // The file system takes its root from the current directory.
    void start()
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        fs.initialize();
        std::filesystem::current_path(previous);
    }

    RFileSystem fs;

private:
    std::filesystem::path m_folder;
};
