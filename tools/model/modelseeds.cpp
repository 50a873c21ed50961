// modelseeds rxmodel|obj <folder>: a small fuzzing corpus of model files:
// rxmodel documents, each in rson text and in binary rson; or OBJ texts,
// each with its MTL library after the OBJ part's length (uint32,
// little-endian).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/model/RxmodelWriter.h"

namespace {

// Binary mode keeps the line ends in the texts as they are on platforms that would translate them.
void put(const std::filesystem::path& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Covers three shapes: a plain grid of 3 by 3 vertices, a skinned one of 4 by 4, and a single
// triangle that leaves most optional parts out.
void rxmodelSeeds(const std::filesystem::path& dir)
{
    RxmodelWriter::Model plain = RxmodelWriter::grid(9, false);
    RxmodelWriter::Model skinned = RxmodelWriter::grid(16, true);
    RxmodelWriter::Model sparse;
    // The values follow the field order of Material: an empty name, two texture ids, no ambient,
    // and a diffuse colour of three numbers where grid gives four.
    sparse.materials.push_back({u"", {0, 1}, {}, {1.0f, 0.0f, 0.0f}, {}, {}, {}});
    sparse.texturePaths = {u"a.png", u"a.png", u"b.png"};
    RxmodelWriter::Node tri;
    tri.name = u"tri";
    tri.vertexCount = 3;
    // materialId and alpha stay unset beside this, so the node's info table has a blend mode but
    // neither of those keys.
    tri.blendMode = u"ADD";
    tri.position = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    tri.indices = {0, 1, 2};
    sparse.nodes.push_back(tri);

    // Counts files, not models, so the two encodings of one model have neighbouring numbers:
    // seed0.rson and seed1.rbin, up to seed5.rbin.
    int n = 0;
    for (const RxmodelWriter::Model* model : {&plain, &skinned, &sparse}) {
        const RJsonValue doc = RxmodelWriter::document(*model);
        const rs_ptr<RMemBlock> text = RxmodelWriter::text(doc);
        const rs_ptr<RMemBlock> binary = RxmodelWriter::binary(doc);
        put(dir / ("seed" + std::to_string(n++) + ".rson"), text->data(), size_t(text->size()));
        put(dir / ("seed" + std::to_string(n++) + ".rbin"), binary->data(), size_t(binary->size()));
    }
}

void objSeeds(const std::filesystem::path& dir)
{
    struct Pair {
        std::string obj, mtl;
    };
    // The first pair is regular and mixes a quad with a face that has no texture indices. The
    // second has bytes outside ASCII, CRLF line ends, vertices of two and four numbers, and face
    // corners with empty or non-numeric parts.
    const Pair pairs[] = {
        {"mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n"
         "g quad\nusemtl red\nf 1/1/1 2/2/1 4/2/1 3/1/1\ng tri\nusemtl blue\nf 1//1 2//1 3//1\n",
         "newmtl red\nKa 0.1 0.1 0.1\nKd 1 0 0 1\nKs 0.5 0.5 0.5\nNs 250\nmap_Kd tex/red.png\nnewmtl blue\nKd 0 0 1\n"},
        {"# \x83\x65\x83\x58\x83\x67\r\nmtllib \x83\x65.mtl\r\nv -1.5e1 .5 2E-2\r\nv 1 2\r\nv 3 4 5 6\r\n"
         "g \x90\xD4\r\nf 1 2 3\r\nf 1/ 2// 3/x\r\n",
         "newmtl \x90\xD4\r\nKd 1 1 1\r\n"},
    };
    int n = 0;
    for (const Pair& p : pairs) {
        // The length is split by shifts, so its byte order does not depend on the host: 300
        // becomes 2C 01 00 00.
        std::vector<uint8_t> bytes(4);
        const uint32_t size = uint32_t(p.obj.size());
        for (int k = 0; k < 4; ++k)
            bytes[size_t(k)] = uint8_t(size >> (8 * k));
        bytes.insert(bytes.end(), p.obj.begin(), p.obj.end());
        bytes.insert(bytes.end(), p.mtl.begin(), p.mtl.end());
        put(dir / ("seed" + std::to_string(n++) + ".objmtl"), bytes.data(), bytes.size());
    }
}

}

int main(int argc, char** argv)
{
    // A wrong argument count leaves kind empty and falls into the usage branch, so argv[2] is read
    // only when it exists.
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "rxmodel" && kind != "obj") {
        std::fprintf(stderr, "usage: modelseeds rxmodel|obj <folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    if (kind == "rxmodel")
        rxmodelSeeds(dir);
    else
        objSeeds(dir);
    return 0;
}
