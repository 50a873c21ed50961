// The mesh builders that read triangles: normals, tangents and the depth sort.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/RMesh.h"
#include "engine/render/RVertexFormat.h"

namespace {

constexpr int32_t kPosition = RVertexFormat::kSemanticPosition;
constexpr int32_t kUv = RVertexFormat::kSemanticTexCoord0;
constexpr int32_t kNormal = RVertexFormat::kSemanticNormal;
constexpr int32_t kTangent = RVertexFormat::kSemanticTangent;

RVector3 load3(const float* p)
{
    return {p[0], p[1], p[2]};
}

void store3(float* p, const RVector3& v)
{
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

bool nearlyZero(const float* n)
{
    return std::fabs(n[0]) < 1e-5f && std::fabs(n[1]) < 1e-5f && std::fabs(n[2]) < 1e-5f;
}

// Calls f(a, b, c) for each complete triangle of the valid indices whose
// three indices name vertices of the array; the others are skipped.
template <class F>
void forEachTriangle(const RIndexBuffer& indices, uint32_t vertexCount, F&& f)
{
    const uint16_t* index = indices.indices();
    // The valid count can be set to anything, so it is capped at the capacity, then rounded down
    // to whole triangles: 8 indices give 6.
    const uint32_t count = std::min(indices.indexCount(), indices.indexCapacity()) / 3u * 3u;
    for (uint32_t i = 0; i < count; i += 3) {
        const uint16_t a = index[i];
        const uint16_t b = index[i + 1];
        const uint16_t c = index[i + 2];
        if (a < vertexCount && b < vertexCount && c < vertexCount)
            f(a, b, c);
    }
}

void zero(RVertexArray& array, int32_t semantic)
{
    // The pointer from at is not tested, so callers first check that the array has this semantic.
    for (uint32_t i = 0; i < array.vertexCount; ++i)
        store3(array.at(semantic, i), {});
}

} // namespace

// Adds up the face normals at each vertex, then scales each sum to unit length, which smooths the
// shading across shared vertices. In a frame mode other than 0 the normals are only cleared.
void RMesh::computeNormals()
{
    if (!vertexBuffer || !indexBuffer || !indexBuffer->indices())
        return;
    RVertexArray& array = vertexBuffer->array();
    if (!array.data || !array.has(kPosition) || !array.has(kNormal))
        return;
    // Clearing comes first because the loop below adds to what is stored.
    zero(array, kNormal);
    if (frameMode == 0) {
        forEachTriangle(*indexBuffer, array.vertexCount, [&](uint16_t a, uint16_t b, uint16_t c) {
            const RVector3 p0 = load3(array.at(kPosition, a));
            // The cross product is left unscaled, so its length is twice the triangle's area and
            // larger faces weigh more: legs of 2 and 3 at a right angle give length 6. Exchanging
            // the operands would flip every normal.
            const RVector3 n = (load3(array.at(kPosition, c)) - p0).cross(load3(array.at(kPosition, b)) - p0);
            for (uint16_t v : {a, b, c}) {
                float* normal = array.at(kNormal, v);
                // A stored sum close to zero is replaced rather than added to, as happens for the
                // first triangle at a vertex.
                store3(normal, nearlyZero(normal) ? n : load3(normal) + n);
            }
        });
        // Walking the triangles again meets shared vertices repeatedly; the flags make sure each
        // is normalised once. Vertices that no triangle uses keep a zero normal.
        std::vector<bool> done(array.vertexCount, false);
        forEachTriangle(*indexBuffer, array.vertexCount, [&](uint16_t a, uint16_t b, uint16_t c) {
            for (uint16_t v : {a, b, c}) {
                if (done[v])
                    continue;
                done[v] = true;
                float* normal = array.at(kNormal, v);
                store3(normal, load3(normal).normalized());
            }
        });
    }
    vertexBuffer->markDirty();
}

// Derives the direction in which u grows on each triangle and stores it at its corners. Unlike the
// normals, nothing is summed: a shared vertex keeps the tangent of the last triangle that names
// it.
void RMesh::computeTangents()
{
    if (!vertexBuffer || !indexBuffer || !indexBuffer->indices())
        return;
    RVertexArray& array = vertexBuffer->array();
    if (!array.data || !array.has(kPosition) || !array.has(kUv) || !array.has(kTangent))
        return;
    zero(array, kTangent);
    if (frameMode == 0) {
        forEachTriangle(*indexBuffer, array.vertexCount, [&](uint16_t a, uint16_t b, uint16_t c) {
            const RVector3 p0 = load3(array.at(kPosition, a));
            const RVector3 e1 = load3(array.at(kPosition, b)) - p0;
            const RVector3 e2 = load3(array.at(kPosition, c)) - p0;
            const float* uv0 = array.at(kUv, a);
            const float* uv1 = array.at(kUv, b);
            const float* uv2 = array.at(kUv, c);
            const float du1 = uv1[0] - uv0[0];
            const float dv1 = uv1[1] - uv0[1];
            const float du2 = uv2[0] - uv0[0];
            const float dv2 = uv2[1] - uv0[1];
            // Twice the signed area of the triangle in texture space. Edges (1, 0) and (0, 1) give
            // 1, and the tangent is then e1 itself.
            const float divisor = du1 * dv2 - du2 * dv1;
            // Triangles whose texture coordinates fall on one line have no such direction; the
            // zero vector avoids a division by zero.
            const RVector3 t = divisor == 0.0f ? RVector3{} : (e1 * dv2 - e2 * dv1) * (1.0f / divisor);
            const RVector3 unit = t.normalized();
            for (uint16_t v : {a, b, c})
                store3(array.at(kTangent, v), unit);
        });
    }
    vertexBuffer->markDirty();
}

void RMesh::sortTrianglesByDepth()
{
    if (frameMode != 0 || !vertexBuffer || !indexBuffer || !indexBuffer->indices())
        return;
    const RVertexArray& array = vertexBuffer->array();
    // Fewer than 6 indices means at most one triangle, so there is nothing to order.
    if (!array.data || !array.has(kPosition) || indexBuffer->indexCount() < 6)
        return;

    // Holds its own copy of the indices, so the index buffer can be overwritten while the sorted
    // list is read.
    struct Triangle {
        float key;
        uint16_t index[3];
    };
    // Triangles naming a missing vertex keep their places; the others are
    // sorted among the places that remain.
    std::vector<Triangle> triangles;
    std::vector<uint32_t> places;
    uint16_t* index = indexBuffer->indices();
    const uint32_t count = std::min(indexBuffer->indexCount(), indexBuffer->indexCapacity()) / 3u * 3u;
    for (uint32_t i = 0; i < count; i += 3) {
        Triangle t{0.0f, {index[i], index[i + 1], index[i + 2]}};
        bool valid = true;
        for (uint16_t v : t.index) {
            if (v >= array.vertexCount) {
                valid = false;
                // The key is incomplete at this point, but the triangle is dropped before it is
                // used.
                break;
            }
            const float* p = array.at(kPosition, v);
            // Corners with (y, z) of (1, 0), (1, 0) and (0, 1) add up to a key of 0.9.
            t.key += 0.3f * p[1] + 0.3f * p[2];
        }
        if (!valid)
            continue;
        triangles.push_back(t);
        places.push_back(i);
    }
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const Triangle& l, const Triangle& r) { return l.key < r.key; });
    // places is still ascending while triangles is now in key order. If the triangle at 3 was
    // skipped and those at 0 and 6 have keys 5 and 2, the one from 6 moves to 0 and the other to
    // 6.
    for (size_t k = 0; k < triangles.size(); ++k)
        std::memcpy(index + places[k], triangles[k].index, sizeof triangles[k].index);
    // Only the order of the indices changed, so the vertex buffer needs no new upload.
    indexBuffer->markDirty();
}
