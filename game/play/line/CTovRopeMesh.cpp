/*
 * Draws the rope as a strip of textured quads. create makes the mesh and node and hangs them under
 * a root, update refills the mesh from the rope, and detach undoes it all. Without a node update
 * still builds the strip and skips only the drawing. The root is held as a plain pointer, so
 * detach must run while it still exists.
 */
#include "game/play/line/CTovRopeMesh.h"

#include "engine/fs/RResourceUtil.h"
#include "engine/render/RGlCaps.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RMeshNode.h"

namespace {

// Position, colour and one texture coordinate: the simple shader's format.
constexpr uint32_t kStripFormat = 2;
constexpr int32_t kStripBlendMode = 1;

// A mesh node draws only with a material.
rs_ptr<RMaterial> stripMaterial()
{
    rs_ptr<RMaterial> material = new RMaterial(SIMPLE_PC);
    material->setDefaults();
    return material;
}

} // namespace

CTovRopeMesh::CTovRopeMesh() = default;

CTovRopeMesh::~CTovRopeMesh()
{
    detach();
}

int32_t CTovRopeMesh::create(RNode* root, const std::u16string& textureName)
{
    // Takes an earlier node off its root first, so a second call can't leave two strips in the
    // scene.
    release();
    // Its buffers live on the graphics card: without a context, no strip.
    if (!RGlCaps::hasGl15)
        return 0;
    m_texture = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, u"/spec_win/Play/Play00/" + textureName);
    rs_ptr<RMesh> mesh = new RMesh(kStripFormat, kVertexCount, kIndexCount);
    if (!mesh->vertexBuffer || !mesh->indexBuffer) {
        m_texture = nullptr;
        return 0;
    }
    m_mesh = mesh;
    m_node = new RMeshNode("RopePrim");
    m_node->setMesh(m_mesh, false);
    m_node->setTexture(m_texture);
    m_node->setMaterial(stripMaterial());
    m_node->setBlendMode(kStripBlendMode, m_node->blendMode);
    m_root = root;
    if (m_root)
        m_root->addChild(m_node.get());
    return 1;
}

void CTovRopeMesh::update(const CTovRope& rope)
{
    m_strip.build(rope);
    if (!m_node)
        return;
    // Old quads stay in the mesh, so an empty strip has to be hidden.
    m_node->setVisible(m_strip.quadCount > 0);
    const bool withTexCoords = m_mesh->hasVertexArray();
    // Each quad takes 4 vertices and 6 indices, so the buffers of 80 and 120 hold at most 20
    // quads.
    for (uint32_t k = 0; k < m_strip.quadCount; ++k) {
        m_mesh->setQuadPoints(4 * k, 6 * k, m_strip.minus[k], m_strip.plus[k + 1], m_strip.plus[k],
                              m_strip.minus[k + 1]);
        if (withTexCoords) {
            const float v0 = m_strip.v[k], v1 = m_strip.v[k + 1];
            // The pairs follow the corner order passed to setQuadPoints and must change with it.
            const float uvs[8] = {0.0f, v0, 0.25f, v1, 0.25f, v0, 0.0f, v1};
            m_mesh->setTexCoords(uvs, 4, 4 * k);
        }
    }
}

void CTovRopeMesh::detach()
{
    // The root must let go of the node before the pointers are cleared; a second call then finds
    // nothing to do.
    if (m_root && m_node)
        m_root->removeChild(m_node.get());
    m_root = nullptr;
    m_node = nullptr;
    m_mesh = nullptr;
    m_texture = nullptr;
}
