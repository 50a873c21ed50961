/*
 * Animates a water surface by adding clip frames to the vertices of a grid, along with the upper
 * edge of an optional side wall. The top mesh has to be built before the side mesh, which takes
 * its column count from it. addWave occupies a free slot; updateGeometry flattens the stored
 * positions and normals, lets each active wave add to them, and uploads the result to the meshes.
 * The stored arrays are the working copy shared by all waves, so heights overlap by summing.
 */
#include "engine/scene/RWaterRipple.h"

#include "engine/fs/RFile.h"
#include "engine/fs/RFileLoadOptions.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RShaderTable.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RNodeBoundsView.h"
#include "engine/scene/RMeshNode.h"

#include <algorithm>
#include <cmath>

constinit RObjectPool RWaterRipple::s_pool;

namespace {

constexpr int32_t kDepthAlphaBlend = 17;
constexpr uint8_t kCullNone = 2;
constexpr uint32_t kWaveTextureOption = 12;
constexpr float kNormalEpsilon = 0.0001f;

// Flat means pointing straight up, (0, 1, 0), within a tiny sum of differences. One step of a
// colour byte is about 0.0039 and already exceeds it, so a pixel is flat only at exactly 0, 255,
// 0.
bool isFlat(const float* n)
{
    return std::fabs(n[0]) + std::fabs(1.0f - n[1]) + std::fabs(n[2]) <= kNormalEpsilon;
}

// The x, y, z of every vertex position of the mesh.
std::vector<float> positionsOf(const RMesh& mesh)
{
    const RVertexArray& array = mesh.vertexBuffer->array();
    std::vector<float> out(size_t(array.vertexCount) * 3);
    for (uint32_t v = 0; v < array.vertexCount; ++v)
        std::copy_n(array.at(RVertexFormat::kSemanticPosition, v), 3, &out[size_t(v) * 3]);
    return out;
}

// Positions and, when the format has them, normals into the mesh's vertex
// array, each only when the array holds that many vertices.
void upload(RMesh& mesh, const std::vector<float>& positions, const std::vector<float>* normals)
{
    RVertexArray& array = mesh.vertexBuffer->array();
    const uint32_t count = uint32_t(positions.size() / 3);
    // An array with fewer vertices than the working copy is left untouched rather than partly
    // written.
    if (array.vertexCount < count)
        return;
    array.setPositions(positions.data(), count, 0);
    if (normals && array.has(RVertexFormat::kSemanticNormal))
        array.setNormals(normals->data(), count, 0);
    mesh.vertexBuffer->markDirty();
}

} // namespace

RWaterRipple::RWaterRipple(const rs_ptr<RCameraNode>& camera) : m_camera(camera)
{
    // Slots are created once and reused, so addWave and applyWave can dereference them without a
    // check.
    for (rs_ptr<WaveData>& slot : m_waves)
        slot = new WaveData;
}

RWaterRipple::~RWaterRipple()
{
    // The hooks point at this node; a mesh node kept elsewhere must not call them.
    for (const rs_ptr<RMeshNode>& node : {topNode, sideNode}) {
        if (node) {
            node->preRenderHook = nullptr;
            node->postRenderHook = nullptr;
        }
    }
    topNode = nullptr;
    sideNode = nullptr;
}

rs_ptr<RMeshNode> RWaterRipple::makeWaterNode(const char* name, const rs_ptr<RMesh>& mesh,
                                              const rs_ptr<RTexture>& texture, const char* stateName)
{
    rs_ptr<RMaterial> material = new RMaterial(QX_SHADER_ID_WATER_RIPPLE);
    if (material)
        material->setDefaults();
    rs_ptr<RMeshNode> node = new RMeshNode(name);
    if (!node)
        return nullptr;
    node->setMesh(mesh, false);
    node->setMaterial(material);
    node->setBlendMode(kDepthAlphaBlend, 255);
    if (texture)
        node->setTexture(texture);
    // The hooks outlive this call, so they capture their own copy of the name. The top and side
    // use different names, which keeps their saved states apart.
    const std::string key = stateName;
    // Culling is switched off for this node's draw, after the current state has been saved under
    // the key. The hook holds a plain pointer to this object, which is why the destructor clears
    // it.
    node->preRenderHook = [this, key] {
        RGraphicContext* context = RGraphicContext::instance();
        if (!context)
            return;
        m_savedRenderStates[key].merge(context->renderState());
        RRenderState& state = context->renderState();
        state.cullMode = kCullNone;
        state.dirty |= RRenderState::kCull;
    };
    node->postRenderHook = [this, key] {
        RGraphicContext* context = RGraphicContext::instance();
        const auto it = m_savedRenderStates.find(key);
        if (context && it != m_savedRenderStates.end())
            context->renderState().merge(it->second);
    };
    addChild(node.get());
    return node;
}

