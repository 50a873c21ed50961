/*
 * Builds the renderer's default resources, drops them again and draws the per-screen backgrounds
 * from them. The set-up loops run over the screens in use, so the screen table has to be filled
 * first, and a GL context must be current. A background draw borrows the shared render state and
 * current camera, then puts both back. The getters hand out shared references, so a caller that
 * keeps one prolongs the object's life past the release.
 */
#include <GL/glew.h>

#include "engine/render/RGraphicContext.h"

#include "engine/app/RAppBase.h"
#include "engine/app/RKeepAliveList.h"
#include "engine/fs/RFileLoader.h"
#include "engine/render/RFog.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RShader.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RLightNode.h"
#include "engine/scene/RMeshNode.h"

#include <algorithm>

namespace {

constexpr int32_t kOrthographicViewport = 3;
constexpr uint32_t kRectFormat = 2;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

rs_ptr<RMesh> makeRect()
{
    return RMesh::createRect(0, 1.0f, 1.0f, 0.0f, 0.0f, kRectFormat);
}

rs_ptr<RMaterial> makeMaterial(int32_t type)
{
    rs_ptr<RMaterial> material = new RMaterial(type);
    if (material)
        material->setDefaults();
    return material;
}

// Picks the byte that starts at bit shift and maps 0..255 to 0..1: 0xFF000000 gives 1.0 for shift
// 24 and 0.0 for shift 0.
float colourByte(uint32_t colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f;
}

} // namespace

void RGraphicContext::setupPipeline()
{
    m_currentScreen = -1;
    m_currentCamera = nullptr;
    m_planarShadow = PlanarShadow();
    // A fresh PlanarShadow has mask 0, which shares a bit with no node, so the world pass would
    // collect nothing.
    m_planarShadow.passMask = 1;
    glDrawBuffer(GL_BACK);

    m_stages.queryUnitLimits();
    // A limit still at -1 after the first query gets one more try, because the combiner's unit
    // count below is derived from it.
    if (m_stages.unitLimit() == -1)
        m_stages.queryUnitLimits();
    m_combiner.setActiveUnitCount(std::min(m_stages.unitLimit(), static_cast<int32_t>(ShTextureCombiner::kUnits)));

    for (int32_t i = 0; i < m_screenCount; ++i) {
        rs_ptr<RCameraNode> camera = new RCameraNode(kOrthographicViewport);
        if (camera) {
            const RGraphicContextScreen& s = screen(i);
            camera->viewportWidth = s.size.x;
            camera->viewportHeight = s.size.y;
            // A zero height or width falls back to 1 instead of dividing by zero; 1280 x 720 gives
            // an aspect of about 1.78 and an inverse of 0.5625.
            camera->aspect = s.size.y ? static_cast<float>(s.size.x) / static_cast<float>(s.size.y) : 1.0f;
            camera->invAspect = s.size.x ? static_cast<float>(s.size.y) / static_cast<float>(s.size.x) : 1.0f;
            // The camera stands at z 1 and the background nodes at z 0, so their distance equals
            // farDistance. Moving either one means adjusting the depth range too.
            camera->setPositionXYZ(0.0f, 0.0f, 1.0f);
            camera->nearDistance = 0.0f;
            camera->farDistance = 1.0f;
            // The fields above are written directly, so the camera has to be marked dirty by hand.
            camera->cameraState |= RCameraNode::kStateDirty;
        }
        m_screenCameras[static_cast<size_t>(i)] = camera;
    }

    {
        // Without an application or loader the definitions stay null, and load and buildAll still
        // run with that. The definitions are loaded before the shaders are built.
        const RAppBase* app = RAppBase::instance();
        RFileLoader* loader = app ? app->builtinLoader().get() : nullptr;
        const rs_ptr<RMemBlock> definitions = loader ? loader->loadFile(u"/shader_def.json", 0, 4) : nullptr;
        m_shaderDefinitions.load(definitions);
        RShader::buildAll();
    }

    m_defaultMaterialType = 2;
    m_defaultFog = new RFog();
    m_type2Material = makeMaterial(2);
    m_type3Material = makeMaterial(3);
    // With type 2 the default material is the same object as m_type2Material, so a change made
    // through either getter shows in both.
    if (m_defaultMaterialType == 2)
        m_defaultMaterial = m_type2Material;
    else if (m_defaultMaterialType == 3)
        m_defaultMaterial = m_type3Material;
    else
        m_defaultMaterial = makeMaterial(m_defaultMaterialType);

    m_defaultLight = new RLightNode();
    m_rectMesh = makeRect();
    m_boxMesh = RMesh::createBox(1.0f, 1.0f, 1.0f);

    for (int32_t i = 0; i < m_screenCount; ++i) {
        rs_ptr<RMeshNode> node = new RMeshNode("bgClear");
        if (node) {
            // Each node gets its own rectangle, not m_rectMesh, so altering one background's mesh
            // leaves the other screens alone.
            node->setMesh(makeRect(), false);
            node->setPosition(RVector3(0.0f, 0.0f, 0.0f));
        }
        m_backgroundNodes[static_cast<size_t>(i)] = node;
    }
    setClearColor(colourByte(kOpaqueBlack, 0), colourByte(kOpaqueBlack, 8), colourByte(kOpaqueBlack, 16),
                  colourByte(kOpaqueBlack, 24));

    m_whiteTexture = RTexture::createSolid16(0xFFFFFFFFu);
    m_blackTexture = RTexture::createSolid16(kOpaqueBlack);
    m_transparentTexture = RTexture::createSolid16(0);
    m_checkerTexture = RTexture::createChecker128(kOpaqueBlack, 0xFFFFFFFFu);

    m_defaultSkeleton = new RBone(1);
    if (m_defaultSkeleton)
        m_defaultSkeleton->updateUniformBuffer();

    m_renderState.setDefaults();
    m_stages.reset();
    // The white texture has to exist by now, and the default is set after reset so that it is
    // applied to freshly reset stages.
    m_stages.setDefaultTexture(m_whiteTexture);
    m_combiner.reset();
}

