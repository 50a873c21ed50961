#pragma once

#include <cstdint>
#include <filesystem>

namespace qx::tools {

// The data tree built from data/src into a folder, with every file the
// game's set-up reads: "/common/app_info.rson", "joystick.ini", the
// preloaded anime-data and SS-data rows with their images, the four
// message-font packages and the sound effects' "se.memfs". Anime data 2
// carries the 28 button glyphs, frame i a kButtonCell square of one atlas
// filled with buttonColour(i), as its description in data/src says.
struct FsrootWriter {
    static constexpr int32_t kButtonCell = 16;
    static constexpr const char* kVersion = "0.1-synthetic";
    // Opaque, a distinct red level per glyph.
    static uint32_t buttonColour(int32_t glyph);
    // False, with the reason on stderr, when a source does not parse or a
    // file cannot be written.
    static bool write(const std::filesystem::path& root);
};

}
