/*
 * Skins vertices on the processor: each output position and normal is the weighted sum of the
 * source vertex carried by up to eight 3x4 matrices. skinBatch takes the matrices either from the
 * palette uniforms of the draw state or, when the model has bone indices, from the pose matrices
 * that each vertex names. The draw state must therefore hold the batch's bone count and palette
 * before the call.
 */
#include <algorithm>
#include <cstring>

#include "engine/core/RMatrix34.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RDaxDrawState.h"
#include "engine/scene/RDaxMdlFile.h"

namespace {

namespace VF = RVertexFormat;

constexpr int32_t kMaxWeights = 8;
const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// Adds w x (m x p) to position and w x (rotation of m x n) to normal.
void accumulate(const float* m, float w, const float* p, const float* n, float* position, float* normal)
{
    for (int32_t r = 0; r < 3; ++r) {
        const float* row = m + r * 4;
        // Row elements 0-2 rotate and element 3 translates; the normal below leaves the
        // translation out.
        position[r] += w * (row[0] * p[0] + row[1] * p[1] + row[2] * p[2] + row[3]);
        if (n)
            normal[r] += w * (row[0] * n[0] + row[1] * n[1] + row[2] * n[2]);
    }
}

float weightOf(const RVertexArray& a, uint32_t v, int32_t k)
{
    // Weights 0-3 lie in the first attribute and 4-7 in the second: k = 5 reads component 1 of the
    // second.
    const float* w = a.at(k < 4 ? VF::kSemanticBlendWeight : VF::kSemanticBlendWeight2, v);
    return w ? w[k & 3] : 0.0f;
}

int32_t boneOf(const RVertexArray& a, uint32_t v, int32_t k)
{
    const float* i = a.at(k < 4 ? VF::kSemanticBlendIndex : VF::kSemanticBlendIndex2, v);
    // The attribute's floats carry integer bits, so they are copied, not converted; -1 stands when
    // the attribute is missing.
    int32_t bone = -1;
    if (i)
        std::memcpy(&bone, i + (k & 3), sizeof bone);
    return bone;
}

} // namespace

void RDaxMdlFile::skinBatch(RVertexBuffer& destination, const RVertexBuffer& source, const RDaxDrawState& state,
                            const RDaxSubMesh& subMesh) const
{
    const RVertexArray& s = source.array();
    const RVertexArray& d = destination.array();
    if (!s.has(VF::kSemanticBlendWeight) || !s.has(VF::kSemanticPosition) || !d.has(VF::kSemanticPosition))
        return;
    // The smallest count keeps the loop inside both buffers.
    const uint32_t count = std::min({uint32_t(subMesh.vertexCount), s.vertexCount, d.vertexCount});
    const int32_t weights = std::clamp(state.render.getUniformInt(CDaxGrRenderState::kBoneCountId), 0, kMaxWeights);
    const bool normals = s.has(VF::kSemanticNormal) && d.has(VF::kSemanticNormal);
    const float* palette[kMaxWeights + 1];
    for (int32_t i = 0; i <= kMaxWeights; ++i) {
        const float* m = state.render.findUniformData(CDaxGrRenderState::kFirstPaletteId + i);
        palette[i] = m ? m : kIdentity;
    }
    for (uint32_t v = 0; v < count; ++v) {
        const float* p = s.at(VF::kSemanticPosition, v);
        const float* n = normals ? s.at(VF::kSemanticNormal, v) : nullptr;
        float position[3] = {};
        float normal[3] = {};
        if (!m_hasBoneIndices) {
            float remainder = 1.0f;
            for (int32_t k = 0; k + 1 < weights; ++k) {
                const float w = weightOf(s, v, k);
                if (w > 0.0f) {
                    accumulate(palette[k], w, p, n, position, normal);
                    remainder -= w;
                }
            }
            // The last matrix gets what the stored weights leave over: with three bones and
            // weights 0.5 and 0.3, palette[2] gets 0.2. With no more than one bone, palette[0]
            // gets it all.
            if (remainder > 0.0f)
                accumulate(palette[weights >= 2 ? weights - 1 : 0], remainder, p, n, position, normal);
        } else {
            for (int32_t k = 0; k < weights; ++k) {
                const float w = weightOf(s, v, k);
                // Written this way, the test skips a NaN weight too.
                if (!(w > 0.0f))
                    continue;
                // A bone index outside the pose takes the identity.
                const int32_t bone = boneOf(s, v, k);
                const float* m = state.skinMatrices && bone >= 0 && bone < state.skinMatrixCount
                                     ? reinterpret_cast<const float*>(state.skinMatrices) + size_t(bone) * 12
                                     : kIdentity;
                accumulate(m, w, p, n, position, normal);
            }
        }
        std::memcpy(d.at(VF::kSemanticPosition, v), position, sizeof position);
        if (normals)
            std::memcpy(d.at(VF::kSemanticNormal, v), normal, sizeof normal);
    }
    destination.markDirty();
}
