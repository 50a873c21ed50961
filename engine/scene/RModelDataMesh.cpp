/*
 * Turns one mesh record into a renderer mesh whose vertex format follows from the resolved shader
 * id. The format decides which attributes exist, and the record decides whether they are copied,
 * computed or filled with constants. Indices and positions go in first, then the optional
 * attributes, and normals are settled before tangents are computed. Influences are split into two
 * groups of four, held by separate attributes.
 */
#include "engine/scene/RModelData.h"

#include <algorithm>
#include <cstring>

#include "engine/render/RMesh.h"
#include "engine/render/RVertexFormat.h"

namespace {

using namespace RVertexFormat;

// Components of up to four influences, from first on, into one weight or
// bone-index attribute; influences from count on are zero.
template <typename Out, typename In>
void writeInfluences(RVertexArray& array, int32_t semantic, const std::array<std::vector<In>, RModelData::kMaxSets>& sets,
                     size_t first, size_t count, size_t vertexCount)
{
    if (!array.has(semantic))
        return;
    // The attribute's byte size sets how many components fit: 16 bytes hold four floats, 8 bytes
    // hold two.
    const size_t components = std::min<size_t>(array.sizes[size_t(semantic)] / sizeof(Out), 4);
    for (size_t v = 0; v < vertexCount; ++v) {
        Out values[4] = {};
        // With six influences and first at 4, components 0 and 1 come from sets 4 and 5, and the
        // other two stay zero. The count test also keeps the access inside the fixed array of
        // sets.
        for (size_t k = 0; k < components; ++k)
            if (first + k < count && v < sets[first + k].size())
                values[k] = Out(sets[first + k][v]);
        std::memcpy(array.at(semantic, uint32_t(v)), values, components * sizeof(Out));
    }
}

// The same zero-filled, or with weight 1 on influence 0 (a vertex that
// follows bone 0 alone).
void writeConstantInfluences(RVertexArray& array, int32_t weightSemantic, int32_t indexSemantic, float firstWeight)
{
    const float weights[4] = {firstWeight, 0.0f, 0.0f, 0.0f};
    const uint32_t indices[4] = {};
    const size_t weightBytes = std::min<size_t>(array.sizes[size_t(weightSemantic)], sizeof weights);
    const size_t indexBytes = std::min<size_t>(array.sizes[size_t(indexSemantic)], sizeof indices);
    for (uint32_t v = 0; v < array.vertexCount; ++v) {
        if (float* w = array.at(weightSemantic, v))
            std::memcpy(w, weights, weightBytes);
        // The address is typed as float, but the bytes copied are those of 32-bit integers, so the
        // indices are stored without conversion.
        if (float* i = array.at(indexSemantic, v))
            std::memcpy(i, indices, indexBytes);
    }
}

}

rs_ptr<RMesh> RModelData::createMesh(int32_t index, int32_t shaderId) const
{
    const Mesh* record = getMesh(index);
    if (!record || record->positions.empty() || record->indices.empty())
        return nullptr;
    const Mesh& m = *record;
    const uint32_t format = uint32_t(resolveShaderId(m, shaderId));
    const uint32_t vertexCount = uint32_t(m.positions.size());
    rs_ptr<RMesh> mesh = new RMesh(format, vertexCount, uint32_t(m.indices.size()));
    // Checked before the vertex buffer is dereferenced below. On a failed check the new mesh is
    // dropped and the caller gets null.
    if (!mesh->hasVertexArray() || !mesh->indexBuffer || !mesh->indexBuffer->indices())
        return nullptr;
    RVertexArray& array = mesh->vertexBuffer->array();

    // Without a colour set, the record's alpha reaches the vertices through this white fill. With
    // one, it is multiplied into each colour further down.
    if (m.colorSetCount == 0)
        mesh->setVertexColor(1.0f, 1.0f, 1.0f, m.alpha, 0, 0);
    mesh->setIndices(m.indices.data(), uint32_t(m.indices.size()), 0);
    mesh->vertexBuffer->markDirty();
    // The positions are arrays of three floats lying back to back, so the address of the first
    // serves as one run of floats.
    mesh->setPositions(m.positions[0].data(), vertexCount, 0);
    if (array.has(kSemanticNormal) && m.hasNormals)
        array.setNormals(m.normals[0].data(), uint32_t(std::min(m.normals.size(), m.positions.size())), 0);
    if (array.has(kSemanticColor) && m.colorSetCount != 0) {
        const std::vector<Float4>& colors = m.colors[0];
        for (uint32_t v = 0; v < vertexCount && v < colors.size(); ++v) {
            Float4 c = colors[v];
            // A colour alpha of 0.5 under a mesh alpha of 0.5 is written as 0.25. The change is
            // made on a copy, so the record's colours stay as read and another createMesh call
            // starts from the same values.
            if (m.alpha < 1.0f)
                c[3] *= m.alpha;
            std::memcpy(array.at(kSemanticColor, v), c.data(), sizeof c);
        }
    }
    if (array.has(kSemanticTexCoord0) && m.texCoordSetCount != 0 && !m.texCoords[0].empty())
        mesh->setTexCoords(m.texCoords[0][0].data(), uint32_t(std::min<size_t>(m.texCoords[0].size(), vertexCount)),
                           0);
    // Clamped to the eight sets the record can hold, so a bad count can't index past the arrays.
    const size_t influences = size_t(std::clamp(m.influenceCount, 0, kMaxSets));
    if (array.has(kSemanticBlendWeight) && influences > 0) {
        writeInfluences<float>(array, kSemanticBlendWeight, m.weights, 0, influences, vertexCount);
        writeInfluences<uint32_t>(array, kSemanticBlendIndex, m.boneIndices, 0, influences, vertexCount);
        if (array.has(kSemanticBlendWeight2) && influences > 4) {
            writeInfluences<float>(array, kSemanticBlendWeight2, m.weights, 4, influences, vertexCount);
            writeInfluences<uint32_t>(array, kSemanticBlendIndex2, m.boneIndices, 4, influences, vertexCount);
        }
    }
    // The format wants normals that the record lacks, as when a skinned mesh without normals
    // resolves to 8 from id 34.
    if (array.has(kSemanticNormal) && !m.hasNormals)
        mesh->computeNormals();
    if (array.has(kSemanticTangent))
        mesh->computeTangents();
    // Unskinned data in a skinning format follows bone 0 alone.
    if (array.has(kSemanticBlendWeight) && influences == 0)
        writeConstantInfluences(array, kSemanticBlendWeight, kSemanticBlendIndex, 1.0f);
    // Four or fewer influences fit the first group, so the second gets zero weights and has no
    // part in the skinning.
    if (array.has(kSemanticBlendWeight) && array.has(kSemanticBlendWeight2) && influences <= 4)
        writeConstantInfluences(array, kSemanticBlendWeight2, kSemanticBlendIndex2, 0.0f);
    // Colours and influences were copied straight into the array, so the buffer is marked after
    // the last of these writes.
    mesh->vertexBuffer->markDirty();
    return mesh;
}
