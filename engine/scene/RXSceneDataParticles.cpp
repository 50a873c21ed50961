// Particle emitters built from their scene descriptions.
#include <algorithm>

#include "engine/core/RPathUtil.h"
#include "engine/core/RScopedLock.h"
#include "engine/fs/RFile.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelLoader.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RXSceneData.h"

namespace {

// Values of partGeomType that setupEmitter branches on; with any other value it returns false.
constexpr int32_t kPlane = 0;
constexpr int32_t kPlaneFrontBack = 1;
constexpr int32_t kModel = 2;
// A shader id for the model loader's options, not a geometry type, although it has the same number
// as kModel.
constexpr int32_t kModelParticleShader = 2;

// Below 1 is 1, above 256 is 0, and the count keeps its low 8 bits.
uint8_t tileCount(int32_t value)
{
    if (value < 1)
        return 1;
    if (value > 256)
        return 0;
    // 16 stays 16 and 255 stays 255, while 256 passes both tests and narrows to 0, the same result
    // as for larger values.
    return uint8_t(value);
}

}

// Copies the mode and the plain values whatever the mode is, then fills the point table either
// from the curve or with a flat default.
void RXSceneData::copyParticleParam(RParticleParam& r, const ParticleParam& p)
{
    r.mode = p.mode;
    r.fixedValue = p.fixedValue;
    r.randomMin = p.randomMin;
    r.randomMax = p.randomMax;
    r.pointCapacity = RParticleParam::kPointCapacity;
    // A curve of three points or fewer fails this test and gets the flat table below, while r.mode
    // still says kCurve.
    if (p.mode == RParticleParam::kCurve && p.curve.size() >= 4) {
        // Points past the record's capacity are dropped from the end of the curve.
        const size_t count = std::min(p.curve.size(), size_t(RParticleParam::kPointCapacity));
        for (size_t i = 0; i < count; ++i)
            r.points[i] = {p.curve[i][0], p.curve[i][1]};
        r.pointCount = uint16_t(count);
        return;
    }
    // The default has the same four points that a curve needs at least: y is 0 throughout, and x
    // runs from -1 to 2, one point beyond each end of 0 to 1.
    r.pointCount = 4;
    r.points[0] = {-1.0f, 0.0f};
    r.points[1] = {0.0f, 0.0f};
    r.points[2] = {1.0f, 0.0f};
    r.points[3] = {2.0f, 0.0f};
}

