#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/RJsonValue.h"

namespace qx::tools {

// One generated file from its description, a table whose "kind" picks the
// writer:
//   "anime": "textures" (names) and "animes" (frames of 4 or 6 numbers);
//   "image": a PNG, "width" x "height", "fill" one of "flat" ("colour"),
//            "checker" ("colours", "cell"), "gradient" ("colours", left to
//            right) or "cells" ("cell" squares in "columns", cell i
//            "colour" plus i times "step");
//   "ss": "animes", each "parts" (names), "frames" (key indexes), "rate";
//   "wave": a mono tone of "rate", "ms" and "hertz", "looped" (optional)
//           for ever;
//   "tinyFont": the tiny test font's rfnt2 package;
//   "memfs": a package of "files" (optional), each a "path" in it and the
//            description of its "file".
// Colours are "AABBGGRR" hex text.
struct GeneratedFile {
    static bool generate(const RJsonValue& description, std::vector<uint8_t>& bytes, std::string& error);
};

}
