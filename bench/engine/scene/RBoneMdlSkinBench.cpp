// Processor skinning of 20 bone-model nodes that share one model, through
// the palette slots and through per-vertex bone indices, against a plain
// four-weight matrix loop over the same positions and normals.
#include <benchmark/benchmark.h>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBoneMdlNode.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ImageFixtures.h"
#include "tools/dax/BmdlWriter.h"
#include "tools/dax/DaxMotionHeader.h"

#include <cmath>
#include <vector>

using namespace qx::tools;
namespace VF = RVertexFormat;

namespace {

// Compares the engine's processor skinning with a plain loop on the same poses. grid() and
// source() write a small model, skeleton and motion in memory and load them through the engine's
// own file classes; Scene then builds the nodes over that one model and puts each in a different
// pose. Reference copies vertices and bone matrices out of a finished Scene, so it has to be made
// after it. The poses stay fixed while timing runs, so each iteration repeats the same work.
constexpr int32_t kNodes = 20;
constexpr int32_t kRows = 64;
constexpr int32_t kColumns = 32;
constexpr int32_t kBones = 4;

// A grid of kRows x kColumns vertices with normals, each on two
// neighbouring bones of a chain with half its weight on each.
BmdlModel grid(bool withIndices)
{
    BmdlModel model;
    BmdlPart part;
    part.flags = 0x0021;
    model.parts.push_back(part);
    BmdlSubMesh mesh;
    // The last numbers of the entries add up to the floats pushed for a vertex below: 3 + 3 + 4 =
    // 10, or 14 with bone indices. The two have to change together.
    mesh.attributes = {{16, 3, 3}, {17, 3, 3}, {23, 3, 4}};
    if (withIndices)
        mesh.attributes.push_back({25, 1, 4});
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            // Rows 0 to 15 give bone 0, 16 to 31 bone 1 and 32 to 47 bone 2. Rows 48 to 63 would
            // give 3 but are held at 2, so that bone + 1 still names one of the four bones.
            const int32_t bone = std::min(r * kBones / kRows, kBones - 2);
            std::vector<float> v = {float(c), float(r) * 0.1f, 0.0f, 0.0f, 0.0f, 1.0f};
            if (withIndices)
                v.insert(v.end(), {0.5f, 0.5f, 0.0f, 0.0f, float(bone), float(bone + 1), 0.0f, 0.0f});
            else
                v.insert(v.end(), {0.5f, 0.5f, 0.0f, 0.0f});
            mesh.vertices.push_back(v);
        }
    }
    BmdlObject object;
    for (int32_t r = 0; r + 1 < kRows; ++r) {
        for (int32_t c = 0; c + 1 < kColumns; ++c) {
            const uint16_t a = uint16_t(r * kColumns + c);
            // One triangle a cell is enough, as the timed work goes by vertex. 63 x 31 cells give
            // 5,859 indices, which fits the 16-bit count of the batch.
            object.indices.insert(object.indices.end(), {a, uint16_t(a + 1), uint16_t(a + kColumns)});
        }
    }
    BmdlBatch batch;
    batch.indexCount = uint16_t(object.indices.size());
    batch.entries = {{1, 0, 0}, {1, 1, 1}, {1, 2, 2}};
    object.batches.push_back(batch);
    object.subMeshes.push_back(mesh);
    model.objects.push_back(object);
    return model;
}

RDaxModelSource source(bool withIndices)
{
    std::vector<DaxBoneSource> chain(kBones);
    for (int16_t i = 0; i < kBones; ++i) {
        chain[size_t(i)].number = i;
        // Bone 0 gets parent -1 and the others hang on the bone before. The offset 1.6 is 16 rows
        // of 0.1, the height of the band of rows that starts on each bone.
        chain[size_t(i)].parent = int16_t(i - 1);
        chain[size_t(i)].translation = {0.0f, i ? 1.6f : 0.0f, 0.0f};
    }
    std::vector<DaxTrack> tracks(kBones);
    for (DaxTrack& t : tracks)
        t.channels[5] = {{0.0f, 0, 1}, {0.5f, 60, 1}};
    RDaxModelSource s;
    s.model = new RDaxMdlFile();
    s.model->open(qx::test::makeBlock(writeBmdl(grid(withIndices))), nullptr, nullptr, false);
    // setData takes a pointer and a count, so this single block is passed as an array of one.
    const rs_ptr<RMemBlock> motion = qx::test::makeBlock(writeMotion(DaxMotionHeader{0, 60, 0, 60, 0x20, 60}, tracks));
    s.anime = new RDaxAnimeFile();
    s.anime->setData(qx::test::makeBlock(writeSkeleton(chain)), &motion, 1);
    return s;
}

struct Scene {
    explicit Scene(bool withIndices) : model(source(withIndices))
    {
        for (int32_t i = 0; i < kNodes; ++i) {
            rs_ptr<RBoneMdlNode> node = new RBoneMdlNode();
            node->build(model, false);
            // Node i is stepped i + 1 times, which spreads the 20 nodes over 20 different points
            // of the motion.
            for (int32_t s = 0; s <= i; ++s)
                node->updateAnimation();
            node->updateBones();
            nodes.push_back(node);
        }
    }

    // The source vertices come from the shared model, while the output buffer and the draw state
    // belong to the node. Only the first object, sub-mesh and buffer are used, which is all that
    // grid() creates.
    void skin()
    {
        const RDaxMdlFile& file = *model.model;
        const RDaxObject& object = file.objects()[0];
        for (rs_ptr<RBoneMdlNode>& node : nodes)
            file.skinBatch(*node->skinnedBuffers()[0], *file.vertexBuffers()[0], node->drawState, object.subMeshes[0]);
    }

