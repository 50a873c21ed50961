/*
 * Turns a parsed scene document into a tree of NodeDesc records, from which instantiate later
 * builds the nodes. The read checks file type and version, collects the model paths, then walks
 * the node tables depth first, filling one record per table. Emitters take a second, much longer
 * pass over their particle table. The version travels down the recursion because version 100
 * emitters need their curves rescaled. Many missing or mistyped values end as defaults rather than
 * errors, so a successful read does not prove that the document was complete.
 */
#include "engine/scene/RXSceneData.h"

#include "engine/scene/RNodeKind.h"
#include "engine/scene/RNodeNames.h"

namespace {

constexpr int32_t kTypeModel = int32_t(RNodeKind::kModel);
constexpr int32_t kTypeParticleEmitter = int32_t(RNodeKind::kParticleEmitter);

}

bool RXSceneData::read(const RJsonValue& document)
{
    // Resetting before the checks means that even a rejected document leaves a fresh default root,
    // not the tree of an earlier read.
    reset();
    if (document.get(u"@fileType").toString() != u"qxlib/exchange-3d-scene")
        return false;
    const int32_t version = document.get(u"@version").toInt();
    if (version != 100 && version != 101)
        return false;
    const RJsonValue models = document.get(u"model");
    if (models.type() == RJsonValue::Array) {
        // Each array element adds one entry, whatever it holds, because modelId is an index into
        // this list: skipping an element would shift the models after it.
        for (int32_t i = 0; i < models.count(); ++i)
            modelPaths.push_back(models.at(i).get(u"filepath").toString());
    }
    // The result is not looked at: when the node value is no table, the read still succeeds and
    // the root keeps its defaults.
    readNode(root, document.get(u"node"), version);
    return true;
}

void RXSceneData::reset()
{
    // Only the tree and the flag start afresh here; modelPaths, nodeOverrides and textureServer
    // keep their contents.
    root = rs_ptr<NodeDesc>(new NodeDesc);
    incomplete = false;
}

// Fills desc from one table, then calls itself for each child. The table test comes before the
// first write, so a refused value leaves desc untouched.
bool RXSceneData::readNode(const rs_ptr<NodeDesc>& desc, const RJsonValue& node, int32_t version)
{
    if (node.type() != RJsonValue::Table)
        return false;
    NodeDesc& d = *desc;
    d.type = RNodeUtil::nodeKindFromName(node.get(u"type").toString());
    d.visible = node.get(u"visible").toBool();
    d.aliasName = node.get(u"aliasName").toString();
    d.blendMode = RNodeUtil::blendModeFromName(node.get(u"blendMode").toString());
    d.renderingId = 1;
    bool found = false;
    // find tells a missing key from a stored value, so a node without renderingId gets 1 while an
    // explicit 0 stays 0.
    const RJsonValue renderingId = node.find(u"renderingId", found);
    if (found)
        d.renderingId = renderingId.toInt();
    // layerId takes precedence over renderPriority: with layerId 3 and renderPriority 7 the
    // priority becomes 3, and renderPriority counts only when layerId is absent.
    const RJsonValue layerId = node.find(u"layerId", found);
    d.renderPriority = found ? layerId.toInt() : node.get(u"renderPriority").toInt();
    d.renderOrder = node.get(u"renderOrder").toInt();
    d.scaleIndependent = node.get(u"scaleIndependent").toBool();
    d.cameraBillboardX = node.get(u"cameraBillboardX").toBool();
    d.cameraBillboardY = node.get(u"cameraBillboardY").toBool();
    d.cameraBillboardZ = node.get(u"cameraBillboardZ").toBool();
    // These six keep their NodeDesc value unless given an array of three or more elements, so a
    // position of [1, 2] is ignored as a whole.
    getVector3(node.get(u"position"), d.position);
    getVector3(node.get(u"rotate"), d.rotate);
    getVector3(node.get(u"scale"), d.scale);
    getVector3(node.get(u"offsetPosition"), d.offsetPosition);
    getVector3(node.get(u"pivot"), d.pivot);
    getVector3(node.get(u"preRotate"), d.preRotate);
    d.shaderExtension = node.get(u"shaderExtension").toString();

    // Other kinds keep modelId at -1, which is never a valid index.
    if (d.type == kTypeModel)
        d.modelId = node.get(u"modelId").toInt();
    if (d.type == kTypeModel || d.type == kTypeParticleEmitter) {
        d.blendColorMode = RNodeUtil::blendModeFromName(node.get(u"blendColorMode").toString());
        getColor(node.get(u"blendColor"), d.blendColor);
    }
    if (d.type == kTypeParticleEmitter)
        readParticle(d.particle, node, version);

    const RJsonValue children = node.get(u"children");
    if (children.type() == RJsonValue::Array) {
        for (int32_t i = 0; i < children.count(); ++i) {
            rs_ptr<NodeDesc> child(new NodeDesc);
            // The child is listed before it is read and stays listed if its value is no table, so
            // children match the document's array in number and order.
            d.children.push_back(child);
            readNode(child, children.at(i), version);
        }
    }
    return true;
}