// References are dropped first and unused objects deleted last, since a reference still held here
// would keep its GPU object out of the final sweep. The type 2 material, for example, goes only
// after both m_type2Material and m_defaultMaterial are cleared.
void RGraphicContext::releasePipeline()
{
    m_stages.releaseTextures();
    m_whiteTexture = nullptr;
    m_blackTexture = nullptr;
    m_transparentTexture = nullptr;
    m_checkerTexture = nullptr;
    for (rs_ptr<RMeshNode>& node : m_backgroundNodes)
        node = nullptr;
    m_rectMesh = nullptr;
    m_boxMesh = nullptr;
    m_type2Material = nullptr;
    m_type3Material = nullptr;
    m_defaultFog = nullptr;
    m_defaultMaterial = nullptr;
    m_defaultMaterialType = 0;
    RFrameBuffer::releaseAllTargets();
    m_shaderDefinitions.release();
    for (rs_ptr<RCameraNode>& camera : m_screenCameras)
        camera = nullptr;
    RKeepAliveList::releaseUnusedAll();
}

void RGraphicContext::drawBackground(int32_t i)
{
    // Checking against m_screenCount keeps the index inside the table before the screen is read.
    // The null test below covers a call before the set-up or after the release.
    if (i < 0 || i >= m_screenCount || screen(i).disabled)
        return;
    RMeshNode* node = m_backgroundNodes[static_cast<size_t>(i)].get();
    if (!node)
        return;
    // State and camera are copied whole, because both are shared with the draws that follow this
    // one.
    const RRenderState saved = m_renderState;
    const rs_ptr<RCameraNode> savedCamera = m_currentCamera;
    m_renderState.merge(overwriteRequest(1, 1));
    m_currentCamera = m_screenCameras[static_cast<size_t>(i)];

    // The rectangle is made 1 x 1, so the scale is the screen size itself: 1280 x 720 gives (1280,
    // 720, 1). It is set on each draw and so follows a resized screen.
    const RVector3 size(static_cast<float>(screen(i).size.x), static_cast<float>(screen(i).size.y), 1.0f);
    node->setScale(size);
    if (node->preRenderHook) {
        // The hook runs through a copy, so it may replace or clear the node's own hook while it is
        // running. It must not release the pipeline, as node is a plain pointer kept alive by
        // m_backgroundNodes.
        const RRenderObject::Hook hook = node->preRenderHook;
        hook();
    }
    node->rendered = node->render();
    if (node->postRenderHook) {
        const RRenderObject::Hook hook = node->postRenderHook;
        hook();
    }

    m_currentCamera = savedCamera;
    m_renderState.merge(saved);
    // Marks every group, so the next draw does not rely on what the background left in GL.
    m_renderState.dirty = RRenderState::kAll;
}

rs_ptr<RMaterial> RGraphicContext::getDefaultMaterial() const
{
    return m_defaultMaterial;
}

rs_ptr<RTexture> RGraphicContext::getWhiteTexture() const
{
    return m_whiteTexture;
}

rs_ptr<RTexture> RGraphicContext::getBlackTexture() const
{
    return m_blackTexture;
}

rs_ptr<RTexture> RGraphicContext::getTransparentTexture() const
{
    return m_transparentTexture;
}

rs_ptr<RTexture> RGraphicContext::getCheckerTexture() const
{
    return m_checkerTexture;
}

rs_ptr<RLightNode> RGraphicContext::getDefaultLightNode() const
{
    return m_defaultLight;
}

rs_ptr<RMesh> RGraphicContext::getRectMesh() const
{
    return m_rectMesh;
}

rs_ptr<RMesh> RGraphicContext::getBoxMesh() const
{
    return m_boxMesh;
}

rs_ptr<RBone> RGraphicContext::getDefaultSkeleton() const
{
    return m_defaultSkeleton;
}

rs_ptr<RMaterial> RGraphicContext::getTypeMaterial(int32_t type) const
{
    // Types other than 2 and 3 give null, even if the default material has such a type.
    return type == 2 ? m_type2Material : type == 3 ? m_type3Material : rs_ptr<RMaterial>();
}

rs_ptr<RMeshNode> RGraphicContext::getBackgroundNode(int32_t i) const
{
    return i >= 0 && i < kMaxScreens ? m_backgroundNodes[static_cast<size_t>(i)] : rs_ptr<RMeshNode>();
}
