/*
 * Places a mesh in the scene, keeps its bounds and draws it with a material, up to three textures
 * and an optional skeleton. setMesh scans the vertices for a local box, which is stored in the
 * mesh itself, and computeBounds turns that box into the node's world bounds. render tests those
 * bounds against the view, gathers the draw arguments and submits one or more passes chosen by the
 * draw-mode bits. The skeleton is held by a weak reference, so each use locks it and copes with
 * its absence.
 */
#include "engine/scene/RMeshNode.h"

#include "engine/render/RAabb.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RRender.h"
#include "engine/render/RRenderDraw.h"
#include "engine/render/RShader.h"
#include "engine/render/RTexture.h"
#include "engine/render/RUniformTable.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RCameraNode.h"

#include <algorithm>

// constinit has the pool initialised at compile time, so it is ready before any dynamic
// initialiser creates a node.
constinit RObjectPool RMeshNode::s_pool;

namespace {

constexpr int32_t kOrthographicAtTarget = 1;

RAabb boxOf(const RVector3& lo, const RVector3& hi)
{
    RAabb box;
    box.min[0] = lo.x;
    box.min[1] = lo.y;
    box.min[2] = lo.z;
    box.max[0] = hi.x;
    box.max[1] = hi.y;
    box.max[2] = hi.z;
    return box;
}

// A texture without pixels counts as no texture, so the draw goes on without it.
rs_ptr<RTexture> usable(const rs_ptr<RTexture>& t)
{
    return t && t->pixels() ? t : rs_ptr<RTexture>();
}

} // namespace

// Without a graphics context the material stays null, and render draws nothing until setMaterial
// supplies one.
RMeshNode::RMeshNode(const char* name)
{
    nodeKind = RNodeKind::kMesh;
    setVisible(true);
    if (const RGraphicContext* context = RGraphicContext::instance())
        m_material = context->getDefaultMaterial();
    if (name)
        m_name = name;
}

RMeshNode::RMeshNode(const RMeshNode& other)
    : RNode(other), m_material(other.m_material), m_textures(other.m_textures), m_uvMatrix(other.m_uvMatrix),
      m_name(other.m_name), m_boneIndices(other.m_boneIndices), m_bone(other.m_bone)
{
    // A double-buffered mesh deforms per node, so each copy gets its own.
    if (other.m_mesh && other.m_mesh->frameVertexBuffers[0])
        m_mesh = new RMesh(*other.m_mesh);
    else
        m_mesh = other.m_mesh;
    blendColorMode = other.getBlendColorMode();
    blendColor = other.getBlendColor();
}

RMeshNode::~RMeshNode() = default;

rs_ptr<RNode> RMeshNode::clone() const
{
    return rs_ptr<RNode>(new RMeshNode(*this));
}

// A null mesh is ignored, so this cannot remove a mesh. Setting the same mesh again does nothing
// unless force is true, which rebuilds the bounds after its vertices have changed.
void RMeshNode::setMesh(const rs_ptr<RMesh>& mesh, bool force)
{
    if (!mesh || (mesh == m_mesh && !force))
        return;
    m_mesh = mesh;
    flags |= kFlagBounds | kFlagHasBounds;
    // The order matters: computeBounds reads the mesh box that recomputeMeshBox has just written.
    recomputeMeshBox();
    computeBounds();
}

// Needs a non-null m_mesh. Only vertices that an index uses count towards the box, and the result
// goes into the mesh, so other nodes sharing it see the new box too. If buffers are missing, the
// old box stays.
void RMeshNode::recomputeMeshBox()
{
    RVertexBuffer* vb = m_mesh->vertexBuffer.get();
    RIndexBuffer* ib = m_mesh->indexBuffer.get();
    if (!vb || !ib || !vb->array().data || !ib->indices())
        return;
    const RVertexArray& array = vb->array();
    RVector3 lo(RAabb::EMPTY_BOUND, RAabb::EMPTY_BOUND, RAabb::EMPTY_BOUND);
    RVector3 hi(-RAabb::EMPTY_BOUND, -RAabb::EMPTY_BOUND, -RAabb::EMPTY_BOUND);
    const uint32_t count = std::min(ib->indexCount(), ib->indexCapacity());
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t index = ib->indices()[i];
        // An index past the vertex array is skipped, not read.
        const float* p = index < array.vertexCount ? array.at(RVertexFormat::kSemanticPosition, index) : nullptr;
        if (!p)
            continue;
        lo = {std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2])};
        hi = {std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2])};
    }
    m_mesh->boundsMin = lo;
    m_mesh->boundsMax = hi;
}

