// modelseeds <folder>: a small fuzzing corpus of rxmodel documents, each in
// rson text and in binary rson.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/model/RxmodelWriter.h"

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
        std::fprintf(stderr, "usage: modelseeds <folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    RxmodelWriter::Model plain = RxmodelWriter::grid(9, false);
    RxmodelWriter::Model skinned = RxmodelWriter::grid(16, true);
    RxmodelWriter::Model sparse;
    sparse.materials.push_back({u"", {0, 1}, {}, {1.0f, 0.0f, 0.0f}, {}, {}, {}});
    sparse.texturePaths = {u"a.png", u"a.png", u"b.png"};
    RxmodelWriter::Node tri;
    tri.name = u"tri";
    tri.vertexCount = 3;
    tri.blendMode = u"ADD";
    tri.position = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    tri.indices = {0, 1, 2};
    sparse.nodes.push_back(tri);

    int n = 0;
    for (const RxmodelWriter::Model* model : {&plain, &skinned, &sparse}) {
        const RJsonValue doc = RxmodelWriter::document(*model);
        put(dir / ("seed" + std::to_string(n++) + ".rson"), RxmodelWriter::text(doc));
        put(dir / ("seed" + std::to_string(n++) + ".rbin"), RxmodelWriter::binary(doc));
    }
    return 0;
}
