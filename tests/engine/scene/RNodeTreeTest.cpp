/*
 * Checks the node tree: linking and unlinking, ownership, cloning and the walks that run down it.
 * Children form a singly followed list with the newest at the head, and that order shows in every
 * walk and is reversed by a clone. A parent's list holds a reference to each child, so some tests
 * keep nodes in rs_ptr to watch them after unlinking, and others leave the list as sole owner and
 * count destructions. The walks differ in what stops them: the no-propagation flag, the view mask
 * or the pass mask, and a node that stops a walk hides its whole subtree.
 */
#include "engine/scene/RNode.h"
#include "engine/scene/RWorldNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/engine/scene/SceneTestUtil.h"

using scenetest::keyField;

namespace {

// Counts its destructions and its collection visits.
class TracedNode : public RNode {
public:
    // Either counter may be null and is then skipped. The node does not own them, so they have to
    // outlive it.
    explicit TracedNode(int* destroyed = nullptr, int* visits = nullptr) : m_destroyed(destroyed), m_visits(visits) {}
    ~TracedNode() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    void collectVisible(RWorldNode& world) override
    {
        if (m_visits)
            ++*m_visits;
        // The base call does the actual collecting. The visit is counted before it, so nodes that
        // no longer fit in the list count too.
        RNode::collectVisible(world);
    }

private:
    int* m_destroyed;
    int* m_visits;
};

// Lists the children from the head, as plain pointers without references, so the result is good
// only while the nodes live.
std::vector<RNode*> childrenOf(const RNode& node)
{
    std::vector<RNode*> list;
    for (RNode* c = node.getFirstChild(); c; c = c->getNextSibling())
        list.push_back(c);
    return list;
}

TEST(RNodeTree, ChildrenAreListedNewestFirst)
{
    const rs_ptr<RNode> parent(new RNode), a(new RNode), b(new RNode), c(new RNode);
    parent->addChild(a.get());
    parent->addChild(b.get());
    parent->addChild(c.get());
    EXPECT_EQ(childrenOf(*parent), (std::vector<RNode*>{c.get(), b.get(), a.get()}));
    EXPECT_EQ(parent->getChildCount(), 3);
    EXPECT_EQ(a->getParent(), parent.get());
    EXPECT_TRUE(a->flags & RNode::kFlagDirty);

    parent->addChild(a.get());
    EXPECT_EQ(childrenOf(*parent), (std::vector<RNode*>{c.get(), b.get(), a.get()})) << "re-adding is a no-op";
    EXPECT_EQ(parent->getChildCount(), 3);

    const rs_ptr<RNode> other(new RNode);
    // Adding a node that has another parent moves it: the old list closes the gap and both counts
    // follow.
    other->addChild(b.get());
    EXPECT_EQ(childrenOf(*parent), (std::vector<RNode*>{c.get(), a.get()}));
    EXPECT_EQ(parent->getChildCount(), 2);
    EXPECT_EQ(other->getChildCount(), 1);
    EXPECT_EQ(b->getParent(), other.get());

    c->detachFromParent();
    EXPECT_EQ(childrenOf(*parent), (std::vector<RNode*>{a.get()}));
    a->setParent(nullptr);
    EXPECT_EQ(parent->getFirstChild(), nullptr);
    EXPECT_EQ(parent->getChildCount(), 0);
    // setParent links like addChild, so a goes in front of b, which was there first.
    a->setParent(other.get());
    EXPECT_EQ(childrenOf(*other), (std::vector<RNode*>{a.get(), b.get()}));

    other->removeAllChildren();
    EXPECT_EQ(other->getChildCount(), 0);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    // Here a stood before b, so its sibling link was set. Unlinking has to clear it, or a later
    // walk from a would run into a list it no longer belongs to.
    EXPECT_EQ(a->getNextSibling(), nullptr);
}

TEST(RNodeTree, AncestorsAndLoopsAreRefused)
{
    const rs_ptr<RNode> root(new RNode), child(new RNode), grandChild(new RNode);
    root->addChild(child.get());
    child->addChild(grandChild.get());
    EXPECT_TRUE(root->isAncestorOf(grandChild.get()));
    EXPECT_TRUE(child->isAncestorOf(grandChild.get()));
    EXPECT_FALSE(grandChild->isAncestorOf(root.get()));
    // A node does not count as its own ancestor, so addChild needs more than isAncestorOf to
    // refuse a node added to itself.
    EXPECT_FALSE(root->isAncestorOf(root.get()));
    EXPECT_FALSE(root->isAncestorOf(nullptr));

    // These five calls would make a node its own parent, close a loop over one or two levels, or
    // add null. Each has to leave the tree as it was, since a loop would keep a walk from ending.
    root->addChild(root.get());
    grandChild->addChild(root.get());
    child->addChild(root.get());
    grandChild->addChild(child.get());
    root->addChild(nullptr);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(grandChild->getChildCount(), 0);
    EXPECT_EQ(root->getChildCount(), 1);
}

TEST(RNodeTree, ChildrenHeldOnlyByTheListSurviveUnlinking)
{
    int destroyed = 0;
    const rs_ptr<RNode> parent(new RNode);
    // Plain pointers on purpose: once added, these nodes are kept alive by their parent's list
    // alone.
    RNode* a = new TracedNode(&destroyed);
    RNode* b = new TracedNode(&destroyed);
    RNode* c = new TracedNode(&destroyed);
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    b->addChild(new TracedNode(&destroyed));

    // Moving a child whose old parent held the only reference.
    const rs_ptr<RNode> other(new RNode);
    // The node needs a reference of its own between leaving the old list and joining the new one,
    // otherwise the unlinking would destroy it.
    other->addChild(b);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(b->getParent(), other.get());
    EXPECT_EQ(childrenOf(*parent), (std::vector<RNode*>{c, a}));

    // The middle child of three, then the first, each held by the list alone.
    parent->addChild(b);
    // The order is b, c, a at this point, so c is in the middle and b has to be joined to a.
    parent->removeChild(c);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(childrenOf(*parent), (std::vector<RNode*>{b, a}));
    parent->removeChild(b);
    EXPECT_EQ(destroyed, 3) << "b with its own child";
    EXPECT_EQ(childrenOf(*parent), (std::vector<RNode*>{a}));

    for (int i = 0; i < 5; ++i) {
        RNode* n = new TracedNode(&destroyed);
        n->addChild(new TracedNode(&destroyed));
        parent->addChild(n);
    }
    parent->removeAllChildren();
    // Three were gone already. The five new pairs add ten and a adds one, which makes 14.
    EXPECT_EQ(destroyed, 14);
    EXPECT_EQ(parent->getChildCount(), 0);
}

// If each node released its next sibling from its own destructor, 60000 siblings would mean as
// many nested calls and could exhaust the stack. The inner scope drops the parent, and all
// children have to be gone after it.
TEST(RNodeTree, DestroyingALongSiblingListDoesNotRecurseDownIt)
{
    int destroyed = 0;
    {
        const rs_ptr<RNode> parent(new RNode);
        for (int i = 0; i < 60000; ++i)
            parent->addChild(new TracedNode(&destroyed));
    }
    EXPECT_EQ(destroyed, 60000);
}

// The source lists skipped, c, b, a. The clone adds copies in that order, each at the head, so the
// copy reads a, b, c.
TEST(RNodeTree, CloneTreeReversesChildrenAndFillsTheMap)
{
    const rs_ptr<RNode> root(new RNode), a(new RNode), b(new RNode), c(new RNode), skipped(new RNode);
    root->addChild(a.get());
    root->addChild(b.get());
    root->addChild(c.get());
    root->addChild(skipped.get());
    skipped->flags |= RNode::kFlagNoPropagation;
    b->setPositionXYZ(1, 2, 3);
    b->setRenderGroup(3);
    b->preRenderHook = [] {};
    const rs_ptr<RNode> grandChild(new RNode);
    b->addChild(grandChild.get());

    RNodeCloneMap map;
    map.sources = {b.get(), skipped.get(), grandChild.get()};
    // copies runs parallel to sources and is sized beforehand. An entry stays null when its source
    // is not cloned, as with the skipped child.
    map.copies.assign(3, nullptr);
    const rs_ptr<RNode> copy = root->cloneTree(&map);
    ASSERT_TRUE(copy);
    // The returned pointer is the copy's only owner.
    EXPECT_EQ(copy->refCount(), 1);
    const std::vector<RNode*> copied = childrenOf(*copy);
    ASSERT_EQ(copied.size(), 3u) << "the no-propagation child stays behind";
    EXPECT_EQ(copied[0]->position, a->position);
    EXPECT_EQ(copied[1], map.copies[0]);
    EXPECT_EQ(map.copies[1], nullptr);
    EXPECT_EQ(map.copies[2], copied[1]->getFirstChild());
    EXPECT_EQ(copied[1]->position, RVector3(1, 2, 3));
    EXPECT_EQ(keyField(copied[1]->renderKey, 57, 4), 3u);
    EXPECT_FALSE(copied[1]->preRenderHook) << "hooks are never copied";
    // In the source, c is followed by b. The copy of c comes last and must not carry that link
    // over.
    EXPECT_EQ(copied[2]->getNextSibling(), nullptr);
    EXPECT_EQ(childrenOf(*root).size(), 4u);
}

// Each row pairs a recursive setter with a test for its effect. The values differ from what a new
// node has in its key, for example 1 for order and priority, stored as 257 against 256. Only the
// group setter and the group lock go through a no-propagation node. The other setters leave out
// both that node and the one below it.
TEST(RNodeTree, RecursiveSettersHonourNoPropagation)
{
    struct Case {
        const char* name;
        std::function<void(RNode&)> setRecursive;
        std::function<bool(const RNode&)> reached;
        bool reachesNoPropagation;
    };
    const Case cases[] = {
        {"visible", [](RNode& n) { n.setVisibleRecursive(true); },
         [](const RNode& n) { return !(n.renderKey >> 63); }, false},
        {"blend mode", [](RNode& n) { n.setBlendModeRecursive(8, 255); },
         [](const RNode& n) { return n.blendMode == 8; }, false},
        {"rendering id", [](RNode& n) { n.setRenderingIdRecursive(3); },
         [](const RNode& n) { return keyField(n.renderKey, 61, 2) == 3; }, false},
        {"group", [](RNode& n) { n.setRenderGroupRecursive(2); },
         [](const RNode& n) { return keyField(n.renderKey, 57, 4) == 2; }, true},
        {"priority", [](RNode& n) { n.setRenderPriorityRecursive(1); },
         [](const RNode& n) { return keyField(n.renderKey, 46, 9) == 257; }, false},
        {"order", [](RNode& n) { n.setRenderOrderRecursive(1); },
         [](const RNode& n) { return keyField(n.renderKey, 2, 9) == 257; }, false},
        {"draw mode", [](RNode& n) { n.setDrawModeRecursive(5); },
         [](const RNode& n) { return n.flags >> 29 == 5; }, false},
        {"blend colour mode", [](RNode& n) { n.setBlendColorModeRecursive(4); },
         [](const RNode& n) { return n.blendColorMode == 4; }, false},
        {"blend colour", [](RNode& n) { n.setBlendColorRecursive(0.5f, 0.5f, 0.5f, 0.5f); },
         [](const RNode& n) { return n.blendColor.w == 0.5f; }, false},
        {"lock group", [](RNode& n) { n.lockRenderGroupRecursive(true); },
         [](const RNode& n) { return (n.flags & RNode::kFlagGroupLocked) != 0; }, true},
    };
    for (const Case& c : cases) {
        const rs_ptr<RNode> root(new RNode), plain(new RNode), deep(new RNode), barred(new RNode),
            belowBarred(new RNode);
        root->addChild(plain.get());
        plain->addChild(deep.get());
        root->addChild(barred.get());
        barred->addChild(belowBarred.get());
        barred->flags |= RNode::kFlagNoPropagation;
        c.setRecursive(*root);
        EXPECT_TRUE(c.reached(*root)) << c.name;
        EXPECT_TRUE(c.reached(*plain)) << c.name;
        EXPECT_TRUE(c.reached(*deep)) << c.name;
        EXPECT_EQ(c.reached(*barred), c.reachesNoPropagation) << c.name;
        EXPECT_EQ(c.reached(*belowBarred), c.reachesNoPropagation) << c.name;
    }
}

// The children are listed as b, barred, a, so the walk gives root, b, a and then the node below a.
// The barred node is passed over without ending the walk.
TEST(RNodeTree, ForEachNodeWalksPreOrderPastNoPropagation)
{
    const rs_ptr<RNode> root(new RNode), a(new RNode), b(new RNode), barred(new RNode), belowA(new RNode);
    root->addChild(a.get());
    root->addChild(barred.get());
    root->addChild(b.get());
    a->addChild(belowA.get());
    barred->flags |= RNode::kFlagNoPropagation;
    std::vector<RNode*> seen;
    // The callback returns the list's size so far, and forEachNode hands back the value of the
    // final call, 4.
    const int32_t last = root->forEachNode(
        [](RNode* n, void* user) {
            auto* list = static_cast<std::vector<RNode*>*>(user);
            list->push_back(n);
            return int32_t(list->size());
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<RNode*>{root.get(), b.get(), a.get(), belowA.get()}));
    EXPECT_EQ(last, 4);
}

TEST(RNodeTree, ViewMasksSelectTheWalks)
{
    // Counts the calls per node. The recursive walks decide which nodes get one.
    struct Counting : RNode {
        int animations = 0;
        int geometry = 0;
        void updateAnimation() override { ++animations; }
        void updateGeometry(float) override { ++geometry; }
    };
    // The active mask is global and shared with other tests, so it is put back at the end. An
    // ASSERT between here and there could return early and leave the changed value behind.
    const uint32_t saved = g_activeViewMask;
    const rs_ptr<Counting> root(new Counting), inView(new Counting), outOfView(new Counting), below(new Counting);
    root->addChild(inView.get());
    root->addChild(outOfView.get());
    outOfView->addChild(below.get());
    // Mask 2 meets the active mask 3, while the parent's 4 does not. The node is in view by itself
    // and yet skipped, both by the walks and by isVisibleInActiveLayers, which also looks at the
    // ancestors.
    below->viewMask = 2;
    outOfView->viewMask = 4;
    g_activeViewMask = 3;
    root->updateAnimationRecursive();
    root->updateGeometryRecursive(1.0f);
    EXPECT_EQ(root->animations + inView->animations + outOfView->animations + below->animations, 2);
    EXPECT_EQ(inView->geometry, 1);
    EXPECT_EQ(below->geometry, 0) << "skipped with the node above it";
    EXPECT_TRUE(RNode::isVisibleInActiveLayers(inView.get()));
    EXPECT_FALSE(RNode::isVisibleInActiveLayers(below.get()));
    EXPECT_TRUE(RNode::isVisibleInActiveLayers(nullptr));
    g_activeViewMask = saved;
}

// A collection walk appends each accepted node to the world's list, beginning with the world
// itself at index 0. A node whose pass mask shares no bit with the pass's mask is left out
// together with everything below it.
TEST(RNodeTree, CollectionStopsAtTheCapAndOutsideThePassMask)
{
    scenetest::PassContext pass;
    int visits = 0;
    const rs_ptr<RWorldNode> world(new RWorldNode);
    // The world and 4099 nodes below it: 4096 fit.
    for (int i = 0; i < 4099; ++i)
        world->addChild(new TracedNode(nullptr, &visits));
    world->collectVisible(*world);
    // The world is not a traced node, so 4099 visits cover the children. With the world that makes
    // 4100 candidates, and the last four find the list full.
    EXPECT_EQ(visits, 4099) << "the walk goes on past a full list";
    EXPECT_EQ(world->getNodeCount(), RWorldNode::kListCapacity);
    EXPECT_EQ(world->getNode(0), world.get());
    EXPECT_FALSE(world->appendNode(world.get()));

    const rs_ptr<RWorldNode> small(new RWorldNode);
    const rs_ptr<RNode> outside(new RNode), below(new RNode), inside(new RNode);
    small->addChild(outside.get());
    small->addChild(inside.get());
    outside->addChild(below.get());
    outside->setPassMask(2);
    small->collectVisible(*small);
    // The two entries are the world and inside. The node below outside has the default mask but is
    // never reached.
    ASSERT_EQ(small->getNodeCount(), 2u);
    EXPECT_EQ(small->getNode(1), inside.get());

    // Against the context's mask 2: the world itself is outside, then only
    // the node of mask 2 is inside.
    small->clearNodeList();
    pass.context.planarShadow().passMask = 2;
    small->collectVisible(*small);
    EXPECT_EQ(small->getNodeCount(), 0u);
    // Mask 3 shares bit 1 with the pass's mask 2, which lets the walk past the world. Now outside
    // is accepted, and inside and below with their default mask are not.
    small->setPassMask(3);
    small->collectVisible(*small);
    ASSERT_EQ(small->getNodeCount(), 2u);
    EXPECT_EQ(small->getNode(1), outside.get());
}

// Adding and removing at any depth has to reach the world above, here through a, which is one
// level down. The flag is reset by hand before each step, so every check sees the effect of one
// call.
TEST(RNodeTree, TreeChangesBelowAWorldMarkIt)
{
    const rs_ptr<RWorldNode> world(new RWorldNode);
    const rs_ptr<RNode> a(new RNode), b(new RNode);
    world->addChild(a.get());
    EXPECT_TRUE(world->treeChanged);
    world->treeChanged = false;
    a->addChild(b.get());
    EXPECT_TRUE(world->treeChanged);
    world->treeChanged = false;
    a->removeChild(b.get());
    EXPECT_TRUE(world->treeChanged);
    world->treeChanged = false;
    a->addChild(b.get());
    // Clears the mark left by adding b, so that the next check can only pass through
    // removeAllChildren.
    world->treeChanged = false;
    a->removeAllChildren();
    EXPECT_TRUE(world->treeChanged);
    // A world cannot be cloned: the call gives an empty pointer.
    EXPECT_FALSE(world->clone());
}

}
