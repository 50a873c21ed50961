#pragma once

#include <array>
#include <cstdint>
#include <string>

// Where a story picture's file is, and the trim information beside it.
namespace tatpicture {

// "/spec_win" before a name that begins with "/", else "/spec_win/".
std::u16string enginePath(const std::u16string& file);
// The picture's file: the spec file of the path, of the path with ".png",
// or the path itself; when that is no file, the ".rtex" file of the same
// directory and base name if it exists.
std::u16string findPicture(const std::u16string& path);

struct TrimInfo {
    std::array<uint16_t, 2> originalSize{};
    std::array<uint16_t, 2> trimSize{};
    std::array<uint16_t, 2> trimOffset{};
};

// The ".triminfo.json" beside the picture, when it says "trimmed" with
// three whole pairs of 0..65535 whose trim rectangle lies inside the full
// size; false for anything else, which counts as no trim.
bool readTrimInfo(const std::u16string& picturePath, TrimInfo& info);

}