void RMeshNode::setMaterial(const rs_ptr<RMaterial>& material)
{
    if (material != m_material)
        m_material = material;
}

// Scales the texture coordinates to the part of the texture that holds the image: an image 96 wide
// in a texture 128 wide gives 0.75. This replaces an earlier setUvRect; a null or zero-sized
// texture leaves the matrix alone.
void RMeshNode::setTexture(const rs_ptr<RTexture>& texture)
{
    m_textures[0] = texture;
    if (!texture || !texture->textureWidth() || !texture->textureHeight())
        return;
    m_uvMatrix.setIdentity();
    m_uvMatrix.m[0] = float(texture->imageWidth()) / float(texture->textureWidth());
    m_uvMatrix.m[5] = float(texture->imageHeight()) / float(texture->textureHeight());
}

void RMeshNode::setUvMatrix(const float* rows)
{
    std::copy(rows, rows + 12, m_uvMatrix.m);
}

// The rectangle is in texels and needs a texture, so call it after setTexture. In a 256 x 128
// texture, the rectangle 64, 32, 128, 64 gives scales of 0.5 and offsets of 0.25 on both axes.
void RMeshNode::setUvRect(float x, float y, float w, float h)
{
    const rs_ptr<RTexture>& t = m_textures[0];
    if (!t || !t->textureWidth() || !t->textureHeight())
        return;
    const float tw = t->textureWidth();
    const float th = t->textureHeight();
    const float rows[12] = {w / tw, 0, 0, x / tw, 0, h / th, 0, y / th, 0, 0, 1, 0};
    setUvMatrix(rows);
}

void RMeshNode::updateGeometry(float)
{
    const rs_ptr<RBone> bone = m_bone.lock();
    if (bone && bone->boneCount != 0)
        bone->updateUniformBuffer();
}

// With a skeleton, the bounds are the union of the whole mesh box placed once by each listed bone.
// That can be larger than the real shape, but needs no pass over the vertices.
void RMeshNode::computeBounds()
{
    if (!m_mesh)
        return;
    const RMatrix34 world = getWorldMatrixWithoutBounds();
    const RAabb meshBox = boxOf(m_mesh->boundsMin, m_mesh->boundsMax);
    RAabb bounds;
    const rs_ptr<RBone> bone = m_bone.lock();
    if (bone && bone->boneCount != 0) {
        for (const int32_t b : m_boneIndices) {
            if (b < 0 || b >= bone->boneCount)
                continue;
            // Until the skeleton has bone data, the world matrix alone places the box.
            RMatrix34 m = world;
            if (bone->boneData) {
                RMatrix34 skin;
                std::copy(bone->skinMatrices[size_t(b)].m, bone->skinMatrices[size_t(b)].m + 12, skin.m);
                m.multiply(world, skin);
            }
            RAabb part;
            RAabb::transform(part, meshBox, m);
            if (!part.isValid())
                continue;
            for (int axis = 0; axis < 3; ++axis) {
                bounds.min[axis] = std::min(bounds.min[axis], part.min[axis]);
                bounds.max[axis] = std::max(bounds.max[axis], part.max[axis]);
            }
        }
    } else {
        RAabb::transform(bounds, meshBox, world);
    }
    boundsMin = {bounds.min[0], bounds.min[1], bounds.min[2]};
    boundsMax = {bounds.max[0], bounds.max[1], bounds.max[2]};
}

// Counts indices, not stored vertices: a quad of 4 vertices and 6 indices gives 6, from which
// getPolygonCount gets 2.
int32_t RMeshNode::getVertexCount() const
{
    return m_mesh && m_mesh->indexBuffer ? static_cast<int32_t>(m_mesh->indexBuffer->indexCount()) : 0;
}

int32_t RMeshNode::getPolygonCount() const
{
    return getVertexCount() / 3;
}

int32_t RMeshNode::getMeshCount() const
{
    return 1;
}

// The pointer leads into this node, so it is valid only while the node lives.
const float* RMeshNode::findUniformData(int32_t id) const
{
    return id == RUNIFORM_uMtxTex0 ? m_uvMatrix.m : nullptr;
}

void RMeshNode::uploadUniforms(const RShader& shader)
{
    const rs_ptr<RBone> bone = m_bone.lock();
    if (bone) {
        bone->bindUniforms(shader);
        return;
    }
    // A skinning shader always receives a count and matrices.
    if (const RGraphicContext* context = RGraphicContext::instance()) {
        if (const rs_ptr<RBone> fallback = context->getDefaultSkeleton())
            fallback->bindUniforms(shader);
    }
}

