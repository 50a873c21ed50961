/*
 * Loads CTovModel from small scene, model, animation and motion files and checks what the object
 * holds afterwards. The fixture writes one shared set before each test; tests that need other
 * files add them with put() before loading. Models are filled by load, loadWithTextures or
 * loadDax, and instantiate then makes further models from a filled one. Most checks read the node
 * "arm": its x position tells which animation moved it last, and in which model's scene.
 */
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "engine/render/RGraphicContext.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RSceneNode.h"
#include "engine/scene/RWorldNode.h"
#include "game/app/CTovModel.h"
#include "tests/engine/scene/PipelineFsTest.h"
#include "tools/dax/BmdlWriter.h"
#include "tools/dax/DaxMotionHeader.h"
#include "tools/dax/DaxWriter.h"
#include "tools/model/RxSceneBuilder.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxmodelWriter.h"

namespace {

using B = RxSceneBuilder;
using W = RxanimaWriter;


// Passes the length explicitly, so zero bytes inside a binary document do not cut the string
// short. The block must not be null.
std::string bytesOf(const rs_ptr<RMemBlock>& block)
{
    return std::string(reinterpret_cast<const char*>(block->data()), size_t(block->size()));
}

// Both keys carry the same x, so "arm" stands at x whatever the time, and a test can tell from it
// which animation wrote last. Only the second number changes, from 0 to 1.
W::Animation moving(const std::u16string& name, float x)
{
    W::Animation a;
    a.name = name;
    a.tracks.push_back({u"arm", {{x, 0, 0, 0, 0, 0, 1, 1, 1}, {x, 1, 0, 0, 0, 0, 1, 1, 1}}});
    return a;
}

// A scene under "/spec_win/set/": a model node and a plain node "arm" that
// the model's one mesh hangs under; animations that move "arm".
class CTovModelTest : public scenetest::PipelineFsTest {
protected:
    void SetUp() override
    {
        PipelineFsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before files are written.
        if (IsSkipped() || HasFatalFailure())
            return;

        RJsonValue root = B::node(u"SCENE", u"r");
        B::addChild(root, B::node(u"NULL", u"arm"));
        B::addChild(root, B::model(u"body", 0));
        put("/spec_win/set/a.rxscene", bytesOf(B::text(B::document(root, {u"a.rxmodel"}))));
        RxmodelWriter::Model model = RxmodelWriter::grid(4, false);
        // The mesh finds its place in the scene by this name, so it must match the "arm" node
        // built above.
        model.nodes[0].name = u"arm";
        // With texture ids and paths emptied, the model asks for no image file. The white emissive
        // colour helps the mesh stand out from black in the draw test.
        model.materials[0].textureIds.clear();
        model.materials[0].emissive = {1.0f, 1.0f, 1.0f, 1.0f};
        model.nodes[0].normal.clear();
        model.texturePaths.clear();
        put("/spec_win/set/a.rxmodel", bytesOf(RxmodelWriter::text(RxmodelWriter::document(model))));
        // This set holds two animations, "one" at index 0 and "two" at index 1. The fixture's
        // other set is written in binary form, so loading covers more than one form.
        put("/spec_win/set/one.rxanima",
            bytesOf(RxmodelWriter::text(W::document({moving(u"one", 5), moving(u"two", 7)}, W::Form::FrameList))));
        put("/spec_win/set/three.rxanima",
            bytesOf(RxmodelWriter::text(W::document({moving(u"wave", 9)}, W::Form::Binary))));
    }

    // The order matters: folder, model, scene, then the animation sets. Tests replace entry 2 to
    // load another scene.
    static std::vector<std::u16string> paths(std::vector<std::u16string> animations)
    {
        std::vector<std::u16string> out{u"set", u"set/a.rxmodel", u"set/a.rxscene"};
        out.insert(out.end(), animations.begin(), animations.end());
        return out;
    }
};

// The returned pointer is borrowed: it is good only while the model keeps its scene. The model
// must have a scene already.
RNode* armOf(const CTovModel& model)
{
    return static_cast<const RSceneNode&>(*model.scene).findNode(u"arm").get();
}

}

TEST_F(CTovModelTest, LoadNeedsTheSceneAndTheFirstAnimationSet)
{
    rs_ptr<CTovModel> model(new CTovModel());
    EXPECT_FALSE(model->load(paths({}), 13, 0));
    // A failed load can still leave isLoaded() true: here the scene was read and only the
    // animation set is lacking, while root stays empty.
    EXPECT_TRUE(model->isLoaded());
    EXPECT_FALSE(model->root);

    EXPECT_FALSE(model->load(paths({u"set/missing.rxanima"}), 13, 0));

    // The animation set is a good one this time, so the scene is the only missing piece. The same
    // object is used again, and the failure also ends the loaded state left by the earlier calls.
    std::vector<std::u16string> noScene = paths({u"set/one.rxanima"});
    noScene[2] = u"set/none.rxscene";
    EXPECT_FALSE(model->load(noScene, 13, 0));
    EXPECT_FALSE(model->isLoaded());
}