// Fills the settings from the nested particle table. Curves are read as stored first and converted
// at the end, once endTime and all the parameters are known.
void RXSceneData::readParticle(ParticleSettings& p, const RJsonValue& node, int32_t version)
{
    const RJsonValue t = node.get(u"particle");
    p.maxParticleCount = t.get(u"maxParticleCount").toInt();
    p.endTime = t.get(u"endTime").toReal();
    p.startOffsetFrame = t.get(u"startOffsetFrame").toInt();
    p.loopFlag = t.get(u"loopFlag").toBool();
    geomTypeFromName(t.get(u"geomType"), p.geomType);
    getVector3(t.get(u"geomSize"), p.geomSize);
    partGeomTypeFromName(t.get(u"partGeomType"), p.partGeomType, 0);
    getVector2(t.get(u"planePartGeomSize"), p.planePartGeomSize, {1.0f, 1.0f});
    // The last argument is the fixed value a parameter falls back to when it has no table, an
    // unknown type or unusable curve data: neutral factors such as scale and colour get 1, angles
    // get 0.
    readParticleParam(p.emitRate, t.get(u"emitRate"), 1.0f);
    readParticleParam(p.morph, t.get(u"morph"), 1.0f);
    readParticleParam(p.lifeTime, t.get(u"lifeTime"), 180.0f);
    readParticleParam(p.velocity, t.get(u"velocity"), 0.01f);
    readParticleParam(p.orientX, t.get(u"orientX"), 0.0f);
    readParticleParam(p.orientY, t.get(u"orientY"), 0.0f);
    getBool(t.get(u"scaleSettingXYZ"), p.scaleSettingXYZ, true);
    readParticleParam(p.scale, t.get(u"scale"), 1.0f);
    readParticleParam(p.scaleX, t.get(u"scaleX"), 1.0f);
    readParticleParam(p.scaleY, t.get(u"scaleY"), 1.0f);
    readParticleParam(p.scaleZ, t.get(u"scaleZ"), 1.0f);
    readParticleParam(p.rotateX, t.get(u"rotateX"), 0.0f);
    readParticleParam(p.rotateY, t.get(u"rotateY"), 0.0f);
    readParticleParam(p.rotateZ, t.get(u"rotateZ"), 0.0f);
    readParticleParam(p.colorR, t.get(u"colorR"), 1.0f);
    readParticleParam(p.colorG, t.get(u"colorG"), 1.0f);
    readParticleParam(p.colorB, t.get(u"colorB"), 1.0f);
    readParticleParam(p.colorA, t.get(u"colorA"), 1.0f);
    getBool(t.get(u"pivotEnable"), p.pivotEnable, false);
    getReal(t.get(u"pivotOffsetUnitX"), p.pivotOffsetUnitX, 0.0f);
    getReal(t.get(u"pivotOffsetUnitY"), p.pivotOffsetUnitY, 0.0f);
    getBool(t.get(u"uvTileAnimeEnable"), p.uvTileAnimeEnable, false);
    // The tile defaults belong together: 3 by 3 tiles make nine, indexed 0 to 8.
    getInt(t.get(u"uvTileAnimeTileCountX"), p.uvTileAnimeTileCountX, 3);
    getInt(t.get(u"uvTileAnimeTileCountY"), p.uvTileAnimeTileCountY, 3);
    getInt(t.get(u"uvTileAnimeTileStartIndex"), p.uvTileAnimeTileStartIndex, 0);
    getInt(t.get(u"uvTileAnimeTileEndIndex"), p.uvTileAnimeTileEndIndex, 8);
    getReal(t.get(u"uvTileAnimePlaySpeed"), p.uvTileAnimePlaySpeed, 1.0f);
    p.gravityEnable = t.get(u"gravityEnable").toBool();
    readParticleParam(p.gravityIntensity, t.get(u"gravityIntensity"), 0.0f);
    p.gravityBounceEnable = t.get(u"gravityBounceEnable").toBool();
    p.gravityBounceY = t.get(u"gravityBounceY").toReal();
    p.gravityBounceIntensity = t.get(u"gravityBounceIntensity").toReal();
    readParticleParam(p.anim_moveSpeed, t.get(u"anim_moveSpeed"), 1.0f);
    getBool(t.get(u"anim_scaleSettingXYZ"), p.anim_scaleSettingXYZ, true);
    readParticleParam(p.anim_scaleXYZ, t.get(u"anim_scaleXYZ"), 1.0f);
    readParticleParam(p.anim_scaleX, t.get(u"anim_scaleX"), 1.0f);
    readParticleParam(p.anim_scaleY, t.get(u"anim_scaleY"), 1.0f);
    readParticleParam(p.anim_scaleZ, t.get(u"anim_scaleZ"), 1.0f);
    readParticleParam(p.anim_rotateX, t.get(u"anim_rotateX"), 0.0f);
    readParticleParam(p.anim_rotateY, t.get(u"anim_rotateY"), 0.0f);
    readParticleParam(p.anim_rotateZ, t.get(u"anim_rotateZ"), 0.0f);
    readParticleParam(p.anim_colorR, t.get(u"anim_colorR"), 1.0f);
    readParticleParam(p.anim_colorG, t.get(u"anim_colorG"), 1.0f);
    readParticleParam(p.anim_colorB, t.get(u"anim_colorB"), 1.0f);
    readParticleParam(p.anim_colorA, t.get(u"anim_colorA"), 1.0f);
    getBool(t.get(u"billboardEnable"), p.billboardEnable, true);
    // The texture path is read from the node itself, not from its particle table.
    p.texFilePath = node.get(u"texFilePath").toString();
    getInt(t.get(u"modelId"), p.particleModelIds[0], -1);
    getInt(t.get(u"modelId2"), p.particleModelIds[1], -1);
    getInt(t.get(u"modelId3"), p.particleModelIds[2], -1);

    if (version < 101) {
        // Only the parameters listed here are converted. morph and the anim_ curves keep their
        // stored x values in either version.
        for (ParticleParam* param : {&p.emitRate, &p.gravityIntensity, &p.velocity, &p.orientX, &p.orientY,
                                     &p.scale, &p.scaleX, &p.scaleY, &p.scaleZ, &p.rotateX, &p.rotateY,
                                     &p.rotateZ, &p.colorR, &p.colorG, &p.colorB, &p.colorA, &p.lifeTime})
            rescaleCurveV100(*param, p.endTime);
    }
}

