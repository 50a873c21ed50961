/*
 * Steps node behaviours by hand and checks when they act on their node and when they leave the
 * shared list. A test links a behaviour, calls stepAll once per frame and watches the child's
 * parent and the count; the fixture empties the list after each test so that nothing is stepped in
 * the next one.
 */
#include <gtest/gtest.h>

#include "layout/LLayer.h"
#include "layout/LNodeBehavior.h"

namespace {

class LNodeBehaviorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        LNodeBehavior::deleteAll();
        EXPECT_EQ(LNodeBehavior::count(), 0);
    }
};

TEST_F(LNodeBehaviorTest, AutoRemoveKeepsTheNodeForFramesPlusOneSteps)
{
    for (int32_t frames : {0, 1, 3}) {
        rs_ptr<RNode> parent = new RNode();
        rs_ptr<RNode> child = new RNode();
        parent->addChild(child.get());
        LNodeBehavior::link(new LNodeBehavior_autoRemoveFromParent(child, frames));
        int32_t steps = 0;
        // The limit of 10 ends the loop if the node is never removed; the step count below then
        // fails.
        while (child->getParent() && steps < 10) {
            LNodeBehavior::stepAll();
            ++steps;
        }
        // With 0 frames the first step removes the node, with 3 the fourth, and the behaviour
        // leaves the list in that same step.
        EXPECT_EQ(steps, frames + 1) << frames;
        EXPECT_EQ(LNodeBehavior::count(), 0) << frames;
    }
}

TEST_F(LNodeBehaviorTest, DeletingEarlyRemovesTheNode)
{
    rs_ptr<RNode> parent = new RNode();
    rs_ptr<RNode> child = new RNode();
    parent->addChild(child.get());
    auto* remove = new LNodeBehavior_autoRemoveFromParent(child, 5);
    LNodeBehavior::link(remove);
    LNodeBehavior::stepAll();
    EXPECT_EQ(child->getParent(), parent.get());
    // Retiring with frames still to go takes the child off its parent at once, without a further
    // step.
    LNodeBehavior::retire(remove);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(LNodeBehavior::count(), 0);
}

TEST_F(LNodeBehaviorTest, HiddenNodesKeepTheirBehavioursUnstepped)
{
    rs_ptr<RNode> parent = new RNode();
    rs_ptr<RNode> child = new RNode();
    parent->addChild(child.get());
    // Only the parent is masked: 2 shares no bit with the pushed 1, which hides the child too.
    parent->viewMask = 2;
    LNodeBehavior::link(new LNodeBehavior_autoRemoveFromParent(child, 0));
    pushViewMask(1);
    LNodeBehavior::stepAll();
    // With 0 frames a single counted step would have removed the child, so hidden steps do not
    // count.
    EXPECT_EQ(child->getParent(), parent.get());
    popViewMask();
    LNodeBehavior::stepAll();
    EXPECT_EQ(child->getParent(), nullptr);

    // A gone node deletes its behaviour; without a movie the movie kind ends.
    rs_ptr<RNode> gone = new RNode();
    LNodeBehavior::link(new LNodeBehavior_autoRemoveFromParent(gone, 3));
    LNodeBehavior::link(new LNodeBehavior_movieTexture(child));
    // The behaviour does not keep its node alive; otherwise it would still have frames left and
    // stay in the list.
    gone = nullptr;
    LNodeBehavior::stepAll();
    EXPECT_EQ(LNodeBehavior::count(), 0);
}

} // namespace