// False when something needed is missing or the node is out of view. True does not prove that
// anything was drawn, as some draw modes submit nothing. A graphics context must exist.
bool RMeshNode::render()
{
    if (!m_mesh || !m_mesh->vertexBuffer || !m_mesh->indexBuffer || !m_mesh->vertexBuffer->array().data)
        return false;
    RGraphicContext& context = *RGraphicContext::instance();
    rs_ptr<RCameraNode> camera = context.getCurrentCamera();
    if (!camera)
        return false;
    if (flags & kFlagPerspectiveCopy) {
        // The mode is changed on a clone, so the current camera keeps its own for other nodes. The
        // dirty bit is set before the matrices below are requested.
        rs_ptr<RNode> copy = camera->clone();
        camera = static_cast<RCameraNode*>(copy.get());
        if ((camera->cameraState & RCameraNode::kStateModeMask) != kOrthographicAtTarget) {
            camera->cameraState = static_cast<uint16_t>((camera->cameraState & ~RCameraNode::kStateModeMask) |
                                                        kOrthographicAtTarget | RCameraNode::kStateDirty);
        }
    }
    const RMatrix44 viewProjection = camera->getViewProjectionMatrix();
    RRender::DrawMeshArgs args;
    args.projection = camera->getProjectionMatrix();
    RMatrix44 view;
    view.fromMatrix34(camera->getViewMatrix());
    args.world = getWorldMatrix();
    args.modelView.multiply34(view, args.world);
    if ((flags & kFlagBounds) && !RAabb::testViewVolume(boxOf(boundsMin, boundsMax), viewProjection))
        return false;
    // A null material also gives a null shader, so m_material can be used freely after this check.
    const rs_ptr<RShader> shader = m_material ? RShader::get(m_material->type) : rs_ptr<RShader>();
    if (!shader)
        return false;

    const rs_ptr<RIndexBuffer> indices = m_mesh->getCurrentIndexBuffer();
    const rs_ptr<RVertexBuffer> vertices = m_mesh->getCurrentVertexBuffer();
    // These arguments are common to all passes; each pass copies them and sets its own textures
    // and colours.
    args.material = m_material;
    args.rimColor = m_material->rimColor;
    args.textureMatrix.fromMatrix34(m_uvMatrix);
    args.vertexColor = true;
    args.depthAlways = flags & kFlagDepthAlways;
    args.depthFog = flags & kFlagDepthFog;
    args.planeFog = flags & kFlagPlaneFog;
    args.lighting = flags & kFlagLighting;
    auto submit = [&](int32_t polygonMode, int32_t shadeModel) {
        if (indices && vertices)
            RRender::submitDraw(this, RRender::kTriangles, *shader, *indices, *vertices, 0, indices->indexCount(),
                                polygonMode, shadeModel);
    };
    auto full = [&](int32_t shadeModel) {
        RRender::DrawMeshArgs a = args;
        a.blendMode = blendMode;
        a.textures = {usable(m_textures[0]), usable(m_textures[1]), usable(m_textures[2])};
        a.color = getBlendColor();
        a.colorMode = getBlendColorMode();
        RRender::drawMesh(*shader, m_material->rimPower, a);
        submit(RRender::kPolygonFill, shadeModel);
    };
    // Either the first texture without a colour, or a fixed orange with no textures. The node's
    // blend mode and blend colour are not applied to lines.
    auto wire = [&](bool textured) {
        RRender::DrawMeshArgs a = args;
        if (textured) {
            a.textures = {usable(m_textures[0]), nullptr, nullptr};
            a.colorMode = RRender::kColorNone;
        } else {
            a.color = {0.8f, 0.6f, 0.2f, 1.0f};
            a.colorMode = RRender::kColorMultiply;
        }
        RRender::drawMesh(*shader, m_material->rimPower, a);
        submit(RRender::kPolygonLine, RRender::kShadeSmooth);
    };
    const bool hasBounds = flags & (kFlagBounds | kFlagHasBounds);
    switch ((flags & kDrawModeBits) >> kDrawModeShift) {
    case 0:
        full(RRender::kShadeSmooth);
        break;
    case 1:
        full(RRender::kShadeFlat);
        break;
    case 2:
        wire(false);
        break;
    case 3:
        wire(true);
        break;
    // The filled pass goes first, so the lines are drawn over it.
    case 4:
        full(RRender::kShadeSmooth);
        wire(false);
        break;
    case 5:
        full(RRender::kShadeSmooth);
        if (hasBounds)
            RRender::drawBox(boundsMin, boundsMax);
        break;
    case 6:
        if (hasBounds)
            RRender::drawBox(boundsMin, boundsMax);
        break;
    default:
        break;
    }
    return true;
}
