/*
 * Builds exchange scene documents as RJsonValue trees. Nodes start as small typed tables, get
 * further keys and children, and end up under one root that document() wraps with the file header
 * and the model list. Animated parameters are tables too, told apart by their "type" key. Nothing
 * is serialised until text() or binary() is called, so a caller can still change the tree before
 * that.
 */
#include "tools/model/RxSceneBuilder.h"

#include <optional>

#include "engine/core/RTextEncoding.h"
#include "engine/data/RJsonWriter.h"
#include "tools/rson/JsonTrees.h"
#include "tools/rson/RRsonWriter.h"

RJsonValue RxSceneBuilder::document(const RJsonValue& root, const std::vector<std::u16string>& modelPaths,
                                    int32_t version)
{
    RJsonValue doc = jsonTable();
    doc.set(u"@fileType", RJsonValue(u"qxlib/exchange-3d-scene"));
    doc.set(u"@version", RJsonValue(version));
    RJsonValue models = jsonArray();
    for (const std::u16string& path : modelPaths) {
        RJsonValue entry = jsonTable();
        // The key is "filepath" in lower case, unlike the "filePath" of a model document's texture
        // list in RmdlWriter.
        entry.set(u"filepath", RJsonValue(std::u16string_view(path)));
        models.push(entry);
    }
    doc.set(u"model", models);
    doc.set(u"node", root);
    return doc;
}

RJsonValue RxSceneBuilder::node(std::u16string_view type, std::u16string_view aliasName)
{
    RJsonValue n = jsonTable();
    n.set(u"type", RJsonValue(type));
    // An empty name leaves the key out instead of writing an empty string.
    if (!aliasName.empty())
        n.set(u"aliasName", RJsonValue(aliasName));
    return n;
}

// Appends to the node's "children" array and does not set the array on the node again after the
// push. It therefore relies on copies of an RJsonValue array sharing their elements; with a
// separate copy the child would be lost.
void RxSceneBuilder::addChild(RJsonValue& node, const RJsonValue& child)
{
    RJsonValue children = node.get(u"children");
    // True for the first child; a "children" value of another type is replaced as well.
    if (children.type() != RJsonValue::Array) {
        children = jsonArray();
        node.set(u"children", children);
    }
    children.push(child);
}

RJsonValue RxSceneBuilder::numbers(const std::vector<float>& values)
{
    RJsonValue a = jsonArray();
    for (const float v : values)
        a.push(RJsonValue(v));
    return a;
}

// The three parameter shapes differ in the keys that go with "type": FIXED has one value, RANDOM a
// minimum and a maximum, CURVE a list of points.
RJsonValue RxSceneBuilder::fixed(float value)
{
    RJsonValue p = jsonTable();
    p.set(u"type", RJsonValue(u"FIXED"));
    p.set(u"fixedValue", RJsonValue(value));
    return p;
}

// The bounds are written in the order given, without sorting, so the caller passes the smaller one
// first.
RJsonValue RxSceneBuilder::random(float min, float max)
{
    RJsonValue p = jsonTable();
    p.set(u"type", RJsonValue(u"RANDOM"));
    p.set(u"randomMin", RJsonValue(min));
    p.set(u"randomMax", RJsonValue(max));
    return p;
}

RJsonValue RxSceneBuilder::curve(const std::vector<std::array<float, 2>>& points)
{
    RJsonValue data = jsonArray();
    // Each point becomes an array of two numbers: {{0, 0}, {30, 1}} gives [[0, 0], [30, 1]].
    for (const std::array<float, 2>& point : points)
        data.push(numbers({point[0], point[1]}));
    RJsonValue p = jsonTable();
    p.set(u"type", RJsonValue(u"CURVE"));
    p.set(u"curveData", data);
    return p;
}

RJsonValue RxSceneBuilder::model(std::u16string_view aliasName, int32_t modelId)
{
    RJsonValue n = node(u"MODEL", aliasName);
    n.set(u"modelId", RJsonValue(modelId));
    n.set(u"blendColorMode", RJsonValue(u"MUL"));
    // The four components all differ, so a mix-up in their order shows.
    n.set(u"blendColor", numbers({255, 128, 64, 32}));
    return n;
}

