/*
 * Turns the live particles into one world-space vertex array each frame and draws it with a single
 * call. prepareRender gives each live particle a matrix, may reorder the live list by distance,
 * then writes the vertices into the buffer pair chosen by m_bufferIndex. render submits that same
 * pair, and afterRender flips the index, so the flip has to come after the draw. Matrices are tied
 * to particles by pointer, which lets the list be reordered once they are built.
 */
#include "engine/scene/RParticleEmitterNode.h"

#include "engine/core/RMathUtil.h"
#include "engine/render/RAabb.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RIndexBuffer.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RRender.h"
#include "engine/render/RRenderDraw.h"
#include "engine/render/RShader.h"
#include "engine/render/RTexture.h"
#include "engine/render/RUniformTable.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RNodeBoundsView.h"

#include <algorithm>
#include <utility>

namespace {

using RVertexFormat::kSemanticColor;
using RVertexFormat::kSemanticPosition;
using RVertexFormat::kSemanticTexCoord0;

// Rows of four with the translation in elements 3, 7 and 11, the same layout buildMatrices fills.
inline RVector3 transform(const RMatrix34& m, const RVector3& p)
{
    return {m.m[0] * p.x + m.m[1] * p.y + m.m[2] * p.z + m.m[3], m.m[4] * p.x + m.m[5] * p.y + m.m[6] * p.z + m.m[7],
            m.m[8] * p.x + m.m[9] * p.y + m.m[10] * p.z + m.m[11]};
}

// Colour and texture coordinates are optional: a missing colour reads as white, which leaves the
// particle's own colour unchanged when multiplied, and missing coordinates read as 0. The position
// has no fallback, so the array must carry one.
void readVertex(const RVertexArray& array, uint32_t v, RParticleEmitterNode::SourceVertex& out)
{
    const float* p = array.at(kSemanticPosition, v);
    const float* c = array.at(kSemanticColor, v);
    const float* t = array.at(kSemanticTexCoord0, v);
    std::copy_n(p, 3, out.position);
    if (c)
        std::copy_n(c, 4, out.color);
    else
        std::fill_n(out.color, 4, 1.0f);
    if (t)
        std::copy_n(t, 2, out.uv);
    else
        std::fill_n(out.uv, 2, 0.0f);
}

// Moves out toward the target mesh's vertex v by f, when it has one.
void blendToward(const RMesh* target, uint32_t v, float f, RParticleEmitterNode::SourceVertex& out)
{
    if (!target || !target->vertexBuffer)
        return;
    const RVertexArray& array = target->vertexBuffer->array();
    // A target with fewer vertices than mesh 0 leaves the surplus vertices as they were.
    if (v >= array.vertexCount)
        return;
    RParticleEmitterNode::SourceVertex other;
    readVertex(array, v, other);
    // Morph values outside 0 to 1 stop at the end shapes instead of overshooting them.
    f = std::clamp(f, 0.0f, 1.0f);
    const auto mix = [f](float* a, const float* b, int n) {
        for (int i = 0; i < n; ++i)
            a[i] += (b[i] - a[i]) * f;
    };
    mix(out.position, other.position, 3);
    mix(out.color, other.color, 4);
    mix(out.uv, other.uv, 2);
}

} // namespace

void RParticleEmitterNode::prepareRender(RCameraNode* camera, const RVector3& cameraPosition, float range,
                                         float invRange, int32_t depthMode)
{
    RNode::prepareRender(camera, cameraPosition, range, invRange, depthMode);
    if (!m_isSetUp)
        return;
    buildMatrices(cameraPosition);
    if (sortByDepth) {
        // Without sortByDepth this is skipped and the particles are drawn in the order the live
        // list already has.
        for (uint32_t i = 0; i < m_liveCount; ++i)
            m_live[i]->cameraDistance = (m_live[i]->position - cameraPosition).length();
        sortFarthestFirst();
    }
    writeVertices();
}

void RParticleEmitterNode::sortFarthestFirst()
{
    const size_t n = m_liveCount;
    // The strict comparison makes equal distances count as in order, so ties neither trigger a
    // sort nor swap places, and std::merge gets the ordering it requires.
    const auto farther = [](const SortKey& a, const SortKey& b) { return a.distance > b.distance; };
    SortKey* from = m_sortKeys[0].data();
    SortKey* to = m_sortKeys[1].data();
    bool ordered = true;
    for (size_t i = 0; i < n; ++i) {
        from[i] = {m_live[i]->cameraDistance, m_live[i]};
        ordered = ordered && (i == 0 || !farther(from[i], from[i - 1]));
    }
    // Particles move little between frames: an order that still holds is kept.
    if (ordered)
        return;
    // A bottom-up merge sort of the keys through the arrays made at set-up:
    // stable like std::stable_sort, without its temporary buffer.
    for (size_t width = 1; width < n; width *= 2) {
        // Each pass merges neighbouring sorted runs of width keys into runs twice as long. With n
        // = 5 the widths are 1, 2 and 4. The clamps to n let the last run be short or its partner
        // empty, in which case the keys are just copied across.
        for (size_t i = 0; i < n; i += 2 * width) {
            const size_t mid = std::min(i + width, n);
            const size_t end = std::min(i + 2 * width, n);
            std::merge(from + i, from + mid, from + mid, from + end, to + i, farther);
        }
        // The merged keys become the next pass's input, so after the last pass the result is in
        // from, whichever array that is.
        std::swap(from, to);
    }
    for (size_t i = 0; i < n; ++i)
        m_live[i] = from[i].particle;
}

