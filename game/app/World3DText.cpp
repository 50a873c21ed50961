/*
 * Shows a text layer's atlas region on a flat rectangle in the scene, with an optional picture
 * panel sized to fit it. The constructor makes the text layer and a 1 x 1 mesh that has no parent
 * yet. updateGeometry waits for the layer's buffer, then calls build once to set texture
 * coordinates, scale and panel and to attach the meshes as children.
 */
#include "game/app/World3DText.h"

#include <cmath>

#include "engine/fs/RResourceUtil.h"
#include "engine/render/RMesh.h"
#include "engine/render/RRenderdTexBuffer.h"

namespace util {

constinit RObjectPool World3DText::s_pool;

namespace {

// Positions and texture coordinates, as the renderer's own rectangles.
constexpr uint32_t kRectFormat = 2;
constexpr int32_t kTextMaterialType = 1;
constexpr int32_t kBlendMode = 1;
constexpr int32_t kBlendValue = 255;
constexpr int32_t kBlendColorMode = 4;
constexpr float kPanelDepth = -0.01f;

const char16_t* const kPictures[] = {u"/spec_win/lines/fukidashi01.png"};

rs_ptr<RMaterial> textMaterial()
{
    rs_ptr<RMaterial> material = new RMaterial(kTextMaterialType);
    material->setDefaults();
    material->type = kTextMaterialType;
    material->rimPower = 6.0f;
    material->rimColor = {0.25f, 0.125f, 0.25f, 1.0f};
    return material;
}

rs_ptr<RMeshNode> rectNode(float width, float height)
{
    rs_ptr<RMeshNode> node = new RMeshNode();
    node->setMesh(RMesh::createRect(0, width, height, 0.0f, 0.0f, kRectFormat), false);
    node->setMaterial(textMaterial());
    node->setBlendMode(kBlendMode, kBlendValue);
    return node;
}

} // namespace

World3DText::World3DText() : m_textLayer(new LImageTextLayer2()), m_textMesh(rectNode(1.0f, 1.0f))
{
    m_textLayer->hideWhenReleased = true;
    m_textMesh->setBlendColorMode(kBlendColorMode);
}

// Must come before the build to have a visible effect: the panel mesh is made only there, and
// m_built keeps it from running again.
void World3DText::setFont(int32_t index)
{
    if (index != 0 || index == m_pictureIndex)
        return;
    m_panelPicture = RResourceUtil::loadTexture(u"/spec_win/", kPictures[index]);
    m_pictureIndex = index;
}

void World3DText::calcPanelSize(float (&size)[2]) const
{
    size[0] = 0.0f;
    size[1] = 0.0f;
    if (!m_textLayer)
        return;
    const RRenderdTexRegion& r = m_textLayer->region;
    const float width = std::fabs(r.texelRight - r.texelLeft) * kUnitsPerTexel;
    const float height = std::fabs(r.texelBottom - r.texelTop) * kUnitsPerTexel;
    // Width is rounded up, with one more unit when the fraction is 0.8 or above, so the text does
    // not touch the panel's edge. 100 texels are 1.3 units and give 2; 140 texels are 1.82 and
    // give 3. Height is only rounded up.
    size[0] = std::ceil(width) + (width - std::floor(width) >= 0.8f ? 1.0f : 0.0f);
    size[1] = std::ceil(height);
}

void World3DText::updateGeometry(float)
{
    if (m_textLayer->getBuffer() && m_textLayer->nodeCount() == 0 && !m_built) {
        build();
        m_built = 1;
    }
}

void World3DText::build()
{
    const rs_ptr<RRenderdTexBuffer> atlas = m_textLayer->getBuffer();
    const rs_ptr<RTexture> texture = atlas->getTexture();
    const RRenderdTexRegion& r = m_textLayer->region;
    const float w = texture ? texture->textureWidth() : 0.0f;
    const float h = texture ? texture->textureHeight() : 0.0f;
    if (w > 0.0f && h > 0.0f) {
        const float left = r.texelLeft / w;
        const float right = r.texelRight / w;
        const float top = r.texelTop / h;
        const float bottom = r.texelBottom / h;
        // The pairs run left-bottom, right-top, left-top, right-bottom and have to match the
        // vertex order of RMesh::createRect. If the texture has no size, the earlier values stay,
        // zeros at first.
        m_textUv = {left, bottom, right, top, left, top, right, bottom};
    }
    if (m_textMesh->getVertexCount() >= 4)
        m_textMesh->getMesh()->setTexCoords(m_textUv.data(), 4, 0);
    m_textMesh->setTexture(texture);
    // The mesh is 1 x 1, so its scale is the text's size in world units.
    const RVector3 scale(std::fabs(r.texelRight - r.texelLeft) * kUnitsPerTexel,
                         std::fabs(r.texelBottom - r.texelTop) * kUnitsPerTexel, 1.0f);
    m_textMesh->setScale(scale);
    m_textMesh->detachFromParent();
    addChild(m_textMesh.get());

    if (m_panelMesh) {
        m_panelMesh->detachFromParent();
        m_panelMesh = nullptr;
    }
    if (!m_panelPicture)
        return;
    float size[2];
    calcPanelSize(size);
    m_panelMesh = rectNode(size[0], size[1]);
    m_panelMesh->setTexture(m_panelPicture);
    // Moves the panel off the text's plane, so that the two rectangles do not compete at the same
    // depth.
    m_panelMesh->setPositionXYZ(0.0f, 0.0f, kPanelDepth);
    addChild(m_panelMesh.get());
}

} // namespace util
