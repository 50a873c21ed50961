// buildMeshNodes over a packed block of 200 parts, each with its own 8 x 8
// vertex grid, against the GL work any builder must do: a vertex and an
// index buffer a part, each filled by one glBufferData with the part's
// bytes. Run under xvfb-run (meshes are GL buffers).
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RGraphicContext.h"
#include "engine/scene/RMeshBuildUtil.h"
#include "engine/scene/RNode.h"
#include "tests/support/GlTestContext.h"
#include "tools/meshblock/MeshBlockWriter.h"

namespace {

// Compares building a node tree from a packed mesh block with creating and filling the same number
// of GL buffers by hand. Block packs the 200 parts once and notes the byte sizes of one mesh; the
// engine side parses and builds from the bytes, while the reference side uses only the sizes. Both
// stop the clock while they free what an iteration made, so that only creation is timed.
constexpr uint16_t kParts = 200;
constexpr uint16_t kSide = 8;

MeshBlockWriter::Mesh grid()
{
    MeshBlockWriter::Mesh m;
    for (uint16_t y = 0; y < kSide; ++y) {
        for (uint16_t x = 0; x < kSide; ++x) {
            m.positions.insert(m.positions.end(), {float(x), float(y), 0.0f});
            m.uvs.insert(m.uvs.end(), {float(x) / kSide, float(y) / kSide});
        }
    }
    for (uint16_t y = 0; y + 1 < kSide; ++y) {
        for (uint16_t x = 0; x + 1 < kSide; ++x) {
            // With x = 0 and y = 0 the cell gives the triangles 0, 1, 8 and 1, 9, 8. The 49 cells
            // make 294 indices over 64 vertices.
            const uint16_t i = uint16_t(y * kSide + x);
            m.indices.insert(m.indices.end(), {i, uint16_t(i + 1), uint16_t(i + kSide), uint16_t(i + 1),
                                               uint16_t(i + kSide + 1), uint16_t(i + kSide)});
        }
    }
    return m;
}

struct Block {
    std::vector<uint8_t> bytes;
    // Vertex and index bytes of one mesh.
    size_t vertexBytes = 0;
    size_t indexBytes = 0;

    Block()
    {
        MeshBlockWriter w;
        w.transforms.push_back({});
        w.groups.emplace_back();
        const MeshBlockWriter::Mesh mesh = grid();
        for (uint16_t i = 0; i < kParts; ++i) {
            // The mesh is added again for each part and the part is given its number i, so the
            // parts do not share one mesh.
            w.meshes.push_back(mesh);
            w.parts.push_back({1, 1, 0, 0, i});
            w.groups[0].push_back(i);
        }
        // 64 vertices of five floats are 1,280 bytes, and 294 indices of two bytes are 588. The
        // reference uploads exactly these amounts, so a change to the vertex layout has to be
        // carried over here.
        vertexBytes = (mesh.positions.size() + mesh.uvs.size()) * sizeof(float);
        indexBytes = mesh.indices.size() * 2;
        bytes = w.build();
    }
};

const Block& block()
{
    // Built on the first call and kept until the program ends, so the bytes handed to
    // BuildContext::open() stay valid throughout.
    static const Block b;
    return b;
}

void buildEngine(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context");
        return;
    }
    RGraphicContext context;
    const Block& b = block();
    for (auto _ : state) {
        RMeshBuildUtil::BuildContext build;
        build.open(b.bytes.data(), b.bytes.size());
        rs_ptr<RNode> root = new RNode();
        RMeshBuildUtil::buildGroups(build, root.get(), true);
        benchmark::DoNotOptimize(root->getChildCount());
        state.PauseTiming();
        // Dropping the root first gives up the tree, so that the call below can free what became
        // idle and the next iteration does not pile up on this one.
        root = nullptr;
        RKeepAliveList::releaseIdleAll();
        state.ResumeTiming();
    }
}

void buildReference(benchmark::State& state)
{
    if (!qx::test::GlTestContext::open()) {
        state.SkipWithError("no GL context");
        return;
    }
    const Block& b = block();
    // The contents do not matter here, only the sizes.
    const std::vector<uint8_t> vertices(b.vertexBytes, 1);
    const std::vector<uint8_t> indices(b.indexBytes, 1);
    std::vector<GLuint> buffers(size_t{kParts} * 2);
    for (auto _ : state) {
        glGenBuffers(GLsizei(buffers.size()), buffers.data());
        // Even entries hold vertex buffers and the odd ones after them index buffers, 400 names in
        // all.
        for (size_t i = 0; i < buffers.size(); i += 2) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size()), vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[i + 1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size()), indices.data(), GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        state.PauseTiming();
        glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(buildEngine)->Name("mesh block of 200 parts/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(buildReference)->Name("mesh block of 200 parts/reference")->Unit(benchmark::kMicrosecond);
