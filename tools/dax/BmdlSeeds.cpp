// Writes seeds for the bone-model set fuzz target into a folder: each file
// is a uint32 model size, a uint16 skeleton size, then the ".bmdl", ".skl"
// and ".mot" blocks.
#include "tools/dax/BmdlWriter.h"
#include "tools/dax/DaxMotionHeader.h"

#include <cstdio>
#include <string>

using namespace qx::tools;

namespace {

// Packs one seed. Only the first two blocks get a size in front, so the motion has to come last
// and runs to the end of the file. The two bones, the second one unit above the first, go with the
// models here, which are all built on skinnedStrip(2, ...).
bool writeSeed(const std::string& path, const BmdlModel& model, const std::vector<uint8_t>& motion)
{
    std::vector<DaxBoneSource> bones(2);
    bones[1].number = 1;
    bones[1].parent = 0;
    bones[1].translation = {0.0f, 1.0f, 0.0f};
    const std::vector<uint8_t> bmdl = writeBmdl(model);
    const std::vector<uint8_t> skeleton = writeSkeleton(bones);
    std::vector<uint8_t> out;
    // Low byte first: a model of 300 bytes starts the file with 2C 01 00 00.
    for (int32_t shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(bmdl.size() >> shift));
    out.push_back(static_cast<uint8_t>(skeleton.size()));
    out.push_back(static_cast<uint8_t>(skeleton.size() >> 8));
    for (const std::vector<uint8_t>* block : {&bmdl, &skeleton, &motion})
        out.insert(out.end(), block->begin(), block->end());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The close comes first in the test, so the file is closed even after a short write, and a
    // failed flush counts as failure too.
    return std::fclose(f) == 0 && ok;
}

// Every record kind and encoding: two objects (one in a variant group), a
// strip batch, the four value types, a rim part without normals and a
// highlight part.
BmdlModel everyRecord()
{
    // Part 0 and texture 0 come from the strip, so the pushes below land at index 1, which the
    // slot and the sub-mesh's part refer to.
    BmdlModel model = skinnedStrip(2, false, "skin");
    model.parts[0].flags |= 0x1000;
    BmdlPart rim;
    rim.flags = 0x0011;
    rim.alphaBlend = 0x09;
    rim.slots[0] = {0x0401, 1};
    model.parts.push_back(rim);
    model.textures.push_back("rim");
    BmdlObject o;
    o.variantGroup = 3;
    o.variantNumber = 2;
    BmdlSubMesh s;
    s.part = 1;
    s.attributes = {{16, 2, 3}, {22, 1, 4}, {19, 0, 2}, {23, 3, 4}, {24, 1, 4}, {25, 0, 4}, {26, 2, 4}, {30, 1, 3}};
    // Each vertex lists 13 values, enough for the first four attributes at their full counts;
    // writeVertices fills any component past them with 0.
    for (int32_t v = 0; v < 4; ++v)
        s.vertices.push_back({float(v & 1), float(v >> 1), 0.5f, 1, 1, 1, 1, 0.5f, 0.5f, 1, 0, 0, 0});
    o.subMeshes.push_back(s);
    o.indices = {0, 1, 2, 1, 3, 2};
    BmdlBatch strip;
    strip.primitive = 1;
    strip.indexCount = 6;
    strip.entries = {{1, 0, 1}, {0, 4, 0x00330001}, {0, 3, 1}, {1, 2, 1}};
    o.batches = {strip, strip};
    // Puts the second of the two batches into the second group, one batch in each.
    o.secondBatches = 1;
    model.objects.push_back(o);
    return model;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx_bmdl_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    DaxTrack bend;
    bend.channels[5] = {{0.0f, 0, 1}, {1.0f, 30, 1}};
    DaxTrack variant;
    // Target 3 and value 2 are the variantGroup and variantNumber everyRecord gives its second
    // object.
    variant.kind = 5;
    variant.target = 3;
    variant.channels[1] = {{2.0f, 0, 2}};
    DaxTrack alpha;
    alpha.kind = 14;
    alpha.channels[1] = {{0.5f, 0, 1}};
    DaxMotionHeader looping;
    looping.lastFrame = 60;
    looping.loopStart = 10;
    looping.loopEnd = 50;
    looping.flags = 0x10;
    bool ok = writeSeed(folder + "/strip", skinnedStrip(2, false, "skin"), writeMotion(looping, {bend, bend}));
    // The call stands before "&& ok" so that later seeds are still written when an earlier one
    // failed.
    ok = writeSeed(folder + "/indices", skinnedStrip(2, true, "skin"), writeMotion(DaxMotionHeader{0, 20}, {bend})) && ok;
    ok = writeSeed(folder + "/every", everyRecord(), writeMotion(looping, {bend, variant, alpha})) && ok;
    return ok ? 0 : 1;
}
