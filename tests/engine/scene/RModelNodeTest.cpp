/*
 * Checks RModelNode, a scene node that owns a tree of other nodes and passes settings on to it.
 * The fixture builds model, root, then a mesh and a plain group under the root, with a second mesh
 * under the group, so that both a direct and a nested mesh are covered. The tests look at how far
 * each setter reaches: the model node alone, the whole tree, or just its meshes. Ray hits and
 * cloning are checked on the same tree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RRenderKey.h"

namespace {

using namespace RRenderKeyLayout;

// Counts the visibility calls that reach it.
class CountingMeshNode : public RMeshNode {
public:
    // Counting the calls shows a node that is reached twice, which the hidden bit alone can't
    // show.
    void setVisible(bool visible) override
    {
        ++visibleCalls;
        RMeshNode::setVisible(visible);
    }
    int visibleCalls = 0;
};

uint64_t keyGroup(RRenderKey key)
{
    // The group takes four bits of the render key, so it ranges from 0 to 15.
    return (key >> kGroupShift) & 0xF;
}

bool hidden(const RNode& node)
{
    return (node.renderKey & kHidden) != 0;
}

// A model of a root, one mesh under it and one under a plain child node.
class RModelNodeTest : public testing::Test {
protected:
    RModelNodeTest()
    {
        root = new RNode();
        group = new RNode();
        near = new CountingMeshNode();
        far = new CountingMeshNode();
        root->addChild(near.get());
        root->addChild(group.get());
        group->addChild(far.get());
        // The model comes last and takes over the finished tree: it becomes the root's parent and
        // sets the root's no-propagation flag.
        model = new RModelNode(root);
    }
    ~RModelNodeTest() override { RKeepAliveList::releaseIdleAll(); }

    rs_ptr<RNode> root;
    rs_ptr<RNode> group;
    rs_ptr<CountingMeshNode> near;
    rs_ptr<CountingMeshNode> far;
    rs_ptr<RModelNode> model;
};

TEST_F(RModelNodeTest, TheRootHangsUnderTheModelBehindTheNoPropagationFlag)
{
    EXPECT_EQ(model->getNodeKind(), RNodeKind::kModel);
    EXPECT_TRUE(root->flags & RNode::kFlagNoPropagation);
    EXPECT_EQ(root->getParent(), model.get());
    EXPECT_EQ(model->getModelRoot().get(), root.get());
    EXPECT_FALSE(hidden(*model));
    EXPECT_FALSE(hidden(*far));

    rs_ptr<RNode> parent = new RNode();
    parent->addChild(model.get());
    // Building the tree may already have made visibility calls, so counting starts here.
    near->visibleCalls = far->visibleCalls = 0;
    parent->setVisibleRecursive(false);
    EXPECT_TRUE(hidden(*model));
    EXPECT_TRUE(hidden(*near));
    EXPECT_TRUE(hidden(*far));
    // Exactly one call must arrive. The root is the model's child as well as its model root, and a
    // count of 2 would mean that both ways were taken.
    EXPECT_EQ(near->visibleCalls, 1);
    EXPECT_EQ(far->visibleCalls, 1);
}

TEST_F(RModelNodeTest, SettersReachTheTreeTheMeshesOrOnlyTheModelNode)
{
    model->setCullMode(2);
    EXPECT_EQ(cullModeOf(model->renderKey), 2u);
    // The cull mode stops at the model node: the mesh still has the value of a newly made node.
    // The pass mask below behaves alike.
    EXPECT_EQ(cullModeOf(far->renderKey), cullModeOf(RNode().renderKey));
    model->setPassMask(0x3);
    EXPECT_EQ(far->flags & RNode::kPassMaskBits, RNode::kDefaultFlags & RNode::kPassMaskBits);

    model->setRenderPriority(7);
    EXPECT_EQ(far->renderKey & (kNineBits << kPriorityShift), model->renderKey & (kNineBits << kPriorityShift));
    // Rules out that the two keys agree just because neither was changed.
    EXPECT_NE(far->renderKey & (kNineBits << kPriorityShift), RNode().renderKey & (kNineBits << kPriorityShift));
    model->setDrawMode(5);
    EXPECT_EQ(group->flags >> RNode::kDrawModeShift, 5u);

    // Blend colours and texture transforms go to the mesh nodes only.
    model->setBlendColor(0.5f, 2.0f, 0.25f, 1.0f);
    // The green value of 2 is clamped to 1.
    EXPECT_EQ(model->getBlendColor(), RVector4(0.5f, 1.0f, 0.25f, 1.0f));
    EXPECT_EQ(far->getBlendColor(), RVector4(0.5f, 1.0f, 0.25f, 1.0f));
    EXPECT_EQ(group->getBlendColor(), RVector4(1, 1, 1, 1));
    model->setBlendColorMode(3);
    EXPECT_EQ(near->getBlendColorMode(), 3);
    EXPECT_EQ(group->getBlendColorMode(), 0);
    // Three rows of four: elements 0 and 5 scale, elements 3 and 7 shift.
    const float rows[12] = {2, 0, 0, 0.5f, 0, 3, 0, 0.25f, 0, 0, 1, 0};
    model->setUvMatrix(rows);
    EXPECT_EQ(far->uvMatrix().m[0], 2.0f);
    EXPECT_EQ(near->uvMatrix().m[7], 0.25f);

    // A locked model node keeps its group while its tree follows.
    model->lockRenderGroup(true);
    EXPECT_TRUE(far->flags & RNode::kFlagGroupLocked);
    // Unlocking through the model clears the lock in the tree too; otherwise the mesh could not
    // take group 5 below.
    model->lockRenderGroup(false);
    // Locking the plain node holds that node alone. The new group skips it and still reaches the
    // mesh beneath it.
    group->lockRenderGroup(true);
    model->setRenderGroup(5);
    EXPECT_EQ(keyGroup(model->renderKey), 5u);
    EXPECT_EQ(keyGroup(far->renderKey), 5u);
    EXPECT_NE(keyGroup(group->renderKey), 5u);

    rs_ptr<RMaterial> material = new RMaterial(4);
    model->setMaterialAll(material);
    EXPECT_EQ(near->getMaterial().get(), material.get());
    EXPECT_EQ(far->getMaterial().get(), material.get());
}

TEST_F(RModelNodeTest, RayHitTakesTheNearestPickableMesh)
{
    float t = 42.0f;
    // No mesh is pickable yet, so the call fails and must leave t unchanged.
    EXPECT_FALSE(model->rayHit(t, {-1.0f, 0.5f, 0.5f}, {3.0f, 0.5f, 0.5f}));
    EXPECT_EQ(t, 42.0f);

    for (CountingMeshNode* mesh : {near.get(), far.get()})
        mesh->flags |= RNode::kFlagPickable;
    near->boundsMin = {1.0f, 0.0f, 0.0f};
    near->boundsMax = {2.0f, 1.0f, 1.0f};
    far->boundsMin = {2.0f, 0.0f, 0.0f};
    far->boundsMax = {3.0f, 1.0f, 1.0f};
    EXPECT_TRUE(model->rayHit(t, {-1.0f, 0.5f, 0.5f}, {3.0f, 0.5f, 0.5f}));
    // The segment runs from x = -1 to x = 3, a length of 4. It enters the near box at x = 1, a
    // fraction of 2 / 4 = 0.5; the far box would give 0.75.
    EXPECT_FLOAT_EQ(t, 0.5f);
}

TEST_F(RModelNodeTest, AClonesTreeIsItsOwn)
{
    const rs_ptr<RNode> copy = model->clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getNodeKind(), RNodeKind::kModel);
    const rs_ptr<RNode>& copiedRoot = static_cast<RModelNode&>(*copy).getModelRoot();
    ASSERT_TRUE(copiedRoot);
    EXPECT_NE(copiedRoot.get(), root.get());
    EXPECT_TRUE(copiedRoot->flags & RNode::kFlagNoPropagation);
    EXPECT_EQ(copiedRoot->getParent(), copy.get());
    // The mesh and the group are the root's direct children; the second mesh hangs one level
    // lower.
    EXPECT_EQ(copiedRoot->getChildCount(), 2);

    // Changing the copy shows whether any mesh is still shared, since the colour would then turn
    // up in the original tree.
    copy->setBlendColor(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(far->getBlendColor(), RVector4(1, 1, 1, 1));
    EXPECT_EQ(near->getBlendColor(), RVector4(1, 1, 1, 1));
    int copiedMeshes = 0;
    // The callback is a plain function without captures, so the counter travels through the void
    // pointer. Returning 0 lets the walk go on to the next node.
    copiedRoot->forEachNode(
        [](RNode* node, void* count) -> int32_t {
            if (node->getNodeKind() == RNodeKind::kMesh && node->getBlendColor() == RVector4(0, 0, 1, 1))
                ++*static_cast<int*>(count);
            return 0;
        },
        &copiedMeshes);
    EXPECT_EQ(copiedMeshes, 2);
}

}
