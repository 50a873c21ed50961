#pragma once

#include <filesystem>

namespace qx::tools {

// A synthetic data tree with every file the game's set-up reads:
// "/common/app_info.rson", "joystick.ini", the preloaded anime-data and
// SS-data rows with their images, the four message-font packages and the
// sound effects' "se.memfs". Anime data 2 carries the 28 button glyphs,
// frame i a 16 x 16 cell of one atlas filled with kButtonColour(i).
struct FsrootWriter {
    static constexpr int32_t kButtonCell = 16;
    static constexpr const char* kVersion = "0.1-synthetic";
    // Opaque, a distinct red level per glyph.
    static uint32_t buttonColour(int32_t glyph);
    // False when a file cannot be written.
    static bool write(const std::filesystem::path& root);
};

}