// A particle emitter with fixed settings; the name and the end time are what a caller can vary.
// endTime is used twice, as the emitter's own key and as the last point of the shared curves, so
// the two stay in step.
RJsonValue RxSceneBuilder::emitter(std::u16string_view aliasName, float endTime)
{
    RJsonValue p = jsonTable();
    p.set(u"maxParticleCount", RJsonValue(64));
    p.set(u"endTime", RJsonValue(endTime));
    p.set(u"startOffsetFrame", RJsonValue(2));
    p.set(u"loopFlag", RJsonValue(true));
    p.set(u"geomType", RJsonValue(u"CUBE"));
    p.set(u"geomSize", numbers({1, 2, 3}));
    p.set(u"partGeomType", RJsonValue(u"PLANE_FRONT_BACK"));
    p.set(u"planePartGeomSize", numbers({0.5f, 0.25f}));
    p.set(u"emitRate", curve({{0, 0}, {30, 1}}));
    p.set(u"lifeTime", random(30, 60));
    p.set(u"velocity", fixed(0.5f));
    // These keys get equal curves that fall from 1 at 0 to 0.5 at endTime; for endTime 60 that is
    // [[0, 1], [60, 0.5]]. An endTime of 0 would put both points at the same place.
    for (const char16_t* key : {u"morph", u"orientX", u"orientY", u"scale", u"scaleX", u"scaleY", u"scaleZ",
                                u"rotateX", u"rotateY", u"rotateZ", u"colorR", u"colorG", u"colorB",
                                u"colorA", u"gravityIntensity", u"anim_moveSpeed", u"anim_scaleXYZ",
                                u"anim_scaleX", u"anim_scaleY", u"anim_scaleZ", u"anim_rotateX",
                                u"anim_rotateY", u"anim_rotateZ", u"anim_colorR", u"anim_colorG",
                                u"anim_colorB", u"anim_colorA"})
        p.set(key, curve({{0, 1}, {endTime, 0.5f}}));
    p.set(u"scaleSettingXYZ", RJsonValue(false));
    p.set(u"pivotEnable", RJsonValue(true));
    p.set(u"pivotOffsetUnitX", RJsonValue(0.5f));
    p.set(u"pivotOffsetUnitY", RJsonValue(-0.5f));
    p.set(u"uvTileAnimeEnable", RJsonValue(true));
    // 4 by 2 tiles make 8, so counted from 0 the end index 7 is the last tile, and the start index
    // 1 leaves out tile 0.
    p.set(u"uvTileAnimeTileCountX", RJsonValue(4));
    p.set(u"uvTileAnimeTileCountY", RJsonValue(2));
    p.set(u"uvTileAnimeTileStartIndex", RJsonValue(1));
    p.set(u"uvTileAnimeTileEndIndex", RJsonValue(7));
    p.set(u"uvTileAnimePlaySpeed", RJsonValue(0.5f));
    p.set(u"gravityEnable", RJsonValue(true));
    p.set(u"gravityBounceEnable", RJsonValue(true));
    p.set(u"gravityBounceY", RJsonValue(-1.0f));
    p.set(u"gravityBounceIntensity", RJsonValue(0.5f));
    p.set(u"anim_scaleSettingXYZ", RJsonValue(false));
    p.set(u"billboardEnable", RJsonValue(false));
    // Ids 0 and 1, counted from 0, fit the two model paths that sample() passes to document().
    p.set(u"modelId", RJsonValue(0));
    p.set(u"modelId2", RJsonValue(1));
    p.set(u"modelId3", RJsonValue(0));

    // The emission settings sit in the nested "particle" table, while the blend keys and the
    // texture path belong to the node itself.
    RJsonValue n = node(u"PARTICLE_EMITTER", aliasName);
    n.set(u"blendColorMode", RJsonValue(u"ADD"));
    n.set(u"blendColor", numbers({255, 255, 255, 128}));
    n.set(u"particle", p);
    n.set(u"texFilePath", RJsonValue(u"fx/spark.png"));
    return n;
}

// One scene that brings many node types and optional keys together. The keys set on the root and
// the mesh are not set by node(), so a plain node, such as the camera here, has just its type and
// name.
RJsonValue RxSceneBuilder::sample(int32_t version)
{
    RJsonValue root = node(u"NULL", u"root");
    root.set(u"visible", RJsonValue(true));
    root.set(u"position", numbers({1, 2, 3}));
    root.set(u"rotate", numbers({0, 1.5f, 0}));
    root.set(u"scale", numbers({1, 1, 1}));
    RJsonValue mesh = node(u"MESH", u"body");
    mesh.set(u"blendMode", RJsonValue(u"ALPHA"));
    mesh.set(u"renderingId", RJsonValue(2));
    mesh.set(u"layerId", RJsonValue(4));
    mesh.set(u"renderOrder", RJsonValue(3));
    mesh.set(u"cameraBillboardY", RJsonValue(true));
    mesh.set(u"offsetPosition", numbers({0, 0.5f, 0}));
    mesh.set(u"pivot", numbers({0, 1, 0}));
    mesh.set(u"preRotate", numbers({0.5f, 0, 0}));
    mesh.set(u"shaderExtension", RJsonValue(u"distortDraw"));
    addChild(root, mesh);
    RJsonValue model0 = model(u"arm", 0);
    // Parent and child share the name "arm" and differ in modelId, so a search by name alone meets
    // two nodes.
    addChild(model0, model(u"arm", 1));
    addChild(root, model0);
    addChild(root, emitter(u"-c-spark", 60));
    addChild(root, node(u"BONE_MODEL", u"hero"));
    addChild(root, node(u"CAMERA", u"camera"));
    RJsonValue light = node(u"LIGHT", u"sun");
    light.set(u"renderPriority", RJsonValue(9));
    addChild(root, light);
    addChild(root, node(u"SCENE", u"inner"));
    return document(root, {u"model/arm.rxmodel", u"model/hand.rxmodel"}, version);
}

rs_ptr<RMemBlock> RxSceneBuilder::text(const RJsonValue& document)
{
    // These are the arguments RMemfsWriter::write() uses for a text package, so both texts are
    // formatted alike. The block is returned unchecked; that caller tests it for null, and callers
    // here need to do the same.
    return RJsonWriter::writeFile(document, RTextEncoding::UTF8, true, u"\n", std::nullopt, false, false);
}

rs_ptr<RMemBlock> RxSceneBuilder::binary(const RJsonValue& document)
{
    // The form EffectRscnWriter puts into its packages as the scene document.
    return RRsonWriter::writeBlock(document);
}