    // Declared first so that it is constructed before the model and the nodes and destroyed after
    // them.
    RGraphicContext context;
    RDaxModelSource model;
    std::vector<rs_ptr<RBoneMdlNode>> nodes;
};

// The same sums without the engine's slots, remainders and checks.
struct Reference {
    explicit Reference(const Scene& scene)
    {
        const RVertexArray& a = scene.model.model->vertexBuffers()[0]->array();
        for (uint32_t v = 0; v < a.vertexCount; ++v) {
            const float* p = a.at(VF::kSemanticPosition, v);
            const float* n = a.at(VF::kSemanticNormal, v);
            const float* w = a.at(VF::kSemanticBlendWeight, v);
            positions.insert(positions.end(), p, p + 3);
            normals.insert(normals.end(), n, n + 3);
            weights.insert(weights.end(), w, w + 4);
            // Repeats the bone choice of grid(), with v / kColumns as the row, and has to stay
            // equal to it: vertex 1000 is in row 31 and gets bones 1 and 2. The last two
            // influences have weight 0, so their bone 0 adds nothing.
            const int32_t bone = std::min(int32_t(v) / kColumns * kBones / kRows, kBones - 2);
            bones.insert(bones.end(), {bone, bone + 1, 0, 0});
        }
        // Six floats a vertex, position then normal. All nodes write to this same space, one after
        // the other.
        out.resize(positions.size() * 2);
        for (const rs_ptr<RBoneMdlNode>& node : scene.nodes) {
            std::vector<float> m;
            // Each bone takes 12 floats, three rows of four, so bone 2 starts at float 24 of a
            // node's matrices.
            for (int32_t b = 0; b < kBones; ++b)
                m.insert(m.end(), node->animeState.bones[b].skin.m, node->animeState.bones[b].skin.m + 12);
            matrices.push_back(m);
        }
    }

    void skin()
    {
        for (const std::vector<float>& m : matrices) {
            for (size_t v = 0; v < positions.size() / 3; ++v) {
                float p[3] = {}, n[3] = {};
                for (size_t k = 0; k < 4; ++k) {
                    const float w = weights[v * 4 + k];
                    const float* row = &m[size_t(bones[v * 4 + k]) * 12];
                    for (int32_t r = 0; r < 3; ++r) {
                        const float* x = row + r * 4;
                        // The fourth column is the translation. It is added for positions and left
                        // out for normals, which only turn with the bone.
                        p[r] += w * (x[0] * positions[v * 3] + x[1] * positions[v * 3 + 1] + x[2] * positions[v * 3 + 2] + x[3]);
                        n[r] += w * (x[0] * normals[v * 3] + x[1] * normals[v * 3 + 1] + x[2] * normals[v * 3 + 2]);
                    }
                }
                std::copy(p, p + 3, &out[v * 6]);
                std::copy(n, n + 3, &out[v * 6 + 3]);
            }
        }
        // Without this the compiler could drop the sums, as no other code reads the output.
        benchmark::DoNotOptimize(out.data());
    }

    std::vector<float> positions, normals, weights, out;
    std::vector<int32_t> bones;
    std::vector<std::vector<float>> matrices;
};

// The reference side needs the context too, because it builds a full Scene to copy from.
bool openGl(benchmark::State& state)
{
    if (qx::test::GlTestContext::open())
        return true;
    state.SkipWithError("no GL context (run under xvfb-run -a)");
    return false;
}

void perVertex(benchmark::State& state)
{
    // 20 x 64 x 32 = 40,960 vertices an iteration. Scaled by 1e-9 and inverted, the rate reads as
    // nanoseconds a vertex: 1 ms an iteration gives about 24.4.
    state.counters["vertex_ns"] = benchmark::Counter(double(kNodes) * kRows * kColumns * 1e-9,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_Skin_engine(benchmark::State& state, bool withIndices)
{
    if (!openGl(state))
        return;
    {
        Scene scene(withIndices);
        for (auto _ : state)
            scene.skin();
        perVertex(state);
        // Steps that change the frame recompute the pose; paused ones do not.
        RBoneMdlNode& node = *scene.nodes[0];
        int32_t recomputed = 0;
        for (int32_t step = 0; step < 60; ++step) {
            // Even steps run and odd steps are paused, 30 of each. The dirty flag is read between
            // the two calls, as updateAnimation() left it and before updateBones() works on the
            // pose.
            node.control = static_cast<uint8_t>(step % 2 ? node.control | RBoneMdlNode::kPaused
                                                         : node.control & ~RBoneMdlNode::kPaused);
            node.updateAnimation();
            recomputed += (node.control & RBoneMdlNode::kPoseDirty) ? 1 : 0;
            node.updateBones();
        }
        state.counters["pose_updates_per_60_steps"] = recomputed;
    }
    // The inner block has ended by now, so the scene has given up its references before idle
    // objects are released.
    RKeepAliveList::releaseIdleAll();
}

void BM_Skin_reference(benchmark::State& state, bool withIndices)
{
    if (!openGl(state))
        return;
    {
        Scene scene(withIndices);
        Reference reference(scene);
        for (auto _ : state)
            reference.skin();
        perVertex(state);
    }
    RKeepAliveList::releaseIdleAll();
}

BENCHMARK_CAPTURE(BM_Skin_engine, palette, false)->Name("skin_palette_20_nodes/engine")->Unit(benchmark::kMicrosecond);
// The reference runs the same loop for both kinds of model, since it works out its bone numbers
// itself.
BENCHMARK_CAPTURE(BM_Skin_reference, palette, false)->Name("skin_palette_20_nodes/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Skin_engine, indices, true)->Name("skin_indices_20_nodes/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Skin_reference, indices, true)->Name("skin_indices_20_nodes/reference")->Unit(benchmark::kMicrosecond);

} // namespace
