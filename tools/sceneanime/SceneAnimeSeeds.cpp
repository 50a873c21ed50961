// qx_sceneanime_seeds <folder>: a small fuzzing corpus of SceneAnimeDef
// documents.
#include <filesystem>
#include <fstream>

#include "tools/sceneanime/SceneAnimeDefWriter.h"

using qx::tools::SceneAnimeDefWriter;

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    // The last argument is the folder; arguments before it are ignored.
    const std::filesystem::path folder = argv[argc - 1];
    std::filesystem::create_directories(folder);
    SceneAnimeDefWriter::Document d;
    SceneAnimeDefWriter::Entry e;
    e.nodeName = u"model";
    e.frameCount = 3.0f;
    e.loop = true;
    // The channels have different key counts on purpose of coverage: three for x, two for sy.
    e.srtAnime = SceneAnimeDefWriter::Table{{{u"x", {0, 1, 2}}, {u"sy", {1, 2}}}, u"LINEAR", {}};
    e.uvAnime = SceneAnimeDefWriter::Table{{{u"u", {0, 0.5f}}, {u"rotate", {0, 90}}}, u"STEP", {}};
    e.colorAnime = SceneAnimeDefWriter::Table{{{u"r", {1, 0}}, {u"a", {0.5f}}}, u"LINEAR", {u"ALPHA", u"ADD"}};
    d.entries.push_back(e);
    // The push stored a copy, so the entry is reused: the second one keeps the srt and colour
    // tables, the frame count and the loop flag, but gets a negative speed and no uv table.
    e.nodeName = u"plain";
    e.animeSpeed = -1.0f;
    e.uvAnime.reset();
    d.entries.push_back(e);
    std::ofstream(folder / "def.anime.json") << SceneAnimeDefWriter::text(d);
    return 0;
}
