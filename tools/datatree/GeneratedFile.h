#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/RJsonValue.h"

namespace qx::tools {

// One generated file from its description, a table whose "kind" picks the
// writer:
//   "anime": "textures" (names) and "animes" (frames of 4 or 6 numbers);
//   "image": a PNG ("format" "rtex": an RTEX texture), "width" x "height",
//            "fill" one of "flat" ("colour"), "checker" ("colours",
//            "cell"), "gradient" ("colours", left to right) or "cells"
//            ("cell" squares in "columns", cell i "colour" plus i times
//            "step"); "label" true prints the file's name on it in the
//            tiny font, the tree's debug font, in black;
//   "ss": "animes", each "parts" (names), "frames" (key indexes), "rate";
//   "hitMap": "bounds" [left, bottom, right, top] and "sections", each
//             "shapes" ("points" [x, y] clockwise, "code", "edgeMask"
//             hex text, optional), "lines" ("x", "topY", "length") and "objects"
//             ("x", "y", "kind", "param"); an outline the writer's check
//             refuses fails;
//   "scene": a ".rscn" package (for a ".rxscene" name, the scene document
//            as text) whose scene holds "nodes", each a plain node of
//            "name" at "position" [x, y, z];
//   "clips": an rxanima document of "clips", each a "name" and "frames"
//            long, keying every node of "tracks" frame by frame;
//   "wave": a mono tone of "rate", "ms" and "hertz", "looped" (optional)
//           for ever;
//   "font": an rfnt2 package rasterised from the font files "faces" (the
//           first that has a character draws it) at "size" pixels, of the
//           printable ASCII characters, U+25A0 and every character of the
//           "inputs" (files below the sources);
//   "tinyFont": the tiny font's rfnt2 package; "tinyFontFd" and
//               "tinyFontTexture" its "FD" file and texture;
//   "memfs": a package of "files" (optional), each a "path" in it and the
//            description of its "file".
// Colours are "AABBGGRR" hex text.
struct GeneratedFile {
    struct Context {
        // The file's path in the tree.
        std::string name;
        std::filesystem::path sources;
    };
    static bool generate(const RJsonValue& description, const Context& context, std::vector<uint8_t>& bytes,
                         std::string& error);
};

}
