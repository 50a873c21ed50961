// The procedural meshes: quads, rectangles, grids and boxes.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/render/RMesh.h"
#include "engine/render/RVertexFormat.h"

namespace {

// Corners 0 and 1 are diagonally opposite, with 2 and 3 on either side. The last six indices
// repeat the first two triangles with two corners exchanged, which reverses their winding for the
// back side.
constexpr std::array<uint16_t, 12> kRectIndices{0, 1, 2, 0, 3, 1, 0, 2, 1, 0, 1, 3};

// A mesh of that size, null when its buffers cannot be made.
rs_ptr<RMesh> makeMesh(uint32_t format, uint32_t vertexCount, uint32_t indexCount)
{
    // The constructor cannot report failure, so the vertex data is checked before the mesh is
    // handed out.
    rs_ptr<RMesh> mesh = new RMesh(format, vertexCount, indexCount);
    return mesh && mesh->hasVertexArray() ? mesh : nullptr;
}

// White vertices where the format has colours, normals where it has them.
void finish(RMesh& mesh)
{
    // First 0 with count 0 colours every vertex. The caller must have written positions and
    // indices already, because the normals are computed from them.
    mesh.setVertexColor(1.0f, 1.0f, 1.0f, 1.0f, 0, 0);
    if (mesh.vertexBuffer->array().has(RVertexFormat::kSemanticNormal))
        mesh.computeNormals();
}

} // namespace

