#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The sound front-end's tables, made once from GameSoundTableData.h.
namespace GameSound {

struct PackageEntry {
    // The simultaneous-play limit of its sounds; 0 = no package.
    uint8_t plays;
    std::u16string fileName;
    std::u16string folder;
    std::u16string extension;
};

struct SoundFileEntry {
    std::u16string name;
    int32_t package;
    float volume;
};

struct SeTableEntry {
    std::u16string name;
    std::u16string description;
    std::u16string secondName;
    // Rows of the sound file table; 0 = none.
    std::array<uint32_t, 4> soundNumbers;
};

struct BgmTableEntry {
    std::u16string id;
    std::u16string secondId;
    // Empty: nothing plays.
    std::u16string path;
};

struct MovieTableEntry {
    std::u16string id;
    std::u16string title;
    std::u16string path;
    float volume;
};

inline constexpr int32_t kPackageCount = 2;
inline constexpr int32_t kSoundFileCount = 223;
inline constexpr int32_t kSeCount = 224;
inline constexpr int32_t kBgmCount = 44;
inline constexpr int32_t kMovieCount = 17;

const std::array<PackageEntry, kPackageCount>& packageTable();
const std::array<SoundFileEntry, kSoundFileCount>& soundFileTable();
const std::array<SeTableEntry, kSeCount>& seTable();
const std::array<BgmTableEntry, kBgmCount>& bgmTable();
const std::array<MovieTableEntry, kMovieCount>& movieTable();

// The first row of that name, or 0.
int32_t findSe(std::u16string_view name);
int32_t findBgm(std::u16string_view name);
// The last movie row of that name, or 16 ("MOVIE_TEST", which has no path).
int32_t findMovie(std::u16string_view name);

}
