// lwoseeds <folder>: a small fuzzing corpus of LWO2 files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/lwo/LwoWriter.h"

namespace {

// Binary mode keeps newline bytes in the data from being translated on Windows.
void put(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One quad whose parts refer to each other: polygon 0 takes tag 0, "skin", which names the
// surface, and both image blocks use clip 1.
std::vector<uint8_t> texturedQuad()
{
    LwoWriter w;
    w.tags({"skin"});
    w.layer(0, "body");
    w.points({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    w.vertexMap("TXUV", 2, {{0, {0, 0}}, {1, {1, 0}}, {2, {1, 1}}, {3, {0, 1}}});
    w.polygons({{0, 1, 2, 3}});
    w.polygonTags("SURF", {{0, 0}});
    w.clip(1, "images/skin.png");
    w.beginSurface("skin");
    w.beginSubChunk("COLR");
    w.f4(1.0f);
    w.f4(0.5f);
    w.f4(0.0f);
    // Envelope index 0: the colour is not animated.
    w.vx(0);
    w.end();
    w.beginSubChunk("TRAN");
    w.f4(0.25f);
    w.vx(0);
    w.end();
    w.imageBlock("\x80", 1, 7, 1, 2);
    // Ordinal 0x7F sorts before 0x80, so file order and ordinal order differ.
    w.imageBlock("\x7F", 1, 5, 1, 1);
    w.end();
    return w.finish();
}

std::vector<uint8_t> splitLayers()
{
    LwoWriter w;
    w.tags({"a", "\x90\xD4"});
    w.layer(0, "first");
    w.points({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
    w.vertexMap("RGB ", 3, {{1, {1, 0, 0}}});
    // Point 3 has no entry in either map.
    w.vertexMap("TXUV", 2, {{0, {0, 0}}, {1, {1, 0}}, {2, {0, 1}}});
    w.polygons({{0, 1, 2}, {1, 3, 2}});
    w.polygonTags("SURF", {{0, 0}, {1, 1}});
    // A VMAD entry overrides the map for one corner: point 2 in polygon 1 gets (0.5, 0.5) where
    // the VMAP gives (0, 1). The name has to equal the one vertexMap writes.
    w.beginChunk("VMAD");
    w.id("TXUV");
    w.u16(2);
    w.s0("map");
    w.vx(2);
    w.vx(1);
    w.f4(0.5f);
    w.f4(0.5f);
    w.end();
    // Point and polygon indices start again at 0 in a new layer, while the tags serve the whole
    // file.
    w.layer(1, "second");
    w.points({0, 0, 1, 1, 0, 1, 0, 1, 1});
    w.polygons({{0, 1, 2}});
    w.polygonTags("SURF", {{0, 0}});
    for (const char* name : {"a", "\x90\xD4"}) {
        w.beginSurface(name);
        w.end();
    }
    return w.finish();
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lwoseeds <folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    put(dir / "seed0.lwo", texturedQuad());
    put(dir / "seed1.lwo", splitLayers());
    return 0;
}