void RWaterRipple::buildTopMesh(const rs_ptr<RTexture>& texture, uint32_t columns, uint32_t rows, float width,
                                float depth)
{
    const rs_ptr<RMesh> mesh = RMesh::createGrid(columns, rows, width, depth);
    if (!mesh)
        return;
    // The grid is described in cells while waves address vertices, one more each way: 32 columns
    // have 33 vertices across.
    m_topColumns = int32_t(columns) + 1;
    m_topRows = int32_t(rows) + 1;
    topNode = makeWaterNode("WaterTop", mesh, texture, "WaterRipple");
    if (topNode)
        topNode->setPosition({0.0f, 0.0f, 0.0001f});
    // Later updates work on this copy and write it back whole. The normals start pointing up,
    // matching flat water.
    m_topPositions = positionsOf(*mesh);
    m_topNormals.assign(m_topPositions.size(), 0.0f);
    for (size_t i = 1; i < m_topNormals.size(); i += 3)
        m_topNormals[i] = 1.0f;
}

void RWaterRipple::buildSideMesh(const rs_ptr<RTexture>& texture, uint32_t rows, float width, float height)
{
    // Without a top mesh there is no column count to share. Equal counts let side vertex i follow
    // top vertex i along the edge.
    if (m_topColumns < 2)
        return;
    const rs_ptr<RMesh> mesh = RMesh::createGrid(uint32_t(m_topColumns - 1), rows, width, height);
    if (!mesh)
        return;
    m_sideColumns = m_topColumns;
    m_sideRows = int32_t(rows) + 1;
    sideNode = makeWaterNode("WaterSide", mesh, texture, "WaterRippleSide");
    // The quarter turn about x stands the grid upright, so its local z becomes the vertical
    // direction; waves therefore move z on the side and y on the top.
    if (sideNode)
        sideNode->setRotation({1.5707964f, 0.0f, 0.0f});
    m_sidePositions = positionsOf(*mesh);
}

void RWaterRipple::createTopMeshFromFile(const std::u16string& texturePath, uint32_t columns, uint32_t rows,
                                         float width, float depth)
{
    buildTopMesh(RFile::loadTexture(RFileLoadOptions{}, texturePath, kWaveTextureOption), columns, rows, width,
                 depth);
}

void RWaterRipple::createSideMeshFromFile(const std::u16string& texturePath, uint32_t rows, float width,
                                          float height)
{
    buildSideMesh(RFile::loadTexture(RFileLoadOptions{}, texturePath, kWaveTextureOption), rows, width, height);
}

void RWaterRipple::addWave(float posX, float posZ, const rs_ptr<ClipAnimeWave>& clip, float sizeX, float sizeZ,
                           float strength)
{
    // The first free slot is taken. When every slot is busy the new wave is dropped without
    // notice.
    for (const rs_ptr<WaveData>& slot : m_waves) {
        if (slot->active)
            continue;
        slot->active = true;
        slot->frame = 0;
        slot->posX = posX;
        slot->posZ = posZ;
        slot->clip = clip;
        slot->sizeX = sizeX;
        slot->sizeZ = sizeZ;
        slot->strength = strength;
        return;
    }
}

void RWaterRipple::updateGeometry(float)
{
    updateSurface();
    // The counter advances even when the surface is out of view, though the waves themselves then
    // stay on their current image.
    ++m_frameCounter;
}

void RWaterRipple::updateSurface()
{
    if (!topNode)
        return;
    // If the camera is gone, the view test is skipped and the surface is always updated.
    if (const rs_ptr<RCameraNode> camera = m_camera.lock()) {
        // Brings the bounds up to date when the surface moved.
        topNode->getWorldMatrix();
        if (!RNodeBoundsView::isInView(*topNode, *camera))
            return;
    }
    // The flag makes the reset lazy: the first active wave flattens the surface and sets it, and
    // later waves add to the result. With no active wave nothing is uploaded.
    m_surfaceTouched = false;
    for (const rs_ptr<WaveData>& slot : m_waves)
        applyWave(*slot);
    if (!m_surfaceTouched)
        return;
    if (const rs_ptr<RMesh> mesh = topNode->getMesh())
        upload(*mesh, m_topPositions, &m_topNormals);
    if (sideNode) {
        if (const rs_ptr<RMesh> mesh = sideNode->getMesh())
            upload(*mesh, m_sidePositions, nullptr);
    }
}