void RParticleEmitterNode::buildMatrices(const RVector3& cameraPosition)
{
    const RVector3 emitterNow = getWorldMatrix().getTranslation();
    // Billboards turn toward the reference node when one is set, otherwise toward the camera.
    const RVector3 viewer = referenceNode ? referenceNode->getWorldPosition() : cameraPosition;
    for (uint32_t i = 0; i < m_liveCount; ++i) {
        RParticle& p = *m_live[i];
        RMatrix34& m = m_matrices[i];
        // The slot follows the list order at this moment; after sorting, the particle still finds
        // its matrix through this pointer, not by index.
        p.matrix = &m;
        // A following particle is shifted by the distance the emitter has travelled since its
        // birth: born with the emitter at x = 2, now at x = 10, a particle at x = 5 is drawn at
        // 13. The stored position is not changed.
        const RVector3 at = p.followEmitter ? p.position + (emitterNow - p.birthOrigin) : p.position;
        if (billboardEnable) {
            RVector3 angles = RMathUtil::directionToYawPitch(viewer - at);
            // Facing the viewer fixes yaw and pitch, so only the z rotations of the particle still
            // show, as roll.
            angles.z = p.animRotation.z + p.rotation.z;
            m.setRotation(angles);
        } else {
            // Unturned particles are common; their sines are skipped.
            const RVector3 none;
            m.setIdentity();
            if (p.rotation != none)
                m.setRotation(p.rotation);
            if (p.animRotation != none) {
                RMatrix34 anim;
                anim.setRotation(p.animRotation);
                // m is both the result and the left operand, so multiply has to allow that
                // overlap.
                m.multiply(m, anim);
            }
        }
        m.m[3] = at.x;
        m.m[7] = at.y;
        m.m[11] = at.z;
        m.scale(p.animScale.x * p.size.x, p.animScale.y * p.size.y, p.animScale.z * p.size.z);
    }
}

void RParticleEmitterNode::writeVertices()
{
    const RMesh& mesh0 = *m_meshes[0];
    const RVertexArray& source0 = mesh0.vertexBuffer->array();
    const uint32_t vertices = source0.vertexCount;
    RVertexBuffer& vb = *m_vertexBuffers[m_bufferIndex];
    RIndexBuffer& ib = *m_indexBuffers[m_bufferIndex];
    RVertexArray& out = vb.array();
    const bool quads = m_partGeomType != kPartModel;
    // The pivot applies only when a texture is set, and its y is negated. It is added before the
    // particle's matrix, so it turns and scales with the particle.
    const RVector3 pivot = pivotEnable && m_texture ? RVector3(pivotOffset.x, -pivotOffset.y, pivotOffset.z)
                                                    : RVector3();
    const RMesh* mesh1 = m_meshes[1].get();
    const RMesh* mesh2 = m_meshes[2].get();
    RVector3 lo(RAabb::EMPTY_BOUND, RAabb::EMPTY_BOUND, RAabb::EMPTY_BOUND);
    RVector3 hi(-RAabb::EMPTY_BOUND, -RAabb::EMPTY_BOUND, -RAabb::EMPTY_BOUND);
    // Mesh 0's vertices, read once; morphing starts from them.
    for (uint32_t v = 0; v < vertices; ++v)
        readVertex(source0, v, m_sourceVertices[v]);
    // Gives the write position and stride for one attribute, or null when the output format lacks
    // it. Colour and coordinates are skipped on null; the position is written unchecked, so the
    // output must have it.
    const auto cursor = [&out](uint8_t semantic) {
        return std::pair<uint8_t*, uint32_t>(out.has(semantic) ? out.pointers[semantic] : nullptr,
                                             out.strides[semantic]);
    };
    auto [dp, positionStride] = cursor(kSemanticPosition);
    auto [dc, colorStride] = cursor(kSemanticColor);
    auto [dt, uvStride] = cursor(kSemanticTexCoord0);
    for (uint32_t i = 0; i < m_liveCount; ++i) {
        const RParticle& p = *m_live[i];
        const RMatrix34& m = *p.matrix;
        for (uint32_t v = 0; v < vertices; ++v) {
            // A copy, because morphing alters it and the next particle must start again from mesh
            // 0.
            SourceVertex s = m_sourceVertices[v];
            if (mesh1 && mesh2) {
                // With two targets, the first half of the morph goes from mesh 0 to mesh 1 and the
                // second half on to mesh 2. A morph of 0.25 gives f = 0.5, halfway to mesh 1; 0.75
                // gives f = 1.5, so fully mesh 1 and then halfway to mesh 2.
                const float f = 2.0f * p.morph;
                if (f > 1.0f) {
                    blendToward(mesh1, v, 1.0f, s);
                    blendToward(mesh2, v, f - 1.0f, s);
                } else {
                    blendToward(mesh1, v, f, s);
                }
            } else if (mesh1) {
                blendToward(mesh1, v, p.morph, s);
            }
            const RVector3 at = transform(m, RVector3(s.position[0], s.position[1], s.position[2]) + pivot);
            float* position = reinterpret_cast<float*>(dp);
            position[0] = at.x;
            position[1] = at.y;
            position[2] = at.z;
            dp += positionStride;
            if (dc) {
                float* colour = reinterpret_cast<float*>(dc);
                colour[0] = s.color[0] * p.color.x * p.animColor.x;
                colour[1] = s.color[1] * p.color.y * p.animColor.y;
                colour[2] = s.color[2] * p.color.z * p.animColor.z;
                colour[3] = s.color[3] * p.color.w * p.animColor.w;
                dc += colorStride;
            }
            if (dt) {
                float* uv = reinterpret_cast<float*>(dt);
                if (quads) {
                    // tileRect holds an offset in x and y and a size in z and w: with x = 0.25 and
                    // z = 0.5, a u of 1 becomes 0.75. Models keep their own coordinates.
                    uv[0] = p.tileRect.x + s.uv[0] * p.tileRect.z;
                    uv[1] = p.tileRect.y + s.uv[1] * p.tileRect.w;
                } else {
                    uv[0] = s.uv[0];
                    uv[1] = s.uv[1];
                }
                dt += uvStride;
            }
            lo = {std::min(lo.x, at.x), std::min(lo.y, at.y), std::min(lo.z, at.z)};
            hi = {std::max(hi.x, at.x), std::max(hi.y, at.y), std::max(hi.z, at.z)};
        }
    }
    // Only the count is set here; the indices must already be laid out particle by particle. If
    // mesh 0 has 6 indices, 10 live particles draw 60.
    ib.setIndexCount(m_liveCount * std::min(mesh0.indexBuffer->indexCount(), mesh0.indexBuffer->indexCapacity()));
    vb.markDirty();
    // World-space bounds of this frame's vertices. With no live particles they stay inverted, and
    // render returns before testing them.
    boundsMin = lo;
    boundsMax = hi;
}

