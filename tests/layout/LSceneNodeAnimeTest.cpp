/*
 * Writes scene animation definitions in memory, loads them onto a small scene and steps them to
 * check node transforms, UV matrices and blend colours. loadDefs takes the scene and a JSON value
 * and links a behaviour into the shared LNodeBehavior list; stepAll then reads the current frame,
 * writes it to the named node and advances. Because that list outlives a test, behaviours are
 * deleted at the end of a test or of a loop case. Two further tests cover finding the definition
 * file beside a scene and the material swap done on loading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelNode.h"
#include "layout/LNodeBehavior_sceneNodeAnime.h"
#include "tests/engine/fs/FsTestRoot.h"
#include "tests/engine/scene/SceneNodeFixture.h"
#include "tests/support/Gl2dScreens.h"
#include "tools/sceneanime/SceneAnimeDefWriter.h"

namespace {

using W = qx::tools::SceneAnimeDefWriter;
using Anime = LNodeBehavior_sceneNodeAnime;

// A scene of a plain node "box" and a model node "model" over one mesh node.
class LSceneNodeAnimeTest : public ::testing::Test {
protected:
    // Also called by tests at the start of a loop case, which replaces the nodes and the scene so
    // that no value of the case before remains.
    void SetUp() override
    {
        mesh = new RMeshNode();
        rs_ptr<RNode> modelRoot = new RNode();
        modelRoot->addChild(mesh.get());
        model = new RModelNode(modelRoot);
        box = new RNode();
        scene = scenetest::buildScene({{u"box", box, -1}, {u"model", model, -1}}).scene;
    }
    void TearDown() override
    {
        LNodeBehavior::deleteAll();
        EXPECT_EQ(LNodeBehavior::count(), 0);
    }

    // Wraps one entry and leaves the file type and version at the writer's defaults, which
    // loadDefs accepts.
    static W::Document document(const W::Entry& entry)
    {
        W::Document d;
        d.entries.push_back(entry);
        return d;
    }
    bool load(const W::Document& d) { return Anime::loadDefs(scene, W::value(d)); }

    rs_ptr<RMeshNode> mesh;
    rs_ptr<RModelNode> model;
    rs_ptr<RNode> box;
    rs_ptr<RSceneNode> scene;
};

TEST_F(LSceneNodeAnimeTest, SrtKeysMoveTheNodeSteppedOrLinear)
{
    struct Case {
        const char16_t* interpolation;
        float speed;
        float expectedX[4];
    };
    // Keys x = 0, 10, 20 over 3 frames, looping; the value is read before
    // the frame advances.
    const Case cases[] = {
        {u"STEP", 1.0f, {0, 10, 20, 0}},
        {u"STEP", 0.5f, {0, 0, 10, 10}},
        {u"LINEAR", 0.5f, {0, 5, 10, 15}},
        {u"LINEAR", -1.0f, {0, 20, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        SetUp();
        W::Entry e;
        e.nodeName = u"box";
        e.frameCount = 3;
        e.loop = true;
        e.animeSpeed = c.speed;
        // A column may hold fewer keys than there are frames: the single ry key stays at 0.5 on
        // every step.
        e.srtAnime = W::Table{{{u"x", {0, 10, 20}}, {u"ry", {0.5f}}, {u"sz", {2, 3, 4}}}, c.interpolation, {}};
        ASSERT_TRUE(load(document(e)));
        for (float x : c.expectedX) {
            box->flags &= ~RNode::kFlagDirty;
            LNodeBehavior::stepAll();
            EXPECT_FLOAT_EQ(box->position.x, x);
            EXPECT_FLOAT_EQ(box->rotation.y, 0.5f);
        }
        // The sz value differs by case, but its keys run from 2 to 4, so any step or blend gives
        // at least 2.
        EXPECT_GE(box->scale.z, 2.0f);
        // Without this, the next case would step this case's behaviour along with its own.
        LNodeBehavior::deleteAll();
    }
}

TEST_F(LSceneNodeAnimeTest, WithoutLoopTheLastFrameStays)
{
    struct Case {
        float speed;
        float last;
    };
    // Playing backwards also begins at frame 0, so it stops there with x = 0; forwards it stops at
    // frame 2 with x = 20.
    for (const Case c : {Case{1.0f, 20.0f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.speed);
        SetUp();
        W::Entry e;
        e.nodeName = u"box";
        e.frameCount = 3;
        e.animeSpeed = c.speed;
        e.srtAnime = W::Table{{{u"x", {0, 10, 20}}}, u"STEP", {}};
        ASSERT_TRUE(load(document(e)));
        // Eight steps are well past the three frames, so the definition has stopped in both
        // directions.
        for (int i = 0; i < 8; ++i)
            LNodeBehavior::stepAll();
        EXPECT_FLOAT_EQ(box->position.x, c.last);
        // The stopped definition writes nothing more.
        box->setPositionXYZ(99, 0, 0);
        // A definition that still wrote its held frame would move x back from 99.
        LNodeBehavior::stepAll();
        EXPECT_FLOAT_EQ(box->position.x, 99.0f);
        LNodeBehavior::deleteAll();
    }
}

TEST_F(LSceneNodeAnimeTest, UvAndColourReachTheModelsMeshes)
{
    W::Entry e;
    e.nodeName = u"model";
    e.frameCount = 2;
    e.loop = true;
    // The rotation is in degrees.
    e.uvAnime = W::Table{{{u"u", {0.25f}}, {u"v", {0.5f}}, {u"sx", {2}}, {u"sy", {3}}, {u"rotate", {90}}}, u"STEP", {}};
    e.colorAnime = W::Table{{{u"r", {0.5f, 1}}, {u"g", {0.25f}}, {u"b", {0}}, {u"a", {1, 0}}}, u"LINEAR",
                            {u"ADD", u"MUL"}};
    ASSERT_TRUE(load(document(e)));
    LNodeBehavior::stepAll();
    const float* m = mesh->uvMatrix().m;
    // Two rows of four with the shift last: sx * cos, -sx * sin, 0, u and then sy * sin, sy * cos,
    // 0, v. At 90 degrees that is 0, -2, 0, 0.25 and 3, 0, 0, 0.5. The cosine is not exactly 0 in
    // floats, hence the tolerance.
    const float expected[8] = {0, -2, 0, 0.25f, 3, 0, 0, 0.5f};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(m[k], expected[k], 1e-5f) << k;
    // Each frame names its blend mode: ADD is 2, MUL 4.
    EXPECT_EQ(mesh->blendColorMode, 2);
    EXPECT_FLOAT_EQ(mesh->blendColor.x, 0.5f);
    EXPECT_FLOAT_EQ(mesh->blendColor.y, 0.25f);
    EXPECT_FLOAT_EQ(mesh->blendColor.w, 1.0f);
    // The second step reads frame 1, where r is 1 and a is 0. Whole frames fall on the keys, so
    // LINEAR blends nothing here.
    LNodeBehavior::stepAll();
    EXPECT_EQ(mesh->blendColorMode, 4);
    EXPECT_FLOAT_EQ(mesh->blendColor.x, 1.0f);
    EXPECT_FLOAT_EQ(mesh->blendColor.w, 0.0f);
}

TEST_F(LSceneNodeAnimeTest, UvAndColourNeedAModelNode)
{
    W::Entry e;
    e.nodeName = u"box";
    e.colorAnime = W::Table{{{u"r", {0.5f}}}, u"STEP", {u"ADD"}};
    // Loading succeeds even though the colour table cannot apply to a plain node; the table is
    // passed over when stepped.
    ASSERT_TRUE(load(document(e)));
    LNodeBehavior::stepAll();
    EXPECT_EQ(box->blendColorMode, 0);
    EXPECT_FLOAT_EQ(box->blendColor.x, 1.0f);
}

TEST_F(LSceneNodeAnimeTest, OnlySceneAnimeDefsUpToVersion100AreTaken)
{
    struct Case {
        const char16_t* fileType;
        int32_t version;
        bool taken;
    };
    for (const Case c : {Case{u"SceneAnimeDef", 100, true}, Case{u"SceneAnimeDef", 101, false},
                         Case{u"LAnimeData", 100, false}}) {
        W::Document d;
        d.fileType = c.fileType;
        d.version = c.version;
        EXPECT_EQ(load(d), c.taken) << c.version;
        // A document without entries still links one behaviour when taken, while a refused one
        // links none.
        EXPECT_EQ(LNodeBehavior::count(), c.taken ? 1 : 0);
        LNodeBehavior::deleteAll();
    }
    EXPECT_FALSE(Anime::loadDefs(scene, RJsonValue()));
    EXPECT_FALSE(Anime::loadDefs(nullptr, W::value(W::Document())));
}

TEST_F(LSceneNodeAnimeTest, TheBehaviourEndsWithItsScene)
{
    ASSERT_TRUE(load(W::Document()));
    // The fixture still holds the nodes, so it is the loss of the scene that ends the behaviour.
    // The behaviour must not own the scene, or this would never happen.
    scene = nullptr;
    LNodeBehavior::stepAll();
    EXPECT_EQ(LNodeBehavior::count(), 0);
}

class LSceneNodeAnimeFileTest : public FsTestRoot {};

TEST_F(LSceneNodeAnimeFileTest, TheDefinitionLiesBesideTheScene)
{
    W::Entry e;
    e.nodeName = u"box";
    e.srtAnime = W::Table{{{u"x", {4}}}, u"STEP", {}};
    put("/spec_win/field/f01.anime.json", W::text(W::Document{u"SceneAnimeDef", 100, {e}}));
    // Only the path of the scene counts: its .rxscene ending gives way to .anime.json, and the
    // body is not needed to find the definition.
    put("/spec_win/field/f01.rxscene", "{}");
    const RJsonValue found = Anime::readDefFile(u"/spec_win/field/f01.rxscene");
    EXPECT_EQ(found.get(u"@fileType").toString(), u"SceneAnimeDef");
    EXPECT_EQ(found.get(u"animeDefList").count(), 1);
    // No definition was put beside f02, which gives a Null value and no failure; loadDefs refuses
    // such a value.
    EXPECT_EQ(Anime::readDefFile(u"/spec_win/field/f02.rxscene").type(), RJsonValue::Null);
}

TEST(LSceneNodeAnimeMaterialTest, MaterialTypes2And3TakeTheDefault)
{
    QX_REQUIRE_GL_CONTEXT();
    qx::test::Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    const rs_ptr<RMaterial> defaultMaterial = screens.context().getDefaultMaterial();
    ASSERT_TRUE(defaultMaterial);
    rs_ptr<RNode> modelRoot = new RNode();
    std::vector<rs_ptr<RMeshNode>> meshes;
    for (int32_t type : {2, 3, 20}) {
        meshes.push_back(new RMeshNode());
        meshes.back()->setMaterial(new RMaterial(type));
        modelRoot->addChild(meshes.back().get());
    }
    rs_ptr<RModelNode> model = new RModelNode(modelRoot);
    const rs_ptr<RSceneNode> scene = scenetest::buildScene({{u"model", model, -1}}).scene;
    // The swap happens while loading: no step follows, and the document has no entries.
    ASSERT_TRUE(LNodeBehavior_sceneNodeAnime::loadDefs(scene, W::value(W::Document())));
    EXPECT_EQ(meshes[0]->getMaterial(), defaultMaterial);
    EXPECT_EQ(meshes[1]->getMaterial(), defaultMaterial);
    EXPECT_NE(meshes[2]->getMaterial(), defaultMaterial);
    EXPECT_EQ(meshes[2]->getMaterial()->type, 20);
    // This test has no fixture to empty the behaviour list for it.
    LNodeBehavior::deleteAll();
}

}
