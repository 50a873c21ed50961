/*
 * Checks how a scene document becomes RXSceneData: which versions are accepted, how the node tree,
 * model list and particle settings are filled, and what a missing or ill-typed value turns into.
 * Most tests build a document with RxSceneBuilder, often with one child under the root, and hand
 * it to readBoth, which writes it as text and as binary, parses both and runs the same checks on
 * each result. The tables of cases mostly set one key at a time, so a failure points at one rule.
 * The final test goes through a file instead and compares the outcome with reading the built value
 * directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/RJsonUtil.h"
#include "engine/fs/RResourceUtil.h"
#include "engine/scene/RXSceneData.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tools/model/RxSceneBuilder.h"

namespace {

using B = RxSceneBuilder;
using Desc = RXSceneData::NodeDesc;
using Points = std::vector<std::array<float, 2>>;

// The document read back through the JSON layer from rson text and from
// binary rson; check runs on both readers' results.
void readBoth(const RJsonValue& doc, bool expected, const std::function<void(const RXSceneData&)>& check)
{
    // A fresh RXSceneData per form keeps a value read from the text from hiding one lost in the
    // binary. The same parse call takes both forms, so it has to tell them apart by content.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        RXSceneData scene;
        // Does not stop on a mismatch, and a rejected document is looked at further too: read()
        // returns false but still has to leave a root for check to inspect.
        EXPECT_EQ(scene.read(RJsonUtil::parse(binary ? B::binary(doc) : B::text(doc))), expected);
        ASSERT_TRUE(scene.root);
        check(scene);
    }
}

// A document whose root holds the one node given.
RJsonValue withChild(const RJsonValue& child)
{
    RJsonValue root = B::node(u"NULL", u"root");
    B::addChild(root, child);
    return B::document(root);
}

const Desc& firstChild(const RXSceneData& scene)
{
    // at() throws on an empty child list, which fails the test instead of reading past the end.
    // The reference is good for as long as the scene lives.
    return *scene.root->children.at(0);
}

Points curveOf(const RXSceneData::ParticleParam& p)
{
    return p.curve;
}

}

TEST(RXSceneDataTest, FileTypeAndVersion)
{
    struct Case {
        const char* name;
        RJsonValue version;
        bool accepted;
    };
    // The version is cut to a whole number before it is compared: 100.9 counts as 100 and passes,
    // while 99.9 counts as 99 and fails, where rounding would have let it in. Text holding a
    // number is converted, but an empty value is refused.
    const Case cases[] = {
        {"100", RJsonValue(100), true},       {"101", RJsonValue(101), true},
        {"102", RJsonValue(102), false},      {"100.0", RJsonValue(100.0f), true},
        {"100.9", RJsonValue(100.9f), true},  {"99.9", RJsonValue(99.9f), false},
        {"missing", RJsonValue(), false},     {"text", RJsonValue(u"101"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RJsonValue doc = B::document(B::node(u"MESH", u"m"));
        doc.set(u"@version", c.version);
        readBoth(doc, c.accepted, [&](const RXSceneData& scene) {
            // 2 is the type of a MESH node, so 0 shows that the nodes of a refused document are
            // not read into the scene.
            EXPECT_EQ(scene.root->type, c.accepted ? 2 : 0);
        });
    }
    // The version stays as document() wrote it, so the file type alone causes the refusal.
    RJsonValue wrongType = B::document(B::node(u"MESH"));
    wrongType.set(u"@fileType", RJsonValue(u"qxlib/exchange-3d-model"));
    readBoth(wrongType, false, [](const RXSceneData&) {});
}

TEST(RXSceneDataTest, ModelPathsAndRootFallbacks)
{
    RJsonValue doc = B::document(B::node(u"NULL"), {u"a.rxmodel"});
    // The value got here shares its array with the document, so the pushes below change doc
    // without setting the key again.
    RJsonValue models = doc.get(u"model");
    models.push(RJsonValue(7));
    RJsonValue noPath;
    noPath.setTable();
    models.push(noPath);
    readBoth(doc, true, [](const RXSceneData& scene) {
        // The number 7 and the table without a path still take a slot each, as the text "null", so
        // an entry's index does not depend on whether those before it were valid.
        EXPECT_EQ(scene.modelPaths, (std::vector<std::u16string>{u"a.rxmodel", u"null", u"null"}));
    });
    RJsonValue noNode = B::document(B::node(u"NULL"));
    // A root entry that is no table does not make read() fail; the scene gets a blank root of type
    // 0 instead.
    noNode.set(u"node", RJsonValue(3));
    readBoth(noNode, true, [](const RXSceneData& scene) {
        EXPECT_EQ(scene.root->type, 0);
        EXPECT_TRUE(scene.root->children.empty());
    });
}

TEST(RXSceneDataTest, CommonKeysAndTheirDefaults)
{
    readBoth(RxSceneBuilder::sample(101), true, [](const RXSceneData& scene) {
        const Desc& root = *scene.root;
        EXPECT_EQ(root.aliasName, u"root");
        EXPECT_TRUE(root.visible);
        EXPECT_EQ(root.position, RVector3(1, 2, 3));
        EXPECT_EQ(root.rotate, RVector3(0, 1.5f, 0));
        // Has to be an ASSERT, because the lines below index children 0 to 5 and would run past a
        // shorter list.
        ASSERT_EQ(root.children.size(), 7u);
        std::vector<int32_t> kinds;
        for (const rs_ptr<Desc>& c : root.children)
            kinds.push_back(c->type);
        EXPECT_EQ(kinds, (std::vector<int32_t>{2, 3, 5, 4, 6, 7, 8}));

        const Desc& mesh = *root.children[0];
        EXPECT_EQ(mesh.blendMode, 1);
        EXPECT_EQ(mesh.renderingId, 2);
        EXPECT_EQ(mesh.renderPriority, 4);
        EXPECT_EQ(mesh.renderOrder, 3);
        EXPECT_TRUE(mesh.cameraBillboardY);
        EXPECT_FALSE(mesh.cameraBillboardX);
        EXPECT_EQ(mesh.shaderExtension, u"distortDraw");
        EXPECT_EQ(mesh.preRotate, RVector3(0.5f, 0, 0));
        // Not a model: the model keys stay at their defaults.
        EXPECT_EQ(mesh.modelId, -1);
        EXPECT_EQ(mesh.scale, RVector3());

        const Desc& camera = *root.children[4];
        EXPECT_EQ(camera.renderingId, 1);
        EXPECT_EQ(camera.renderPriority, 0);
        // A missing string key reads as the four-letter text "null", not as an empty string, so
        // code that tests for a missing name has to compare with that text.
        EXPECT_EQ(camera.shaderExtension, u"null");
        EXPECT_EQ(root.children[5]->renderPriority, 9);

        const Desc& model = *root.children[1];
        EXPECT_EQ(model.modelId, 0);
        EXPECT_EQ(model.blendColor, (std::array<uint8_t, 4>{255, 128, 64, 32}));
        ASSERT_EQ(model.children.size(), 1u);
        EXPECT_EQ(model.children[0]->modelId, 1);
        EXPECT_EQ(scene.modelPaths.size(), 2u);
    });
}

TEST(RXSceneDataTest, NodeValueForms)
{
    struct Case {
        const char* name;
        const char16_t* type;
        const char16_t* key;
        RJsonValue value;
        std::function<void(const Desc&)> check;
    };
    // Arrays that are too short are ignored as a whole: three colour numbers leave 255 in all four
    // channels, and {1, 2} does not set x and y. Extra position numbers are dropped. Colour
    // channels wrap instead of clamping, so 300 becomes 300 - 256 = 44 and -1 becomes 255.
    const Case cases[] = {
        {"colour of three keeps its default", u"MODEL", u"blendColor", B::numbers({255, 128, 0}),
         [](const Desc& d) { EXPECT_EQ(d.blendColor, (std::array<uint8_t, 4>{255, 255, 255, 255})); }},
        {"colour keeps its low 8 bits", u"MODEL", u"blendColor", B::numbers({300, -1, 0, 255}),
         [](const Desc& d) { EXPECT_EQ(d.blendColor, (std::array<uint8_t, 4>{44, 255, 0, 255})); }},
        {"short position keeps its default", u"MESH", u"position", B::numbers({1, 2}),
         [](const Desc& d) { EXPECT_EQ(d.position, RVector3()); }},
        {"long position stores three", u"MESH", u"position", B::numbers({1, 2, 3, 4}),
         [](const Desc& d) { EXPECT_EQ(d.position, RVector3(1, 2, 3)); }},
        {"scale that is no array", u"MESH", u"scale", RJsonValue(2),
         [](const Desc& d) { EXPECT_EQ(d.scale, RVector3()); }},
        {"model without modelId", u"MODEL", u"visible", RJsonValue(true),
         [](const Desc& d) { EXPECT_EQ(d.modelId, 0); }},
        {"unknown type", u"SPRITE", u"visible", RJsonValue(1),
         [](const Desc& d) {
             // An unknown type name gives type 0 but does not drop the node, and its other keys
             // are still read; the number 1 serves as true for visible.
             EXPECT_EQ(d.type, 0);
             EXPECT_TRUE(d.visible);
         }},
        {"missing alias", u"NULL", u"renderingId", RJsonValue(u"3"),
         [](const Desc& d) {
             EXPECT_EQ(d.aliasName, u"null");
             // The text "3" is converted here, unlike several particle keys that insist on the
             // exact type.
             EXPECT_EQ(d.renderingId, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RJsonValue node = B::node(c.type);
        node.set(c.key, c.value);
        readBoth(withChild(node), true, [&](const RXSceneData& scene) { c.check(firstChild(scene)); });
    }

    // Both keys feed the same field. With 4 under layerId and 9 under renderPriority the result is
    // 4, so layerId wins when both are present.
    RJsonValue both = B::node(u"NULL");
    both.set(u"layerId", RJsonValue(4));
    both.set(u"renderPriority", RJsonValue(9));
    readBoth(withChild(both), true, [](const RXSceneData& scene) { EXPECT_EQ(firstChild(scene).renderPriority, 4); });
}

TEST(RXSceneDataTest, ChildThatIsNoTableKeepsItsPlace)
{
    RJsonValue root = B::node(u"NULL", u"root");
    B::addChild(root, RJsonValue(u"child"));
    B::addChild(root, B::node(u"MESH", u"m"));
    readBoth(B::document(root), true, [](const RXSceneData& scene) {
        // The text child becomes a blank node, which keeps m at index 1. Its alias is empty and
        // not "null", a sign that no keys were looked up for it.
        ASSERT_EQ(scene.root->children.size(), 2u);
        EXPECT_EQ(scene.root->children[0]->type, 0);
        EXPECT_EQ(scene.root->children[0]->aliasName, u"");
        EXPECT_EQ(scene.root->children[1]->type, 2);
    });
}

TEST(RXSceneDataTest, EmitterSettingsOfEveryKey)
{
    readBoth(withChild(B::emitter(u"fx", 60)), true, [](const RXSceneData& scene) {
        const Desc& d = firstChild(scene);
        const RXSceneData::ParticleSettings& p = d.particle;
        EXPECT_EQ(d.blendColorMode, 2);
        EXPECT_EQ(d.blendColor, (std::array<uint8_t, 4>{255, 255, 255, 128}));
        EXPECT_EQ(p.maxParticleCount, 64);
        EXPECT_EQ(p.endTime, 60.0f);
        EXPECT_EQ(p.startOffsetFrame, 2);
        EXPECT_TRUE(p.loopFlag);
        EXPECT_EQ(p.geomType, 2);
        EXPECT_EQ(p.geomSize, RVector3(1, 2, 3));
        EXPECT_EQ(p.partGeomType, 1);
        EXPECT_EQ(p.planePartGeomSize, (std::array<float, 2>{0.5f, 0.25f}));
        // The three forms of a parameter appear below: mode 1 is a curve, mode 2 a random range
        // between two bounds and mode 0 a fixed value.
        EXPECT_EQ(p.emitRate.mode, 1);
        // The version written by document() leaves curve times alone; read as version 100, the
        // same emitter would give 90 in place of 30.
        EXPECT_EQ(curveOf(p.emitRate), (Points{{0, 0}, {30, 1}}));
        EXPECT_EQ(p.lifeTime.mode, 2);
        EXPECT_EQ(p.lifeTime.randomMin, 30.0f);
        EXPECT_EQ(p.lifeTime.randomMax, 60.0f);
        EXPECT_EQ(p.velocity.mode, 0);
        EXPECT_EQ(p.velocity.fixedValue, 0.5f);
        EXPECT_FALSE(p.scaleSettingXYZ);
        EXPECT_TRUE(p.pivotEnable);
        EXPECT_EQ(p.pivotOffsetUnitY, -0.5f);
        EXPECT_EQ(p.uvTileAnimeTileCountX, 4);
        EXPECT_EQ(p.uvTileAnimeTileEndIndex, 7);
        EXPECT_EQ(p.uvTileAnimePlaySpeed, 0.5f);
        EXPECT_TRUE(p.gravityBounceEnable);
        EXPECT_EQ(p.gravityBounceY, -1.0f);
        EXPECT_FALSE(p.anim_scaleSettingXYZ);
        EXPECT_EQ(curveOf(p.anim_colorA), (Points{{0, 1}, {60, 0.5f}}));
        EXPECT_FALSE(p.billboardEnable);
        EXPECT_EQ(p.texFilePath, u"fx/spark.png");
        EXPECT_EQ(p.particleModelIds, (std::array<int32_t, 3>{0, 1, 0}));
    });
}

TEST(RXSceneDataTest, EmitterWithoutParticleTableTakesEveryDefault)
{
    // The node has no particle key at all, and read() still succeeds with the reader's own
    // defaults. Several cases in the next test fall back to this same set, for instance
    // scaleSettingXYZ being true.
    readBoth(withChild(B::node(u"PARTICLE_EMITTER")), true, [](const RXSceneData& scene) {
        const RXSceneData::ParticleSettings& p = firstChild(scene).particle;
        EXPECT_EQ(p.lifeTime.fixedValue, 180.0f);
        EXPECT_EQ(p.velocity.fixedValue, 0.01f);
        EXPECT_EQ(p.colorA.fixedValue, 1.0f);
        EXPECT_EQ(p.planePartGeomSize, (std::array<float, 2>{1.0f, 1.0f}));
        EXPECT_TRUE(p.scaleSettingXYZ);
        EXPECT_EQ(p.uvTileAnimeTileCountY, 3);
        EXPECT_EQ(p.uvTileAnimeTileEndIndex, 8);
        EXPECT_TRUE(p.billboardEnable);
        EXPECT_EQ(p.texFilePath, u"null");
        EXPECT_EQ(p.particleModelIds, (std::array<int32_t, 3>{-1, -1, -1}));
    });
}

TEST(RXSceneDataTest, StrictAndLenientParticleKeys)
{
    struct Case {
        const char* name;
        const char16_t* key;
        RJsonValue value;
        std::function<void(const RXSceneData::ParticleSettings&)> check;
    };
    // The first four cases give a number of the wrong kind and get the default back: a real 2.0
    // leaves the tile count at 3, and an integer 2 leaves the play speed at 1.0. gravityEnable, by
    // contrast, takes the integer 1 as true.
    const Case cases[] = {
        {"real tile count", u"uvTileAnimeTileCountX", RJsonValue(2.0f),
         [](const auto& p) { EXPECT_EQ(p.uvTileAnimeTileCountX, 3); }},
        {"int play speed", u"uvTileAnimePlaySpeed", RJsonValue(2),
         [](const auto& p) { EXPECT_EQ(p.uvTileAnimePlaySpeed, 1.0f); }},
        {"int scale setting", u"scaleSettingXYZ", RJsonValue(0), [](const auto& p) { EXPECT_TRUE(p.scaleSettingXYZ); }},
        {"int pivot offset", u"pivotOffsetUnitX", RJsonValue(1),
         [](const auto& p) { EXPECT_EQ(p.pivotOffsetUnitX, 0.0f); }},
        {"int gravity flag", u"gravityEnable", RJsonValue(1), [](const auto& p) { EXPECT_TRUE(p.gravityEnable); }},
        {"geometry name", u"geomType", RJsonValue(u"SPHERE"), [](const auto& p) { EXPECT_EQ(p.geomType, 0); }},
        {"particle geometry", u"partGeomType", RJsonValue(u"MODEL"),
         [](const auto& p) { EXPECT_EQ(p.partGeomType, 2); }},
        {"curve without points", u"scale", [] {
             RJsonValue v;
             v.setTable();
             v.set(u"type", RJsonValue(u"CURVE"));
             return v;
         }(),
         [](const auto& p) {
             // A curve without its points is dropped as a whole, type included, so the parameter
             // returns to its default of fixed 1.0.
             EXPECT_EQ(p.scale.mode, 0);
             EXPECT_EQ(p.scale.fixedValue, 1.0f);
         }},
        {"fixed without value", u"scale", [] {
             RJsonValue v;
             v.setTable();
             v.set(u"type", RJsonValue(u"FIXED"));
             return v;
         }(),
         [](const auto& p) {
             // Here the type is honoured and the missing number reads as 0, so the result is 0.0
             // and not the default 1.0 of the case above.
             EXPECT_EQ(p.scale.mode, 0);
             EXPECT_EQ(p.scale.fixedValue, 0.0f);
         }},
        {"short curve point", u"scale", [] {
             RJsonValue v = B::curve({{1, 2}});
             // The push reaches v itself, as get() shares the array. The point with one number is
             // not skipped but stored as {0, 0}, so the 5 is lost while the number of points is
             // kept.
             v.get(u"curveData").push(B::numbers({5}));
             return v;
         }(),
         [](const auto& p) { EXPECT_EQ(curveOf(p.scale), (Points{{1, 2}, {0, 0}})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RJsonValue particle;
        particle.setTable();
        particle.set(c.key, c.value);
        RJsonValue node = B::node(u"PARTICLE_EMITTER");
        node.set(u"particle", particle);
        readBoth(withChild(node), true, [&](const RXSceneData& scene) { c.check(firstChild(scene).particle); });
    }
}

TEST(RXSceneDataTest, Version100CurvesRunOverTheEndTime)
{
    struct Case {
        const char* name;
        RJsonValue version;
        float endTime;
        Points emitRate;
        Points morph;
    };
    // 100.9 is version 100, not 101 rounded.
    const Case cases[] = {
        {"100", RJsonValue(100), 60, {{0, 0}, {90, 1}}, {{0, 1}, {60, 0.5f}}},
        {"100.9", RJsonValue(100.9f), 60, {{0, 0}, {90, 1}}, {{0, 1}, {60, 0.5f}}},
        {"101", RJsonValue(101), 60, {{0, 0}, {30, 1}}, {{0, 1}, {60, 0.5f}}},
        {"100, no end time", RJsonValue(100), 0, {}, {{0, 1}, {0, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RJsonValue doc = withChild(B::emitter(u"fx", c.endTime));
        doc.set(u"@version", c.version);
        readBoth(doc, true, [&](const RXSceneData& scene) {
            const RXSceneData::ParticleSettings& p = firstChild(scene).particle;
            EXPECT_EQ(curveOf(p.emitRate), c.emitRate);
            EXPECT_EQ(p.emitRate.mode, 1);
            // morph and the "anim_" curves are never rescaled.
            EXPECT_EQ(curveOf(p.morph), c.morph);
            EXPECT_EQ(curveOf(p.anim_moveSpeed), c.morph);
            // With an end time of 0 the version 100 step empties the curves it covers but leaves
            // their mode at 1, so users of a parameter must expect a curve without points.
            if (c.endTime == 0.0f) {
                for (const RXSceneData::ParticleParam* q : {&p.gravityIntensity, &p.orientX, &p.scaleZ, &p.colorA})
                    EXPECT_TRUE(q->curve.empty());
                EXPECT_EQ(p.colorA.mode, 1);
            }
        });
    }
    // Mode 2 with a leftover curve point: an end time of 0 would empty a curve in mode 1, but the
    // step must leave parameters of other modes untouched.
    RXSceneData::ParticleParam random{2, 1, 2, 3, {{10, 1}}};
    RXSceneData::rescaleCurveV100(random, 0.0f);
    EXPECT_EQ(random.curve.size(), 1u);
}

class RXSceneDataFileTest : public FsTestRoot {};

TEST_F(RXSceneDataFileTest, ReadsTheSameFromAFile)
{
    const rs_ptr<RMemBlock> text = B::text(B::sample(100));
    // The size is passed explicitly, so the copy does not depend on the block ending in a zero
    // byte. The pointer text keeps the block alive until the bytes are written.
    put("/spec_win/effect/sample.rxscene", std::string(reinterpret_cast<const char*>(text->data()), size_t(text->size())));
    RXSceneData fromFile;
    ASSERT_TRUE(fromFile.read(RResourceUtil::loadJson(RResourceUtil::kSpecPrefix, u"/spec_win/effect/sample.rxscene")));
    RXSceneData direct;
    // Reads the built value without writing or parsing it, which gives a reference for the file
    // route. Version 100 on both sides brings the curve rescaling into the comparison.
    ASSERT_TRUE(direct.read(B::sample(100)));
    ASSERT_EQ(fromFile.root->children.size(), direct.root->children.size());
    EXPECT_EQ(fromFile.modelPaths, direct.modelPaths);
    // Child 2 of the sample is the emitter; the size check above makes sure that both trees have
    // the same number of children before either is indexed.
    const RXSceneData::ParticleSettings& a = fromFile.root->children[2]->particle;
    const RXSceneData::ParticleSettings& b = direct.root->children[2]->particle;
    EXPECT_EQ(a.emitRate.curve, b.emitRate.curve);
    EXPECT_EQ(a.texFilePath, b.texFilePath);
    // Reaches one level further down, to the child of the sample's model node, to show that
    // nesting also survives the file.
    EXPECT_EQ(fromFile.root->children[1]->children[0]->aliasName, u"arm");
}
