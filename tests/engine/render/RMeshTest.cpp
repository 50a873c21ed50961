/*
 * Checks the geometry a mesh can build and rework on the CPU: grids, rectangles, boxes and quads,
 * then normals, tangents, depth sorting and the per-frame buffer copies. The tests build small
 * meshes with known points, run one operation and read the vertex and index arrays back through
 * the fixture's helpers, so expected values can be worked out on paper. Limits get the same
 * attention: 16-bit index range, writes past the capacity, triangles with bad indices and formats
 * without attributes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMesh.h"
#include "engine/render/RShaderTable.h"
#include "tests/support/GlTestContext.h"

namespace {

constexpr uint32_t kFormatWithNormals = RIMLIGHT_PC;                    // position, colour, uv, normal
constexpr uint32_t kFormatWithTangents = QX_SHADER_ID_MULTI_NORMALMAP_LIGHT;  // position, normal, uv, tangent

class RMeshTest : public ::testing::Test {
protected:
    void SetUp() override { QX_REQUIRE_GL_CONTEXT(); }
    // TearDown runs before the fixture is destroyed, so idle objects are let go while m_context
    // still exists.
    void TearDown() override { RKeepAliveList::releaseIdleAll(); }

    static std::vector<uint16_t> indicesOf(const RMesh& mesh)
    {
        // The copy covers indexCount() entries, the part in use, and not the capacity. The mesh
        // must have an index buffer.
        const RIndexBuffer& b = *mesh.indexBuffer;
        return {b.indices(), b.indices() + b.indexCount()};
    }
    // The semantic numbers used below are 1 for position, 2 for colour, 4 for uv, 8 for normal and
    // 9 for tangent. The mesh's format must contain the one asked for, and n must not exceed its
    // number of floats.
    static std::vector<float> attribute(const RMesh& mesh, int32_t semantic, uint32_t vertex, int32_t n)
    {
        const float* p = mesh.vertexBuffer->array().at(semantic, vertex);
        return {p, p + n};
    }
    // A mesh of the format with these points and triangles.
    static rs_ptr<RMesh> meshOf(uint32_t format, const std::vector<float>& points, const std::vector<uint16_t>& indices)
    {
        // Points are flat x, y, z triples, hence the division by 3. Buffers are sized exactly, so
        // neither write below can run past the capacity.
        rs_ptr<RMesh> mesh = new RMesh(format, static_cast<uint32_t>(points.size() / 3),
                                       static_cast<uint32_t>(indices.size()));
        mesh->setPositions(points.data(), static_cast<uint32_t>(points.size() / 3), 0);
        mesh->setIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0);
        return mesh;
    }

    RGraphicContext m_context;
};

TEST_F(RMeshTest, GridHasItsRowsOfVerticesAndTwoTrianglesPerCell)
{
    // Two cells by one need 3 x 2 = 6 vertices, stored row by row, so vertex 3 starts the second
    // row.
    rs_ptr<RMesh> grid = RMesh::createGrid(2, 1, 1.0f, 1.0f);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->vertexBuffer->array().vertexCount, 6u);
    EXPECT_EQ(grid->vertexBuffer->array().vertexFormat, 19u);
    // A cell's two triangles share the diagonal from its first corner to the opposite one: 0-4 for
    // the first cell and 1-5 for the second, whose indices are the first cell's plus one.
    EXPECT_EQ(indicesOf(*grid), (std::vector<uint16_t>{0, 4, 1, 0, 3, 4, 1, 5, 2, 1, 4, 5}));
    // Vertex 5 is column 2 of row 1. The grid lies in the xz plane with its normal along +y, and
    // uv runs from 0 to 1 over the whole grid, so column 1 of 2 has u = 0.5.
    EXPECT_EQ(attribute(*grid, 1, 5, 3), (std::vector<float>{2.0f, 0.0f, 1.0f}));
    EXPECT_EQ(attribute(*grid, 4, 4, 2), (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(attribute(*grid, 8, 3, 3), (std::vector<float>{0.0f, 1.0f, 0.0f}));

    struct Case {
        uint32_t columns, rows;
        bool made;
    };
    // 255 x 255 cells have 65,536 vertices, the most 16-bit indices reach.
    const Case cases[] = {{0, 1, false}, {1, 0, false}, {255, 255, true}, {256, 255, false}, {65535, 65535, false}};
    // The last case guards against overflow: 65536 x 65536 vertices is 2^32, which wraps to 0 in
    // 32 bits and would slip under a limit tested after the multiplication.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        rs_ptr<RMesh> mesh = RMesh::createGrid(c.columns, c.rows, 1.0f, 1.0f);
        EXPECT_EQ(static_cast<bool>(mesh), c.made);
        if (mesh) {
            // The last cell ends on the last vertex, 256 x 256 - 1 = 65535, so the largest grid
            // uses the full index range without wrapping.
            EXPECT_EQ(mesh->indexBuffer->indices()[mesh->indexBuffer->indexCount() - 1], 65535u);
        }
    }
}

TEST_F(RMeshTest, RectangleIsOneOrTwoSided)
{
    // The offset is subtracted from a centred rectangle: x runs from -2 - 1 = -3 to 2 - 1 = 1, and
    // y from -1 - 0.5 = -1.5 to 1 - 0.5 = 0.5.
    rs_ptr<RMesh> one = RMesh::createRect(0, 4.0f, 2.0f, 1.0f, 0.5f, SPRITE_PC);
    ASSERT_TRUE(one);
    EXPECT_EQ(indicesOf(*one), (std::vector<uint16_t>{0, 1, 2, 0, 3, 1}));
    EXPECT_EQ(attribute(*one, 1, 0, 3), (std::vector<float>{-3.0f, -1.5f, 0.0f}));
    EXPECT_EQ(attribute(*one, 1, 1, 3), (std::vector<float>{1.0f, 0.5f, 0.0f}));
    // Vertex 0 is the bottom left corner and has v = 1, while vertex 1 at the top right has v = 0,
    // so v grows downwards.
    EXPECT_EQ(attribute(*one, 4, 0, 2), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(attribute(*one, 4, 1, 2), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(attribute(*one, 2, 3, 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));

    // Kind 1 needs twice the 6 indices of a one-sided rectangle. Kinds beyond it are refused with
    // a null mesh.
    rs_ptr<RMesh> two = RMesh::createRect(1, 1.0f, 1.0f, 0.0f, 0.0f, SPRITE_PC);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->indexBuffer->indexCount(), 12u);
    EXPECT_FALSE(RMesh::createRect(2, 1.0f, 1.0f, 0.0f, 0.0f, SPRITE_PC));
    EXPECT_FALSE(RMesh::createRect(0, 1.0f, 1.0f, 0.0f, 0.0f, 0)) << "a format without attributes";
}

TEST_F(RMeshTest, BoxHasSixFacesOfFourVertices)
{
    rs_ptr<RMesh> box = RMesh::createBox(2.0f, 4.0f, 6.0f);
    ASSERT_TRUE(box);
    // Faces do not share corners, since a corner needs different uvs on the faces that meet there:
    // 6 x 4 vertices and 6 x 6 indices.
    EXPECT_EQ(box->vertexBuffer->array().vertexCount, 24u);
    EXPECT_EQ(box->vertexBuffer->array().vertexFormat, 2u);
    EXPECT_EQ(box->indexBuffer->indexCount(), 36u);
    // The sizes are full edge lengths around the origin, so the corners lie at half of them: 1, 2
    // and 3.
    EXPECT_EQ(attribute(*box, 1, 0, 3), (std::vector<float>{-1.0f, -2.0f, -3.0f}));
    EXPECT_EQ(attribute(*box, 1, 9, 3), (std::vector<float>{1.0f, 2.0f, -3.0f}));
    EXPECT_EQ(attribute(*box, 1, 23, 3), (std::vector<float>{1.0f, -2.0f, 3.0f}));
    EXPECT_EQ(attribute(*box, 4, 5, 2), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(attribute(*box, 4, 21, 2), (std::vector<float>{1.0f, 0.0f}));
    const std::vector<uint16_t> indices = indicesOf(*box);
    // Indices 6 to 11 form the second face and name its own vertices, 4 to 7.
    EXPECT_EQ((std::vector<uint16_t>(indices.begin() + 6, indices.begin() + 12)),
              (std::vector<uint16_t>{4, 7, 5, 4, 6, 7}));
    EXPECT_EQ(attribute(*box, 2, 17, 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(RMeshTest, IndexAndColourWritersKeepToTheirRange)
{
    rs_ptr<RMesh> mesh = new RMesh(SPRITE_PC, 4, 12);
    const uint16_t six[6] = {1, 2, 3, 4, 5, 6};
    // The used count becomes the end of the write, 4 + 6 = 10, even though entries 0 to 3 were not
    // written here.
    mesh->setIndices(six, 6, 4);
    EXPECT_EQ(mesh->indexBuffer->indexCount(), 10u);
    EXPECT_EQ(mesh->indexBuffer->indices()[4], 1u);
    EXPECT_TRUE(mesh->indexBuffer->isDirty());
    // 7 + 6 = 13 exceeds the capacity of 12, so the whole write is dropped rather than cut short.
    mesh->setIndices(six, 6, 7);
    EXPECT_EQ(mesh->indexBuffer->indexCount(), 10u) << "past the capacity";

    uint16_t values[3] = {1, 65535, 7};
    // The sum wraps in 16 bits: 65535 + 2 becomes 1. Callers must keep the shifted indices in
    // range themselves.
    RMesh::offsetIndices(values, 3, 2);
    EXPECT_EQ((std::vector<uint16_t>(values, values + 3)), (std::vector<uint16_t>{3, 1, 9}));

    struct Case {
        const char* name;
        uint32_t first, count;
        std::vector<bool> coloured;
    };
    // A count of 0 means up to the last vertex. A range that does not fit, such as 3 + 2 of 4
    // vertices, colours nothing instead of being clamped.
    const Case cases[] = {
        {"count 0 to the end", 2, 0, {false, false, true, true}},
        {"one", 1, 1, {false, true, false, false}},
        {"past the end", 3, 2, {false, false, false, false}},
        {"first past the end", 4, 0, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rs_ptr<RMesh> m = new RMesh(SPRITE_PC, 4, 6);
        m->setVertexColor(0.5f, 0.25f, 1.0f, 1.0f, c.first, c.count);
        for (uint32_t v = 0; v < 4; ++v)
            EXPECT_EQ(attribute(*m, 2, v, 1)[0] == 0.5f, c.coloured[v]) << v;
    }
}

TEST_F(RMeshTest, NormalsAndTangentsOfAKnownMesh)
{
    // Two triangles of the unit square in the xy plane, and one vertex no
    // triangle names.
    const std::vector<float> points{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 5, 5, 5};
    rs_ptr<RMesh> mesh = meshOf(kFormatWithNormals, points, {0, 1, 2, 1, 3, 2});
    // A nonzero value is planted in the unreferenced vertex, so the zero found afterwards must
    // come from computeNormals clearing the normals before it adds the faces.
    mesh->vertexBuffer->array().at(8, 4)[0] = 3.0f;
    mesh->computeNormals();
    // (p2 - p0) x (p1 - p0) faces -z for a counter-clockwise triangle.
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(attribute(*mesh, 8, v, 3), (std::vector<float>{0.0f, 0.0f, -1.0f})) << v;
    EXPECT_EQ(attribute(*mesh, 8, 4, 3), (std::vector<float>{0.0f, 0.0f, 0.0f})) << "zeroed, not listed";
    EXPECT_TRUE(mesh->vertexBuffer->isDirty());

    // The triangles meet at a right angle along the x axis, with face normals (0,0,-1) and
    // (0,-1,0). Vertex 0 belongs to both, so its sum (0,-1,-1) is scaled to length 1.
    rs_ptr<RMesh> bent = meshOf(kFormatWithNormals, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2, 0, 3, 1});
    bent->computeNormals();
    const std::vector<float> shared = attribute(*bent, 8, 0, 3);
    EXPECT_NEAR(shared[1], -std::sqrt(0.5f), 1e-6f) << "the sum of both faces, normalised";
    EXPECT_NEAR(shared[2], -std::sqrt(0.5f), 1e-6f);

    rs_ptr<RMesh> tangents = meshOf(kFormatWithTangents, points, {0, 1, 2, 1, 3, 2});
    // u rises along x and v along y, so the tangent is +x. u runs to 2 across one unit, which must
    // not alter the unit length.
    const float uvs[10] = {0, 0, 2, 0, 0, 1, 2, 1, 0, 0};
    tangents->setTexCoords(uvs, 5, 0);
    tangents->computeTangents();
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(attribute(*tangents, 9, v, 3), (std::vector<float>{1.0f, 0.0f, 0.0f})) << v;

    // With no uvs written, the uv triangle has no area and gives no direction. The tangent must
    // stay zero instead of becoming NaN from a division by zero.
    rs_ptr<RMesh> flat = meshOf(kFormatWithTangents, points, {0, 1, 2});
    flat->computeTangents();
    EXPECT_EQ(attribute(*flat, 9, 0, 3), (std::vector<float>{0.0f, 0.0f, 0.0f})) << "all uvs equal";
}

TEST_F(RMeshTest, DepthSortIsAscendingAndStable)
{
    // Triangle keys 0.3 (y + z) summed over the vertices: 2.7, 0, 2.7, 0.9.
    const std::vector<float> points{0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 1, 2};
    rs_ptr<RMesh> mesh = meshOf(SPRITE_PC, points, {0, 1, 4, 3, 3, 3, 4, 5, 3, 0, 3, 3});
    // The flags are cleared first so that the dirty flag checked below can come from the sort
    // alone.
    mesh->indexBuffer->clearFlags();
    mesh->sortTrianglesByDepth();
    // y + z summed over the vertices is 5, 0, 5 and 1, so the second triangle leads, the fourth
    // follows, and the tied first and third keep their order.
    EXPECT_EQ(indicesOf(*mesh), (std::vector<uint16_t>{3, 3, 3, 0, 3, 3, 0, 1, 4, 4, 5, 3}));
    EXPECT_TRUE(mesh->indexBuffer->isDirty());

    rs_ptr<RMesh> one = meshOf(SPRITE_PC, points, {0, 1, 4});
    one->sortTrianglesByDepth();
    EXPECT_EQ(indicesOf(*one), (std::vector<uint16_t>{0, 1, 4})) << "fewer than 6 indices";
}

TEST_F(RMeshTest, TrianglesNamingMissingVerticesAreSkipped)
{
    const std::vector<float> points{0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Index 7 is past the three vertices. The bad triangle comes first, so the good one after it
    // proves that the loop goes on and does not stop.
    rs_ptr<RMesh> normals = meshOf(kFormatWithNormals, points, {0, 7, 1, 0, 1, 2});
    normals->computeNormals();
    EXPECT_EQ(attribute(*normals, 8, 1, 3), (std::vector<float>{0.0f, 0.0f, -1.0f}));

    rs_ptr<RMesh> tangents = meshOf(kFormatWithTangents, points, {7, 0, 1, 0, 1, 2});
    const float uvs[6] = {0, 0, 1, 0, 0, 1};
    tangents->setTexCoords(uvs, 3, 0);
    tangents->computeTangents();
    EXPECT_EQ(attribute(*tangents, 9, 2, 3), (std::vector<float>{1.0f, 0.0f, 0.0f}));

    // The first triangle has y + z of 2 and the last has 0, so they swap places around the bad one
    // in the middle.
    rs_ptr<RMesh> sorted = meshOf(SPRITE_PC, points, {0, 2, 2, 0, 1, 7, 0, 1, 1});
    sorted->sortTrianglesByDepth();
    EXPECT_EQ(indicesOf(*sorted), (std::vector<uint16_t>{0, 1, 1, 0, 1, 7, 0, 2, 2})) << "the bad one keeps its place";
}

TEST_F(RMeshTest, CopiesShareBuffersAndFrameBuffersCopyThem)
{
    rs_ptr<RMesh> mesh = RMesh::createRect(0, 2.0f, 2.0f, 0.0f, 0.0f, SPRITE_PC);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->getCurrentVertexBuffer(), mesh->vertexBuffer);
    // Two buffer pairs are made as full copies of the main one and marked dirty, so that their
    // contents still get uploaded.
    ASSERT_TRUE(mesh->makeFrameBuffers(0));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(mesh->frameIndexBuffers[i]->indexCount(), 6u);
        EXPECT_EQ(mesh->frameIndexBuffers[i]->indices()[5], 1u);
        EXPECT_EQ(mesh->frameVertexBuffers[i]->array().at(1, 1)[0], 1.0f);
        EXPECT_TRUE(mesh->frameVertexBuffers[i]->isDirty());
    }
    // The current frame selects which pair the getters return; before the pairs existed they fell
    // back to the main buffer.
    mesh->currentFrame = 1;
    EXPECT_EQ(mesh->getCurrentVertexBuffer(), mesh->frameVertexBuffers[1]);
    EXPECT_EQ(mesh->getCurrentIndexBuffer(), mesh->frameIndexBuffers[1]);

    mesh->frameMode = 3;
    // Copying shares the main buffers but gives the copy its own frame buffers, so two copies can
    // write their frames without disturbing one another.
    const RMesh copy(*mesh);
    EXPECT_EQ(copy.vertexBuffer, mesh->vertexBuffer);
    EXPECT_EQ(copy.indexBuffer, mesh->indexBuffer);
    EXPECT_EQ(copy.frameMode, 3);
    ASSERT_TRUE(copy.frameVertexBuffers[0]);
    EXPECT_NE(copy.frameVertexBuffers[0], mesh->frameVertexBuffers[0]);

    // Allocating again resets the mesh: frame mode and frame buffers go, and the lower bound
    // returns to a huge value that a real point will replace.
    ASSERT_TRUE(mesh->allocBuffers(4, 6, SPRITE_PC, RVertexArray::kHeapMain));
    EXPECT_EQ(mesh->frameMode, 0);
    EXPECT_FALSE(mesh->frameVertexBuffers[0]);
    EXPECT_FALSE(mesh->vertexBuffer->isDirty());
    EXPECT_EQ(mesh->boundsMin.x, 1e37f);
    // A failed allocation does not keep the old buffers, so the mesh must not be drawn after a
    // false result.
    EXPECT_FALSE(mesh->allocBuffers(4, 6, 0, RVertexArray::kHeapMain));
    EXPECT_FALSE(mesh->vertexBuffer);
    EXPECT_FALSE(mesh->hasVertexArray());
}

TEST_F(RMeshTest, QuadPointsFillOneRectangleAtAnOffset)
{
    rs_ptr<RMesh> mesh = new RMesh(SPRITE_PC, 8, 12);
    // The quad takes vertices 4 to 7 and indices 6 to 11. Its index pattern 0, 1, 2, 0, 3, 1 is
    // shifted by the first vertex, giving 4, 5, 6, 4, 7, 5.
    mesh->setQuadPoints(4, 6, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0});
    EXPECT_EQ(mesh->indexBuffer->indexCount(), 12u);
    EXPECT_EQ((std::vector<uint16_t>(mesh->indexBuffer->indices() + 6, mesh->indexBuffer->indices() + 12)),
              (std::vector<uint16_t>{4, 5, 6, 4, 7, 5}));
    EXPECT_EQ(attribute(*mesh, 1, 5, 3), (std::vector<float>{1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(attribute(*mesh, 4, 7, 2), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(attribute(*mesh, 2, 4, 4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    // Vertex 3 lies just before the quad and keeps its zero colour, so the white fill stays inside
    // the four vertices.
    EXPECT_EQ(attribute(*mesh, 2, 3, 1)[0], 0.0f);

    // 5 + 4 = 9 vertices exceed the 8 available, and the call must leave the existing points
    // alone.
    mesh->setQuadPoints(5, 0, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9});
    EXPECT_EQ(attribute(*mesh, 1, 5, 1)[0], 1.0f) << "four vertices from 5 do not fit";
}

} // namespace