void RXSceneData::readParticleParam(ParticleParam& param, const RJsonValue& value, float fixedDefault)
{
    // Every field is reset first, so a reused parameter carries nothing over and each early return
    // below leaves a valid fixed parameter.
    param.mode = 0;
    param.fixedValue = fixedDefault;
    param.randomMin = 0.0f;
    param.randomMax = 0.0f;
    param.curve.clear();
    if (value.type() != RJsonValue::Table)
        return;
    const std::u16string type = value.get(u"type").toString();
    if (type == u"CURVE") {
        const RJsonValue points = value.get(u"curveData");
        if (points.type() != RJsonValue::Array)
            return;
        // The mode switches to curve only once the points are known to be an array; otherwise the
        // parameter stays fixed at its default. An empty array does give mode 1, with no points.
        param.mode = 1;
        for (int32_t i = 0; i < points.count(); ++i) {
            // A malformed point becomes (0, 0) instead of being dropped, so the curve keeps as
            // many points as the document lists.
            std::array<float, 2> point{};
            getVector2(points.at(i), point, {0.0f, 0.0f});
            param.curve.push_back(point);
        }
    } else if (type == u"RANDOM") {
        param.mode = 2;
        param.randomMin = value.get(u"randomMin").toReal();
        param.randomMax = value.get(u"randomMax").toReal();
    } else if (type == u"FIXED") {
        param.mode = 0;
        param.fixedValue = value.get(u"fixedValue").toReal();
    }
}

// Stretches the x values from a range of endTime to one of 180 and leaves the y values alone. With
// endTime 60 the factor is 3, so x 20 becomes 60 and x 60 becomes 180.
void RXSceneData::rescaleCurveV100(ParticleParam& param, float endTime)
{
    if (param.mode != 1)
        return;
    // A zero endTime would make the factor infinite. The points are dropped instead, while the
    // mode stays curve, so code using the parameter must cope with an empty curve.
    if (endTime == 0.0f) {
        param.curve.clear();
        return;
    }
    const float f = 180.0f / endTime;
    for (std::array<float, 2>& point : param.curve)
        point[0] *= f;
}