TEST_F(CTovModelTest, AnimationSetsAndTheirControl)
{
    rs_ptr<CTovModel> model(new CTovModel());
    // The three sets have different roles: the first is required and fills animations, the second
    // fills secondAnimations and may be missing, and the third fills namedAnimations. The last
    // path also shows that a full path works beside the relative ones.
    ASSERT_TRUE(model->load(paths({u"set/one.rxanima", u"set/missing.rxanima", u"/spec_win/set/three.rxanima"}), 13, 0));
    EXPECT_EQ(model->root.get(), model->scene.get());
    EXPECT_EQ(model->animations.size(), 2u);
    EXPECT_TRUE(model->secondAnimations.empty());
    EXPECT_FALSE(model->getSecondAnimation());
    EXPECT_TRUE(model->additive);
    EXPECT_EQ(model->namedAnimations.size(), 1u);
    ASSERT_TRUE(model->findAnimation(u"wave"));
    // findAnimation searches the named set, so "one" from the first set is not found.
    // playAnimationByName below does the reverse: "wave" changes nothing, and "one" selects index
    // 0.
    EXPECT_FALSE(model->findAnimation(u"one"));

    // The model's mesh sits in the model node's container, found by "arm".
    const rs_ptr<RNode> body = static_cast<RSceneNode&>(*model->scene).findNode(u"body");
    ASSERT_TRUE(body && body->getFirstChild());
    EXPECT_EQ(body->getFirstChild()->getChildCount(), 1);

    model->fadeLength = 6;
    model->playAnimation(1);
    EXPECT_EQ(model->currentAnimation, 1);
    EXPECT_EQ(model->getCurrentAnimation()->fadeTotal, 6);
    // With two animations the valid indices are 0 and 1. One past the end and a negative index
    // leave the current animation as it was.
    for (const int32_t index : {2, -1}) {
        model->playAnimation(index);
        EXPECT_EQ(model->currentAnimation, 1);
    }
    model->playAnimationByName(u"wave");
    EXPECT_EQ(model->currentAnimation, 1);
    model->playAnimationByName(u"one");
    EXPECT_EQ(model->currentAnimation, 0);
    EXPECT_EQ(model->getCurrentAnimation()->aliasName, u"one");
}

TEST_F(CTovModelTest, InstancesShareTheSetAndMoveOnlyTheirOwnNodes)
{
    rs_ptr<CTovModel> loaded(new CTovModel());
    ASSERT_TRUE(loaded->load(paths({u"set/one.rxanima", u"set/one.rxanima"}), 13, 0));
    // Binding leaves each scene's "arm" at the last set's first key (x 7);
    // the additive plays the first (x 5).
    loaded->additive->setAdapter1(loaded->secondAnimations.at(0));

    rs_ptr<CTovModel> first(new CTovModel());
    first->instantiate(loaded);
    rs_ptr<CTovModel> second(new CTovModel());
    second->instantiate(first);
    // An instance made from an instance points to the model that was loaded, not to the one in
    // between, so prototypes do not form a chain.
    EXPECT_EQ(second->prototype.get(), loaded.get());
    ASSERT_TRUE(second->scene);
    EXPECT_NE(second->scene.get(), loaded->scene.get());
    EXPECT_EQ(second->root.get(), second->scene.get());
    EXPECT_EQ(second->animations.size(), 2u);

    ASSERT_TRUE(second->additive);
    // The adapter set on the loaded model is carried over as the instance's own second animation.
    // If it still pointed to the prototype's, updating the instance would move the wrong scene.
    EXPECT_EQ(second->additive->adapter1.lock().get(), second->secondAnimations.at(0).get());
    EXPECT_FALSE(second->additive->adapter2.lock());

    const RVector3 before = armOf(*loaded)->position;
    EXPECT_FLOAT_EQ(before.x, 7.0f);
    second->additive->update();
    EXPECT_FLOAT_EQ(armOf(*second)->position.x, 5.0f);
    EXPECT_EQ(armOf(*loaded)->position, before);
    EXPECT_EQ(armOf(*first)->position, before);
}

TEST_F(CTovModelTest, ATexturedModelHasItsMeshesUnderAPlainRoot)
{
    rs_ptr<CTovModel> model(new CTovModel());
    // This list is model first, then folder, unlike the one for load. No scene is read, so
    // isLoaded() stays false although root is set.
    EXPECT_TRUE(model->loadWithTextures({u"set/a.rxmodel", u"set"}));
    ASSERT_TRUE(model->root);
    EXPECT_EQ(model->root->getChildCount(), 1);
    EXPECT_FALSE(model->isLoaded());

    rs_ptr<CTovModel> instance(new CTovModel());
    instance->instantiate(model);
    ASSERT_TRUE(instance->root);
    EXPECT_NE(instance->root.get(), model->root.get());
    EXPECT_EQ(instance->root->getChildCount(), 1);
}

