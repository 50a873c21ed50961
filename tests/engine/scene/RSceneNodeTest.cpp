/*
 * Covers a scene node's name table and the walks that start from it. Scenes are built from lists
 * of named items, whose nodes the table refers to weakly, so entries outlive their nodes and
 * look-ups must cope with empty ones. Further tests follow cloning, render group and mesh flag
 * changes, bone binding, and the starting, stopping and finishing of animations. Those that create
 * meshes or emitters replace the GL buffer function first and release the kept buffers at the end,
 * so no GL context is needed.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RBoneMdlNode.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RNodeNameTable.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "tests/engine/scene/SceneNodeFixture.h"
#include "tests/engine/scene/SceneTestUtil.h"
#include "tools/dax/DaxWriter.h"

using scenetest::buildScene;
using scenetest::Item;
using scenetest::plainNode;

namespace {

std::vector<Item> namedNodes(const std::vector<std::u16string>& names)
{
    std::vector<Item> items;
    for (const std::u16string& name : names)
        items.push_back({name, plainNode()});
    return items;
}

// A shader id whose vertex format carries blend weights.
int32_t skinnedFormat()
{
    // Searched for instead of fixed, so the test does not depend on the numbering of the formats.
    // The lowest match is returned, or 0 if there is none, which the caller must check.
    for (int32_t id = 1; id <= 150; ++id) {
        for (const RVertexAttribute& a : RVertexFormat::entry(id))
            if (a.semantic == RVertexFormat::kSemanticBlendWeight)
                return id;
    }
    return 0;
}

// Buffer objects without a GL context: glGenBuffers hands out no name, so
// meshes keep their vertex arrays and make no further GL call.
class NoGlBuffers {
public:
    // GLEW calls GL through function pointers, so replacing this one redirects each later
    // glGenBuffers call in the process. The replacement writes 0 for each requested name.
    NoGlBuffers() : m_saved(glGenBuffers)
    {
        glGenBuffers = [](GLsizei n, GLuint* names) { std::fill(names, names + n, 0u); };
    }
    ~NoGlBuffers() { glGenBuffers = m_saved; }
    // A copy would restore the pointer a second time, possibly while another replacement is still
    // in use.
    NoGlBuffers(const NoGlBuffers&) = delete;
    NoGlBuffers& operator=(const NoGlBuffers&) = delete;

private:
    // May be null when GLEW has not been initialised; it is put back as it was.
    PFNGLGENBUFFERSPROC m_saved;
};

// Buffers wait on their keep-alive lists for frames that never come here.
class RSceneNodeBoneTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are gone, so the buffers they used are idle by then
    // and can be released.
    void TearDown() override { RKeepAliveList::releaseIdleAll(); }
};

rs_ptr<RMeshNode> meshNode(uint32_t format)
{
    rs_ptr<RMesh> mesh(new RMesh(format, 3, 3));
    rs_ptr<RMeshNode> node(new RMeshNode("mesh"));
    // The bounds are written after the mesh has been handed over and the node does not take them
    // in here, so a test has to call computeBounds itself. The box from -1 to 1 makes a shift
    // along x easy to read.
    node->setMesh(mesh, true);
    mesh->boundsMin = {-1, -1, -1};
    mesh->boundsMax = {1, 1, 1};
    return node;
}

}

TEST(RSceneNodeTest, NameCrcIsCcittFalseOverUtf16Bytes)
{
    EXPECT_EQ(RNodeNameTable::crcOf(u"root"), 0xDD2E);
    // No byte is processed for an empty name, so the result is the start value of this CRC.
    EXPECT_EQ(RNodeNameTable::crcOf(u""), 0xFFFF);
    const RSceneNode scene;
    EXPECT_EQ(scene.getNodeKind(), RNodeKind::kScene);
    EXPECT_FALSE(scene.findNode(u"root"));
    EXPECT_TRUE(scene.findNodes(u"root").empty());
}

TEST(RSceneNodeTest, LookUpsBySharedNames)
{
    // Small tables and large ones keep equal names in table order.
    for (const size_t filler : {size_t(3), size_t(40)}) {
        SCOPED_TRACE(filler);
        std::vector<std::u16string> names = {u"body", u"arm"};
        // The fillers are all distinct and never equal arm: the letter repeats after 26, but one
        // more x is appended then, so entry 0 is nax and entry 26 is naxx. The tables get 6 and 43
        // entries.
        for (size_t i = 0; i < filler; ++i)
            names.push_back(u"n" + std::u16string(1, char16_t(u'a' + i % 26)) + std::u16string(i / 26 + 1, u'x'));
        names.push_back(u"arm");
        std::vector<Item> items = namedNodes(names);
        const scenetest::BuiltScene b = buildScene(items);
        // Not const, unlike the second, because the test has to give up this reference later.
        rs_ptr<RNode> first = items[1].node;
        const rs_ptr<RNode> second = items.back().node;

        EXPECT_EQ(b.scene->findNode(u"arm"), first);
        EXPECT_EQ(b.scene->findNodes(u"arm"), (std::vector<rs_ptr<RNode>>{first, second}));
        EXPECT_FALSE(b.scene->findNode(u"Arm"));
        EXPECT_FALSE(b.scene->findNode(u"ar"));
        EXPECT_EQ(b.scene->getNodeName(second), u"arm");
        EXPECT_EQ(b.scene->getNodeName(plainNode()), u"");
        EXPECT_EQ(b.scene->getNodes().size(), names.size());

        // The first entry of a name decides, even when it lost its node.
        items[1].node = nullptr;
        // The node dies only once each owner has let go: the item list, the parent and the local
        // pointer. Leaving out one of them would keep the table entry alive and the look-up would
        // still succeed.
        b.scene->removeChild(first.get());
        first = nullptr;
        EXPECT_FALSE(b.scene->findNode(u"arm"));
        // The vanished entry still takes its place in the list as a null pointer, so callers must
        // check each element.
        EXPECT_EQ(b.scene->findNodes(u"arm"), (std::vector<rs_ptr<RNode>>{nullptr, second}));
    }
}

TEST(RSceneNodeTest, VanishedAndEmptyEntries)
{
    std::vector<Item> items = namedNodes({u"a", u"b", u"c"});
    // The table now reads a, unbuilt, b, c, where the second entry never had a node.
    items.insert(items.begin() + 1, Item{u"unbuilt", nullptr});
    scenetest::BuiltScene b = buildScene(items);
    // The raw pointer stays valid after the item is cleared because the scene still holds its
    // child; removeChild then ends the node.
    RNode* gone = items[2].node.get();
    items[2].node = nullptr;
    b.scene->removeChild(gone);

    EXPECT_EQ(b.scene->nodeTable.size(), 4u);
    EXPECT_FALSE(b.scene->findNode(u"b"));
    EXPECT_EQ(b.scene->findNodes(u"b"), (std::vector<rs_ptr<RNode>>{nullptr}));
    EXPECT_FALSE(b.scene->findNode(u"unbuilt"));
    // Unlike findNodes, this leaves out entries without a node, so only a and c remain of the
    // four.
    EXPECT_EQ(b.scene->getNodes(), (std::vector<rs_ptr<RNode>>{items[0].node, items[3].node}));
    // A null node matches the first vanished entry.
    EXPECT_EQ(b.scene->getNodeName(nullptr), u"unbuilt");
}

TEST(RSceneNodeTest, TableIsPreOrderOfTheDescriptions)
{
    // The third value of an item is the index of its parent in the same list; without it the node
    // hangs directly below the scene. Leaf therefore lies under inner, and inner under top.
    std::vector<Item> items = {{u"top", plainNode()}, {u"inner", plainNode(), 0}, {u"leaf", plainNode(), 1},
                               {u"next", plainNode()}};
    const scenetest::BuiltScene b = buildScene(items);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(b.scene->nodeTable[i].lock(), items[i].node);
        EXPECT_EQ(b.scene->getNodeName(items[i].node), items[i].name);
    }
    EXPECT_EQ(b.scene->findNode(u"leaf"), items[2].node);
}

TEST(RSceneNodeTest, ClonedSceneResolvesToItsOwnCopies)
{
    std::vector<Item> items = {{u"top", plainNode()}, {u"kept", plainNode(), 0}, {u"local", plainNode(), 0}};
    // A node with this flag is left out when the tree is cloned, so its name must not resolve in
    // the copy.
    items[2].node->flags |= RNode::kFlagNoPropagation;
    const scenetest::BuiltScene b = buildScene(items);

    const rs_ptr<RNode> copy = b.scene->cloneTree(nullptr);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->getNodeKind(), RNodeKind::kScene);
    const RSceneNode& scene = static_cast<const RSceneNode&>(*copy);
    const rs_ptr<RNode> top = scene.findNode(u"top");
    ASSERT_TRUE(top);
    EXPECT_NE(top, items[0].node);
    EXPECT_EQ(top.get(), copy->getFirstChild());
    const rs_ptr<RNode> kept = scene.findNode(u"kept");
    ASSERT_TRUE(kept);
    EXPECT_NE(kept, items[1].node);
    // The copied table must lead into the copied tree: kept has the new top as its parent, not the
    // old one.
    EXPECT_EQ(kept->getParent(), top.get());
    EXPECT_FALSE(scene.findNode(u"local"));
    // The names never change with the copy, so both scenes share one block; only the node
    // references are rebuilt.
    EXPECT_EQ(scene.nameBlock, b.scene->nameBlock);
    EXPECT_FALSE(scene.animaInstance);
    EXPECT_EQ(scene.clockSpeed, 0.0f);
}

TEST(RSceneNodeTest, GroupAndMeshFlagWalks)
{
    constexpr uint32_t kMeshFlag = 0x80;
    std::vector<Item> items = {{u"holder", plainNode()},
                               {u"fx", rs_ptr<RNode>(new scenetest::KindNode(RNodeKind::kParticleEmitter))},
                               {u"cam", rs_ptr<RNode>(new scenetest::KindNode(RNodeKind::kCamera))}};
    const scenetest::BuiltScene b = buildScene(items);
    // Below a tabled node but not in the table, one behind the flag.
    const rs_ptr<RNode> mesh(new scenetest::KindNode(RNodeKind::kMesh));
    const rs_ptr<RNode> hidden(new scenetest::KindNode(RNodeKind::kModel));
    hidden->flags |= RNode::kFlagNoPropagation;
    // Neither node is in the table, so the walks can reach them only by descending from holder.
    items[0].node->addChild(mesh.get());
    items[0].node->addChild(hidden.get());

    b.scene->setMeshFlagAll(true);
    // The flag goes to the mesh and the emitter but not to the camera or the plain node. The model
    // would be left out only because of its no-propagation flag, which stops this walk.
    EXPECT_TRUE(mesh->flags & kMeshFlag);
    EXPECT_TRUE(items[1].node->flags & kMeshFlag);
    EXPECT_FALSE(items[2].node->flags & kMeshFlag);
    EXPECT_FALSE(items[0].node->flags & kMeshFlag);
    EXPECT_FALSE(hidden->flags & kMeshFlag);
    b.scene->setMeshFlagAll(false);
    EXPECT_FALSE(mesh->flags & kMeshFlag);
    EXPECT_FALSE(items[1].node->flags & kMeshFlag);

    // This walk does not stop at the no-propagation flag, so the hidden node changes its group as
    // well.
    b.scene->setRenderGroupAll();
    for (const rs_ptr<RNode>& n : {items[0].node, mesh, hidden})
        EXPECT_EQ(scenetest::keyField(n->renderKey, RRenderKeyLayout::kGroupShift, 4), 8u);
}

TEST_F(RSceneNodeBoneTest, AttachBoneBindsNamesAndSkinnedMeshes)
{
    const int32_t format = skinnedFormat();
    ASSERT_NE(format, 0);
    // Declared before the meshes, so it is destroyed after them and the replacement is in force
    // for their whole life.
    const NoGlBuffers noGl;
    const rs_ptr<RMeshNode> skinned = meshNode(uint32_t(format));
    const rs_ptr<RMeshNode> rigid = meshNode(2);
    // A model's own tree hangs below it behind the no-propagation flag.
    const rs_ptr<RMeshNode> modelMesh = meshNode(uint32_t(format));
    const rs_ptr<RNode> model(new scenetest::KindNode(RNodeKind::kModel));
    const rs_ptr<RNode> modelRoot = plainNode();
    modelRoot->flags |= RNode::kFlagNoPropagation;
    model->addChild(modelRoot.get());
    modelRoot->addChild(modelMesh.get());
    std::vector<Item> items = {{u"hip", plainNode()}, {u"skin", skinned}, {u"rigid", rigid}, {u"model", model}};
    const scenetest::BuiltScene b = buildScene(items);

    rs_ptr<RBone> bone(new RBone(2));
    // The names must be in place before attachBone, which looks each one up in the scene's table.
    // The second matches no node, and its slot stays empty without disturbing the first.
    bone->boneData->names = {u"hip", u"missing"};
    b.scene->attachBone(bone);
    EXPECT_EQ(bone->boneNodes[0], items[0].node);
    EXPECT_FALSE(bone->boneNodes[1]);
    EXPECT_EQ(bone->root.lock(), b.scene);

    // A skinned mesh's bounds follow its bone's skin matrix.
    bone->skinMatrices[0].m[3] = 10.0f;
    for (RMeshNode* mesh : {skinned.get(), rigid.get(), modelMesh.get()})
        mesh->computeBounds();
    // Element 3 of the matrix is the x translation, so the lower bound of -1 moves to -1 + 10 = 9.
    // The mesh inside the model follows too, although it lies behind the no-propagation flag,
    // while the rigid one has no blend weights and stays at -1.
    EXPECT_FLOAT_EQ(skinned->boundsMin.x, 9.0f);
    EXPECT_FLOAT_EQ(modelMesh->boundsMin.x, 9.0f);
    EXPECT_FLOAT_EQ(rigid->boundsMin.x, -1.0f);

    // The scene's update runs the bone whether or not a clock moves.
    items[0].node->setPosition({5, 0, 0});
    b.scene->updateAnimation();
    // The 10 written by hand has been replaced by the x position of the hip node, so the matrix
    // was really computed anew.
    EXPECT_FLOAT_EQ(bone->skinMatrices[0].m[3], 5.0f);

    // Without bones or bind data nothing changes.
    rs_ptr<RBone> empty(new RBone(0));
    b.scene->attachBone(empty);
    EXPECT_FALSE(empty->root.lock());
    b.scene->attachBone(nullptr);
    EXPECT_FALSE(b.scene->bone);
}

TEST(RSceneNodeTest, EmitterFollowFlagsGoByTheNamePrefix)
{
    struct Case {
        std::u16string name;
        bool follows;
    };
    // The prefix must stand at the very start, in lower case and with both hyphens; the prefix
    // alone is enough.
    const Case cases[] = {
        {u"-c-spark", true}, {u"-c-", true}, {u"fx-c-1", false}, {u"-c", false}, {u"-C-spark", false}, {u"", false},
    };
    std::vector<Item> items;
    for (const Case& c : cases) {
        const rs_ptr<RParticleEmitterNode> emitter(new RParticleEmitterNode);
        // Set beforehand, so that a false result shows the flag cleared.
        emitter->followEmitter = !c.follows;
        items.push_back({c.name, emitter});
    }
    // Has the prefix but is no emitter, so the walk must pass over it without treating it as one.
    items.push_back({u"-c-holder", plainNode()});
    const scenetest::BuiltScene b = buildScene(items);
    b.scene->applyEmitterFollowFlags(b.root);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(static_cast<RParticleEmitterNode&>(*items[i].node).followEmitter, cases[i].follows)
            << std::string(cases[i].name.begin(), cases[i].name.end());
}

TEST_F(RSceneNodeBoneTest, WalksRestartAndHoldBoneModelsAndEmitters)
{
    const NoGlBuffers noGl;
    // Frames 2 to 20; the state reads the bytes in place.
    const std::vector<uint8_t> motion = qx::tools::writeMotion(2, 20, {});
    // The motion bytes are declared before the model and so outlive it, as they must while its
    // state reads them.
    const rs_ptr<RBoneMdlNode> model(new RBoneMdlNode);
    ASSERT_EQ(model->animeState.setAnime(motion.data(), motion.size()), 1);
    // Halfway through the motion and paused, so that starting has both a frame and a flag to
    // reset.
    model->animeState.currentFrame = 12.0f;
    model->control |= RBoneMdlNode::kPaused;
    const rs_ptr<RParticleEmitterNode> emitter(new RParticleEmitterNode);
    ASSERT_TRUE(emitter->setup(8, RParticleEmitterNode::kPartQuad, 1.0f, 1.0f, nullptr, nullptr, nullptr));
    emitter->emitRate = RParticleParam(1.0f);
    emitter->lifeTime = RParticleParam(3.0f);
    emitter->setEndTime(6.0f);
    // A bone model without a motion neither blocks the end nor breaks a walk.
    std::vector<Item> items = {{u"model", model}, {u"fx", emitter}, {u"bare", rs_ptr<RNode>(new RBoneMdlNode)},
                               {u"plain", plainNode()}};
    const scenetest::BuiltScene b = buildScene(items);
    RSceneNode& scene = *b.scene;

    scene.startAnimation();
    EXPECT_FALSE(model->control & RBoneMdlNode::kPaused);
    EXPECT_EQ(model->animeState.currentFrame, 2.0f);
    EXPECT_FALSE(model->animeState.flags & RBoneMdlNode::kStatusClamped);
    EXPECT_EQ(emitter->time(), 0.0f);
    EXPECT_TRUE(emitter->emitting());
    EXPECT_FALSE(scene.isAnimationFinished()) << "without an animation only the models and emitters count";
    // Two steps emit particles that are still alive when the scene is stopped, which the wait
    // below depends on.
    for (int i = 0; i < 2; ++i)
        emitter->step();
    ASSERT_GT(emitter->liveCount(), 0u);

    scene.stopAnimation();
    EXPECT_TRUE(model->control & RBoneMdlNode::kPaused);
    // Stopping jumps to the last frame rather than holding the current one, whereas starting went
    // back to the first frame, 2.
    EXPECT_EQ(model->animeState.currentFrame, 20.0f);
    EXPECT_TRUE(model->control & RBoneMdlNode::kPoseDirty) << "the held pose is shown";
    EXPECT_FALSE(emitter->emitting());
    int steps = 0;
    // Stopping ends the emission but not the particles already alive, so the scene is finished
    // only when they have died. The limit of 20 steps keeps a fault from looping forever.
    for (; !emitter->isFinished() && steps < 20; ++steps) {
        EXPECT_FALSE(scene.isAnimationFinished()) << steps;
        emitter->step();
    }
    EXPECT_EQ(emitter->liveCount(), 0u);
    EXPECT_TRUE(scene.isAnimationFinished());

    // A model moved off its end keeps the scene running.
    model->animeState.setFrame(5.0f);
    // The emitter is still finished, so the model at frame 5 of 20 is what holds the scene back.
    EXPECT_FALSE(scene.isAnimationFinished());
    scene.startAnimation();
    EXPECT_EQ(emitter->time(), 0.0f);
    EXPECT_FALSE(emitter->isFinished()) << "restarted";
}
