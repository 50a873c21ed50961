// rmdlseeds rmdl|rxanima <folder>: a small fuzzing corpus of ".rmdl" models
// (raw and RZ payloads, converted and copied layouts) or of rxanima
// documents in their three forms, each in rson text and in binary rson.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/model/RmdlWriter.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxmodelWriter.h"

namespace {

void put(const std::filesystem::path& path, const rs_ptr<RMemBlock>& block)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(block->data()), static_cast<std::streamsize>(block->size()));
}

// Both files come from the same tree and share a base name, so they differ only in encoding.
void putBoth(const std::filesystem::path& dir, const std::string& name, const RJsonValue& doc)
{
    put(dir / (name + ".rson"), RxmodelWriter::text(doc));
    put(dir / (name + ".rbin"), RxmodelWriter::binary(doc));
}

// Gives six documents: each of the three shader and layout pairs once raw and once with packRZ
// set.
std::vector<RJsonValue> rmdlDocuments()
{
    std::vector<RJsonValue> docs;
    // std::pair deduces a plain pointer from each literal, so names of different lengths still
    // give one pair type, which the braced list needs. The name is stored in the node while the
    // number shapes its vertex bytes, so the two are listed together.
    for (const auto& [name, layout] : {std::pair{u"SIMPLE_PC", 2}, std::pair{u"SIMPLE_VITA", 39},
                                       std::pair{u"FS_LIGHTING_PC", 9}}) {
        for (const bool packRZ : {false, true}) {
            RmdlWriter::Node n;
            n.shaderName = name;
            n.indexCount = 3;
            n.vertexCount = 3;
            n.indices = {0, 1, 2};
            n.vertices = RmdlWriter::vertices(layout, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {0, 0, 1, 0, 0, 1});
            n.textureIds = {0, 5};
            n.packRZ = packRZ;
            docs.push_back(RmdlWriter::document({}, {n}));
        }
    }
    return docs;
}

// All four documents hold the same animation, so they differ only in how the keys are stored.
// timeMode keeps its default.
std::vector<RJsonValue> animaDocuments()
{
    RxanimaWriter::Animation a;
    a.name = u"walk";
    // Two keys of nine floats: three each for position, rotation and scale, in that order.
    a.tracks.push_back({u"arm", {{1, 2, 3, 0, 0, 0, 1, 1, 1}, {4, 5, 6, 0, 1, 0, 1, 1, 1}}});
    std::vector<RJsonValue> docs;
    for (const RxanimaWriter::Form form : {RxanimaWriter::Form::FrameList, RxanimaWriter::Form::FlatArrays,
                                           RxanimaWriter::Form::Binary, RxanimaWriter::Form::BinaryRZ})
        docs.push_back(RxanimaWriter::document({a}, form));
    return docs;
}

}

int main(int argc, char** argv)
{
    // With any other argument count kind is empty, so the program stops at the usage text before
    // it reads argv[2] or makes a folder.
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "rmdl" && kind != "rxanima") {
        std::fprintf(stderr, "usage: rmdlseeds rmdl|rxanima <folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    int n = 0;
    // The loop keeps the returned vector alive until it ends. The number goes up once per
    // document, giving pairs such as rmdl0.rson and rmdl0.rbin.
    for (const RJsonValue& doc : kind == "rmdl" ? rmdlDocuments() : animaDocuments())
        putBoth(dir, kind + std::to_string(n++), doc);
    return 0;
}