void RWaterRipple::resetSurface()
{
    // Only heights are cleared; x and z keep the grid's layout.
    for (size_t i = 1; i < m_topPositions.size(); i += 3)
        m_topPositions[i] = 0.0f;
    for (size_t i = 0; i + 2 < m_topNormals.size(); i += 3) {
        m_topNormals[i] = 0.0f;
        m_topNormals[i + 1] = 1.0f;
        m_topNormals[i + 2] = 0.0f;
    }
    // Just the first row of the side follows the water. The minimum gives zero when there is no
    // side mesh, so nothing is touched.
    const size_t topRow = std::min(size_t(m_sideColumns), m_sidePositions.size() / 3);
    for (size_t i = 0; i < topRow; ++i)
        m_sidePositions[i * 3 + 2] = 0.0f;
    m_surfaceTouched = true;
}

void RWaterRipple::applyWave(WaveData& wave)
{
    if (!wave.active)
        return;
    if (!m_surfaceTouched)
        resetSurface();
    const rs_ptr<ClipAnimeWave> clip = wave.clip.lock();
    // A clip that is gone or was cut short moves nothing. Past this test the frame is a valid
    // index into the images.
    if (!clip || int32_t(clip->images.size()) < clip->imageCount || wave.frame < 0 || wave.frame >= clip->imageCount)
        return;
    const ClipAnimeWave::Image& image = clip->images[size_t(wave.frame)];
    const int32_t w = image.width;
    const int32_t h = image.height;
    const size_t pixelBytes = size_t(clip->bytesPerPixel);
    // Position and size are in grid vertices, centred on the wave: posX 10 with sizeX 4 starts at
    // column 8 and covers 8 to 11.
    const int32_t left = static_cast<int32_t>(std::trunc(wave.posX - wave.sizeX / 2.0f));
    const int32_t top = static_cast<int32_t>(std::trunc(wave.posZ - wave.sizeZ / 2.0f));
    const size_t sideTopRow = std::min(size_t(m_sideColumns), m_sidePositions.size() / 3);
    // Every vertex under the wave samples a single pixel: with an image 64 high and sizeZ 16, r 5
    // reads row 20. Vertices outside the grid are skipped, so a wave may hang over the border.
    for (int32_t r = 0; float(r) < wave.sizeZ; ++r) {
        const int32_t gz = r + top;
        if (gz < 0 || gz >= m_topRows)
            continue;
        // Rounding can reach one past the image's edge; the last row and
        // column are used there.
        const int32_t row = std::clamp(static_cast<int32_t>(float(h) / wave.sizeZ * float(r)), 0, h - 1);
        for (int32_t c = 0; float(c) < wave.sizeX; ++c) {
            const int32_t gx = left + c;
            if (gx < 0 || gx >= m_topColumns)
                continue;
            const int32_t column = std::clamp(static_cast<int32_t>(float(c) * float(w) / wave.sizeX), 0, w - 1);
            const uint8_t* px = &image.pixels[(size_t(row) * size_t(w) + size_t(column)) * pixelBytes];
            // The base level is the height that leaves water at rest. With a base of 0.5 and
            // strength 2, byte 255 lifts the vertex by 1 and byte 0 lowers it by 1.
            const float height = float(px[3]) / 255.0f - clip->baseLevel;
            const size_t v = size_t(gz) * size_t(m_topColumns) + size_t(gx);
            m_topPositions[v * 3 + 1] += wave.strength * height;
            const float n[3] = {float(px[2]) / 255.0f, float(px[1]) / 255.0f, float(px[0]) / 255.0f};
            if (!isFlat(n)) {
                float* stored = &m_topNormals[v * 3];
                if (!isFlat(stored)) {
                    // Where waves overlap the normals are averaged in slot order, so a third wave
                    // weighs one half and the first two a quarter each. Flat pixels leave the
                    // stored normal alone.
                    for (int k = 0; k < 3; ++k)
                        stored[k] = (stored[k] + n[k]) / 2.0f;
                } else {
                    std::copy_n(n, 3, stored);
                }
            }
            // Grid row 0 is the edge shared with the side wall. The same height is applied there
            // with the opposite sign, along the side's local z.
            if (gz == 0 && size_t(gx) < sideTopRow)
                m_sidePositions[size_t(gx) * 3 + 2] -= wave.strength * height;
        }
    }
    // The counter is common to all waves: with framesPerImage 2 the image advances on even counts,
    // so a wave begun in between may show its first image for a shorter time.
    if (m_frameCounter % clip->framesPerImage == 0)
        ++wave.frame;
    // Once the last image has been shown the slot becomes free for addWave.
    if (wave.frame == clip->imageCount)
        wave.active = false;
}
