// rxsceneseeds <folder>: a small fuzzing corpus of rxscene documents, each
// in rson text and in binary rson.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/model/RxSceneBuilder.h"

namespace {

void put(const std::filesystem::path& path, const rs_ptr<RMemBlock>& block)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(block->data()), static_cast<std::streamsize>(block->size()));
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rxsceneseeds <folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    // A bare emitter used as the root, with no emitter settings and a string where a child node
    // would stand.
    RJsonValue lone = RxSceneBuilder::node(u"PARTICLE_EMITTER", u"fx-c-1");
    RxSceneBuilder::addChild(lone, RJsonValue(u"not a node"));
    int n = 0;
    // The list holds all three documents before the first file is written. The sample appears
    // under both version numbers, so its two trees can be compared across versions.
    for (const RJsonValue& doc : {RxSceneBuilder::sample(101), RxSceneBuilder::sample(100),
                                  RxSceneBuilder::document(lone, {}, 100)}) {
        // The number counts files, so one document takes two: scene0.rson and scene1.rbin.
        put(dir / ("scene" + std::to_string(n++) + ".rson"), RxSceneBuilder::text(doc));
        put(dir / ("scene" + std::to_string(n++) + ".rbin"), RxSceneBuilder::binary(doc));
    }
    return 0;
}