// Sets up the geometry first, then copies the plain fields and parameters, and loads the emitter's
// own texture last, because that one replaces the texture a model brought. An unknown geometry
// type returns false before the emitter is touched. A model or texture that does not load is no
// failure: the result is still true.
bool RXSceneData::setupEmitter(RParticleEmitterNode& e, const NodeDesc& d, const std::u16string& baseDirectory,
                               const RSceneOptions& options) const
{
    const ParticleSettings& p = d.particle;
    const auto resolve = [&](const std::u16string& path) {
        return RPathUtil::isAbsolute(path) ? path : RPathUtil::join(baseDirectory, path, u"/");
    };
    // With three model paths the ids 0 to 2 pass, while -1 and 3 fail.
    const auto inModels = [&](int32_t id) { return id >= 0 && size_t(id) < modelPaths.size(); };
    // A negative count becomes 0 here; cast directly it would wrap to a huge unsigned number.
    const uint32_t count = uint32_t(std::max(p.maxParticleCount, 0));
    const float width = p.planePartGeomSize[0];
    const float height = p.planePartGeomSize[1];
    if (p.partGeomType == kPlane) {
        e.setup(count, 0, width, height, nullptr, nullptr, nullptr);
    } else if (p.partGeomType == kPlaneFrontBack || (p.partGeomType == kModel && !inModels(p.particleModelIds[0]))) {
        // A model emitter whose first id is out of range also ends up here and uses the plane
        // size. Valid second or third ids do not change that.
        e.setupPlaneFrontBack(count, width, height);
    } else if (p.partGeomType == kModel) {
        // A slot stays null when its id is out of range or its load leaves no mesh as the last
        // child; setupModel then gets nullptr in that position.
        std::array<rs_ptr<RMeshNode>, 3> slots;
        // A copy, so that the shader id set for particles does not reach the caller's options.
        RSceneOptions modelOptions = options;
        modelOptions.shaderId = kModelParticleShader;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!inModels(p.particleModelIds[i]))
                continue;
            // Each slot loads into a container of its own, so the walk to the last child meets
            // only this model's nodes.
            const rs_ptr<RNode> container(new RNode());
            if (!container)
                continue;
            RModelLoader::load(resolve(modelPaths[size_t(p.particleModelIds[i])]), container, modelOptions);
            // The loader's first mesh is the container's last child.
            RNode* last = container->getFirstChild();
            while (last && last->getNextSibling())
                last = last->getNextSibling();
            // The static_cast checks nothing itself, so the node kind must be tested before it.
            if (last && last->getNodeKind() == RNodeKind::kMesh)
                slots[i] = rs_ptr<RMeshNode>(static_cast<RMeshNode*>(last));
        }
        // Only the first model supplies a texture. Its id is valid in this branch, but the slot
        // can still be empty after a load without a mesh.
        e.setTexture(slots[0] ? slots[0]->getTexture() : nullptr);
        e.setupModel(count, slots[0] ? slots[0]->getMesh() : nullptr, slots[1] ? slots[1]->getMesh() : nullptr,
                     slots[2] ? slots[2]->getMesh() : nullptr);
    } else {
        return false;
    }
    e.referenceNode = nullptr;
    e.setBlendColorMode(d.blendColorMode);
    // Scales 0 to 255 down to 0 to 1, so 51 becomes 0.2 and 255 becomes 1.
    e.setBlendColor(float(d.blendColor[0]) / 255.0f, float(d.blendColor[1]) / 255.0f,
                    float(d.blendColor[2]) / 255.0f, float(d.blendColor[3]) / 255.0f);

    e.setEndTime(p.endTime);
    e.startOffsetFrame = p.startOffsetFrame;
    e.loopFlag = p.loopFlag;
    e.geomType = p.geomType;
    e.geomSize = p.geomSize;
    // Pairs each emitter record with its source parameter, so a new parameter needs just one more
    // row. The names match except for scale, which goes to scaleParam.
    const std::pair<RParticleParam*, const ParticleParam*> params[] = {
        {&e.emitRate, &p.emitRate},         {&e.lifeTime, &p.lifeTime},
        {&e.velocity, &p.velocity},         {&e.orientX, &p.orientX},
        {&e.orientY, &p.orientY},           {&e.scaleParam, &p.scale},
        {&e.scaleX, &p.scaleX},             {&e.scaleY, &p.scaleY},
        {&e.scaleZ, &p.scaleZ},             {&e.rotateX, &p.rotateX},
        {&e.rotateY, &p.rotateY},           {&e.rotateZ, &p.rotateZ},
        {&e.colorR, &p.colorR},             {&e.colorG, &p.colorG},
        {&e.colorB, &p.colorB},             {&e.colorA, &p.colorA},
        {&e.gravityIntensity, &p.gravityIntensity}, {&e.anim_moveSpeed, &p.anim_moveSpeed},
        {&e.anim_scaleXYZ, &p.anim_scaleXYZ}, {&e.anim_scaleX, &p.anim_scaleX},
        {&e.anim_scaleY, &p.anim_scaleY},   {&e.anim_scaleZ, &p.anim_scaleZ},
        {&e.anim_rotateX, &p.anim_rotateX}, {&e.anim_rotateY, &p.anim_rotateY},
        {&e.anim_rotateZ, &p.anim_rotateZ}, {&e.anim_colorR, &p.anim_colorR},
        {&e.anim_colorG, &p.anim_colorG},   {&e.anim_colorB, &p.anim_colorB},
        {&e.anim_colorA, &p.anim_colorA},   {&e.morph, &p.morph},
    };
    for (const auto& [record, param] : params)
        copyParticleParam(*record, *param);
    e.scaleSettingXYZ = p.scaleSettingXYZ;
    e.pivotEnable = p.pivotEnable;
    e.pivotOffset = {p.pivotOffsetUnitX, p.pivotOffsetUnitY, 0.0f};
    e.uvTileAnimeEnable = p.uvTileAnimeEnable;
    e.uvTileAnimeTileCountX = tileCount(p.uvTileAnimeTileCountX);
    e.uvTileAnimeTileCountY = tileCount(p.uvTileAnimeTileCountY);
    // Both tile indices keep their low 16 bits, so 65536 would become 0.
    e.uvTileAnimeTileStartIndex = uint16_t(p.uvTileAnimeTileStartIndex);
    e.uvTileAnimeTileEndIndex = uint16_t(p.uvTileAnimeTileEndIndex);
    e.uvTileAnimePlaySpeed = p.uvTileAnimePlaySpeed;
    e.gravityEnable = p.gravityEnable;
    e.gravityBounceEnable = p.gravityBounceEnable;
    e.gravityBounceY = p.gravityBounceY;
    e.gravityBounceIntensity = p.gravityBounceIntensity;
    e.anim_scaleSettingXYZ = p.anim_scaleSettingXYZ;
    e.billboardEnable = p.billboardEnable;

    if (!p.texFilePath.empty()) {
        // A local copy of the file options: heap index 0 applies to this one load.
        RFileLoadOptions source = options.fileOptions();
        source.heapIndex = 0;
        const rs_ptr<RTexture> texture =
            RFile::loadTexture(source, resolve(p.texFilePath), uint32_t(options.textureOption));
        if (texture) {
            {
                // The filter and wrap mode change under the texture lock, and the inner scope
                // releases it before the emitter takes the texture.
                RScopedLock guard(RTexture::lock());
                texture->setFilter(RTEXTURE_FILTER_LINEAR);
                texture->setWrap(RTEXTURE_WRAP_REPEAT);
            }
            e.setTexture(texture);
        }
    }
    return true;
}