// Returns true only when a draw was submitted; no live particles, no current camera, bounds out of
// view or no shader all give false.
bool RParticleEmitterNode::render()
{
    if (!m_isSetUp || m_liveCount == 0)
        return false;
    RGraphicContext* context = RGraphicContext::instance();
    rs_ptr<RCameraNode> camera = context ? context->getCurrentCamera() : nullptr;
    if (!camera)
        return false;
    if ((flags & kFlagBounds) && !RNodeBoundsView::isInView(*this, *camera))
        return false;
    const rs_ptr<RShader> shader = m_material ? m_material->getShader() : nullptr;
    if (!shader)
        return false;
    RRender::DrawMeshArgs args;
    args.material = m_material;
    args.rimColor = m_material->rimColor;
    args.blendMode = blendMode;
    args.projection = camera->getProjectionMatrix();
    // Vertices are written in world space.
    args.world.setIdentity();
    // Since the world matrix is identity, the view matrix alone serves as model-view.
    args.modelView.fromMatrix34(camera->getViewMatrix());
    args.textureMatrix.fromMatrix34(m_uvMatrix);
    // A texture that has no pixels yet is passed as null, as if none were set.
    args.textures = {m_texture && m_texture->pixels() ? m_texture : nullptr, nullptr, nullptr};
    args.color = getBlendColor();
    args.colorMode = getBlendColorMode();
    args.vertexColor = true;
    // The mesh draw options of the node's flags, as mesh nodes pass them.
    args.depthAlways = flags & RMeshNode::kFlagDepthAlways;
    args.depthFog = flags & RMeshNode::kFlagDepthFog;
    args.planeFog = flags & RMeshNode::kFlagPlaneFog;
    args.lighting = flags & RMeshNode::kFlagLighting;
    RRender::drawMesh(*shader, m_material->rimPower, args);
    RIndexBuffer& ib = *m_indexBuffers[m_bufferIndex];
    RRender::submitDraw(this, RRender::kTriangles, *shader, ib, *m_vertexBuffers[m_bufferIndex], 0, ib.indexCount(),
                        RRender::kPolygonFill, RRender::kShadeSmooth);
    return true;
}

void RParticleEmitterNode::afterRender()
{
    // Switches between pair 0 and 1, so the next vertices go into the other pair and the one just
    // submitted is left alone for a frame.
    m_bufferIndex ^= 1;
}

const float* RParticleEmitterNode::findUniformData(int32_t id) const
{
    // The pointer leads into this node, so it is valid only while the node lives; other ids get
    // null.
    return id == RUNIFORM_uMtxTex0 ? m_uvMatrix.m : nullptr;
}