void RMesh::setQuadPoints(uint32_t firstVertex, uint32_t firstIndex, const RVector3& p0, const RVector3& p1,
                          const RVector3& p2, const RVector3& p3)
{
    RVertexArray* array = writableArray();
    // Both ranges are checked before anything is written, so a quad that does not fit changes
    // nothing.
    if (!array || uint64_t{firstVertex} + 4 > array->vertexCount ||
        uint64_t{firstIndex} + 6 > indexBuffer->indexCapacity())
        return;
    const float points[12] = {p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, p3.x, p3.y, p3.z};
    // p0 gets (0, 1) and p1 gets (1, 0), so callers must pass opposite corners as the first two
    // points.
    const float uvs[8] = {0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    setPositions(points, 4, firstVertex);
    setTexCoords(uvs, 4, firstVertex);
    setVertexColor(1.0f, 1.0f, 1.0f, 1.0f, firstVertex, 4);
    uint16_t indices[6];
    std::copy_n(kRectIndices.begin(), 6, indices);
    // With firstVertex 8 the indices become 8, 9, 10, 8, 11, 9.
    offsetIndices(indices, 6, static_cast<uint16_t>(firstVertex));
    // This also sets the valid count to firstIndex + 6, so several quads in one mesh must be
    // filled in ascending index order.
    setIndices(indices, 6, firstIndex);
    // Runs over all valid triangles of the mesh, not just this quad, so each added quad costs more
    // than the last.
    if (array->has(RVertexFormat::kSemanticNormal))
        computeNormals();
}

rs_ptr<RMesh> RMesh::createRect(int32_t sides, float width, float height, float offsetX, float offsetY,
                                uint32_t format)
{
    if (sides != 0 && sides != 1)
        return nullptr;
    // One-sided rectangles use only the first half of kRectIndices.
    const uint32_t indexCount = sides == 0 ? 6u : 12u;
    rs_ptr<RMesh> mesh = makeMesh(format, 4, indexCount);
    if (!mesh)
        return nullptr;
    // Width 4 with offsetX 1 gives x from -3 to 1, which is centred on -1.
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    const float points[12] = {-hw - offsetX, -hh - offsetY, 0.0f, hw - offsetX, hh - offsetY, 0.0f,
                              -hw - offsetX, hh - offsetY,  0.0f, hw - offsetX, -hh - offsetY, 0.0f};
    const float uvs[8] = {0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    mesh->setPositions(points, 4, 0);
    mesh->setTexCoords(uvs, 4, 0);
    mesh->setIndices(kRectIndices.data(), indexCount, 0);
    finish(*mesh);
    return mesh;
}

rs_ptr<RMesh> RMesh::createGrid(uint32_t columns, uint32_t rows, float cellWidth, float cellDepth)
{
    if (columns == 0 || rows == 0)
        return nullptr;
    // Counted in 64 bits so that huge arguments cannot wrap. The limit also keeps the index count
    // small: 255 by 255 cells give exactly 65536 vertices and 390150 indices.
    const uint64_t vertexCount = (uint64_t{columns} + 1) * (uint64_t{rows} + 1);
    if (vertexCount > kMaxGridVertices)
        return nullptr;
    const uint32_t indexCount = columns * rows * 6u;
    rs_ptr<RMesh> mesh = makeMesh(kGridFormat, static_cast<uint32_t>(vertexCount), indexCount);
    if (!mesh)
        return nullptr;
    RVertexArray& array = mesh->vertexBuffer->array();
    for (uint32_t i = 0; i <= rows; ++i) {
        for (uint32_t j = 0; j <= columns; ++j) {
            // Vertices run row by row with one more per row than there are cells: for 3 columns,
            // row 2, column 1 is vertex 9.
            const uint32_t v = i * (columns + 1) + j;
            if (float* p = array.at(RVertexFormat::kSemanticPosition, v)) {
                p[0] = static_cast<float>(j) * cellWidth;
                p[1] = 0.0f;
                p[2] = static_cast<float>(i) * cellDepth;
            }
            // The grid is flat, so its normals are written directly and computeNormals is not
            // needed.
            if (float* n = array.at(RVertexFormat::kSemanticNormal, v)) {
                n[0] = 0.0f;
                n[1] = 1.0f;
                n[2] = 0.0f;
            }
            if (float* uv = array.at(RVertexFormat::kSemanticTexCoord0, v)) {
                // The coordinates go from 0 to 1 across the whole grid, not per cell; the zero
                // check at the top keeps the divisors non-zero.
                uv[0] = static_cast<float>(j) / static_cast<float>(columns);
                uv[1] = static_cast<float>(i) / static_cast<float>(rows);
            }
        }
    }
    mesh->setVertexColor(1.0f, 1.0f, 1.0f, 1.0f, 0, 0);
    std::vector<uint16_t> indices;
    indices.reserve(indexCount);
    for (uint32_t i = 0; i < rows; ++i) {
        for (uint32_t j = 0; j < columns; ++j) {
            // a is the cell's corner in row i and b the one below it in row i + 1. With 2 columns
            // the first cell has a = 0 and b = 3, giving triangles 0, 4, 1 and 0, 3, 4.
            const auto a = static_cast<uint16_t>(j + (columns + 1) * i);
            const auto b = static_cast<uint16_t>(j + (columns + 1) * (i + 1));
            indices.insert(indices.end(), {a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1), a, b,
                                           static_cast<uint16_t>(b + 1)});
        }
    }
    mesh->setIndices(indices.data(), indexCount, 0);
    // Positions, normals and coordinates were written straight into the array, past the writers
    // that mark the buffer.
    mesh->vertexBuffer->markDirty();
    return mesh;
}

rs_ptr<RMesh> RMesh::createBox(float width, float height, float depth)
{
    // Six faces with four vertices and six indices each. Faces share no vertices, so each keeps
    // its own texture corners and a flat normal.
    rs_ptr<RMesh> mesh = makeMesh(kBoxFormat, 24, 36);
    if (!mesh)
        return nullptr;
    const float x = width / 2.0f;
    const float y = height / 2.0f;
    const float z = depth / 2.0f;
    const float points[72] = {
        -x, -y, -z, -x, +y, -z, +x, +y, -z, +x, -y, -z, // -z
        -x, -y, -z, -x, +y, -z, -x, -y, +z, -x, +y, +z, // -x
        -x, +y, +z, +x, +y, -z, -x, +y, -z, +x, +y, +z, // +y
        -x, -y, +z, -x, -y, -z, +x, -y, -z, +x, -y, +z, // -y
        +x, -y, -z, +x, +y, -z, +x, +y, +z, +x, -y, +z, // +x
        -x, -y, +z, +x, +y, +z, -x, +y, +z, +x, -y, +z, // +z
    };
    // One pair per vertex, in the order of points; each face covers the full texture.
    const float uvs[48] = {
        0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1,
        0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1,
    };
    // Each run of six stays within its face's four vertices. The patterns differ because some
    // faces list their corners around the edge (0, 1, 2, 0, 2, 3) and others begin with opposite
    // corners (8, 9, 10, 8, 11, 9).
    const uint16_t indices[36] = {0,  1,  2,  0,  2,  3,  4,  7,  5,  4,  6,  7,  8,  9,  10, 8,  11, 9,
                                  12, 13, 14, 12, 14, 15, 16, 17, 18, 16, 18, 19, 20, 21, 22, 20, 23, 21};
    mesh->setPositions(points, 24, 0);
    mesh->setTexCoords(uvs, 24, 0);
    mesh->setIndices(indices, 36, 0);
    // Must come after setIndices, since computeNormals walks only the valid indices.
    finish(*mesh);
    return mesh;
}