TEST_F(CTovModelTest, DaxSetWithAMissingMotionStaysEmpty)
{
    put("/spec_win/dax/m.bmdl", "model");
    put("/spec_win/dax/m.skl", "skeleton");
    put("/spec_win/dax/a.mot", "motion");
    rs_ptr<CTovModel> model(new CTovModel());
    // Two motions are asked for and b.mot does not exist. One missing motion leaves the whole set
    // empty, including the model block whose file is there.
    model->loadDax({u"dax/m.bmdl", u"dax", u"dax/m.skl"}, {u"dax/a.mot", u"dax/b.mot"}, 2, nullptr);
    EXPECT_FALSE(model->root);
    EXPECT_FALSE(model->boneNode);
    EXPECT_EQ(model->motionCount, 0);
    EXPECT_FALSE(model->modelBlock);
}

TEST_F(CTovModelTest, ALoadedSetDrawsAndItsAnimatedNodeMoves)
{
    // Frame 0 at the origin, frame 1 off to the side.
    W::Animation away;
    away.name = u"away";
    away.tracks.push_back({u"arm", {{0, 0, 0, 0, 0, 0, 1, 1, 1}, {3, 0, 0, 0, 0, 0, 1, 1, 1}}});
    put("/spec_win/set/away.rxanima", bytesOf(RxmodelWriter::text(W::document({away}, W::Form::FlatArrays))));
    // Without a model node the mesh hangs under the node of its name.
    RJsonValue root = B::node(u"SCENE", u"r");
    RJsonValue arm = B::node(u"NULL", u"arm");
    arm.set(u"visible", RJsonValue(true));
    arm.set(u"scale", B::numbers({1, 1, 1}));
    B::addChild(root, arm);
    put("/spec_win/set/plain.rxscene", bytesOf(B::text(B::document(root))));
    std::vector<std::u16string> set = paths({u"set/away.rxanima"});
    set[2] = u"set/plain.rxscene";
    rs_ptr<CTovModel> model(new CTovModel());
    ASSERT_TRUE(model->load(set, 0, 0));
    ASSERT_EQ(armOf(*model)->getChildCount(), 1);

    rs_ptr<RWorldNode> world = new RWorldNode();
    model->root->setVisible(true);
    world->addChild(model->root.get());
    const rs_ptr<RCameraNode> camera = attachCamera(*world);
    const auto centre = [&] {
        drawWorld(*world);
        const RVector3 at = m_context.projectToScreen(camera, {0.0f, 0.0f, 0.0f});
        // The projected y counts from the top and the read-back row from the bottom, hence the
        // flip. The mask drops the top byte, so only the other 24 bits decide whether the pixel is
        // black.
        return qx::test::GlTestContext::readBackBufferPixel(int32_t(at.x), kHeight - 1 - int32_t(at.y)) & 0xFFFFFF;
    };
    EXPECT_NE(centre(), 0u);
    // The update has to follow the change of time, as it is what writes the node's position. At
    // 0.5 the two-key track gives its second key, x 3, which takes the mesh off the centre pixel.
    model->getCurrentAnimation()->time = 0.5f;
    model->getCurrentAnimation()->update();
    EXPECT_FLOAT_EQ(armOf(*model)->position.x, 3.0f);
    EXPECT_EQ(centre(), 0u);
}

TEST_F(CTovModelTest, DaxMotionTimeCountsGameFramesAtTheMotionsRate)
{
    using namespace qx::tools;
    const auto text = [](const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    put("/spec_win/dax/m.bmdl", text(writeBmdl(skinnedStrip(1, false, "skin"))));
    DaxBoneSource bone;
    bone.length = 1.0f;
    put("/spec_win/dax/m.skl", text(writeSkeleton({bone})));
    DaxMotionHeader header;
    header.firstFrame = 10;
    header.lastFrame = 100;
    header.framesPerSecond = 30;
    put("/spec_win/dax/a.mot", text(writeMotion(header, {DaxTrack()})));

    rs_ptr<CTovModel> model(new CTovModel());
    model->loadDax({u"dax/m.bmdl", u"dax", u"dax/m.skl"}, {u"dax/a.mot"}, 1, nullptr);
    ASSERT_TRUE(model->boneNode);
    ASSERT_TRUE(model->boneNode->motionBlock());
    // The argument counts game frames at 60 a second: 30 of them are half a second, or 15 motion
    // frames at 30 a second. Added to the first frame, 10, this gives 25, well before the last
    // frame, 100.
    model->setMotionTime(30.0f);
    EXPECT_FLOAT_EQ(model->boneNode->animeState.currentFrame, 25.0f);

    rs_ptr<CTovModel> instance(new CTovModel());
    instance->instantiate(model);
    ASSERT_TRUE(instance->boneNode);
    // The instance has a bone node of its own, so its motion state is separate from the model's,
    // while the motion count is taken over.
    EXPECT_NE(instance->boneNode.get(), model->boneNode.get());
    EXPECT_EQ(instance->motionCount, 1);
}
