/*
 * Drives a world node's render pass over nodes that log their own calls, then compares the log,
 * the drawn count and the graphic context's state with what the pass should leave. A fixture owns
 * the context, the shared log, the world and its camera; a test adds nodes, collects them into the
 * world's list, runs the pass and reads the log. Collecting has to come after the nodes are added
 * and before drawing, since the pass works from the collected list. The last test skips the pass
 * and calls prepareRender on bare nodes to check the depth bits of the render key.
 */
#include "engine/scene/RWorldNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RGraphicContext.h"
#include "tests/engine/scene/SceneTestUtil.h"

using scenetest::keyField;

namespace {

struct Event {
    std::string node;
    std::string what;
    bool depthTest = false;
    bool cameraSet = false;

    // Compares the four fields, so a draw in the right place but with the wrong depth test or
    // without a camera still fails a list comparison.
    bool operator==(const Event&) const = default;
};

// Logs its preparation, draws and after-render calls, with the depth test
// and the context's camera at the time of a draw.
class RecordingNode : public RNode {
public:
    // The log is held by reference and has to outlive the node. The draws flag is what render()
    // will return, so a test can pose as a node that had nothing to draw.
    RecordingNode(std::string name, std::vector<Event>& log, bool draws = true)
        : m_name(std::move(name)), m_log(log), m_draws(draws)
    {
        setVisible(true);
    }

    void prepareRender(RCameraNode* camera, const RVector3& eye, float range, float invRange,
                       int32_t depthMode) override
    {
        // The two flags stay false here, as they carry meaning for draw events alone. The base
        // call that follows still writes the depth part of the sort key.
        m_log.push_back({m_name, "prepare"});
        RNode::prepareRender(camera, eye, range, invRange, depthMode);
    }
    bool render() override
    {
        RGraphicContext* context = RGraphicContext::instance();
        m_log.push_back({m_name, "draw", context->renderState().depthTest == 1, bool(context->getCurrentCamera())});
        // Runs after the draw is logged and before the result is returned, so a hook that changes
        // the tree leaves its own draw in the log.
        if (duringRender)
            duringRender();
        return m_draws;
    }
    void afterRender() override { m_log.push_back({m_name, "after"}); }

    const std::string& name() const { return m_name; }

    std::function<void()> duringRender;

private:
    std::string m_name;
    std::vector<Event>& m_log;
    bool m_draws;
};

struct WorldFixture : testing::Test {
    WorldFixture()
    {
        world->setCamera(camera);
        world->addChild(camera.get());
    }

    RecordingNode* add(const std::string& name, bool draws = true)
    {
        // The tree keeps the node alive; the raw pointer returned is good until the node is
        // removed from the world.
        auto* node = new RecordingNode(name, log, draws);
        world->addChild(node);
        return node;
    }

    // What the owner does once per frame before the pass.
    void collect()
    {
        // Clearing first keeps nodes from the last collection out of the new list. The flag is
        // reset last, so that afterwards it tells of tree changes made since this collection.
        world->clearNodeList();
        world->collectVisible(*world);
        world->treeChanged = false;
    }

    std::vector<std::string> draws() const
    {
        std::vector<std::string> names;
        for (const Event& e : log)
            if (e.what == "draw")
                names.push_back(e.node);
        return names;
    }

    // Members are destroyed in reverse order: camera and world go before the log their nodes refer
    // to, and the context goes last.
    scenetest::PassContext pass;
    std::vector<Event> log;
    rs_ptr<RWorldNode> world{new RWorldNode};
    rs_ptr<RCameraNode> camera{new RCameraNode};
};

TEST_F(WorldFixture, QueuesAndCullModesDrawInPassOrder)
{
    for (int q = 0; q < 4; ++q)
        for (int c = 0; c < 3; ++c) {
            RecordingNode* n = add("q" + std::to_string(q) + "c" + std::to_string(c));
            n->setRenderingId(q);
            n->setCullMode(c);
        }
    collect();
    world->drawVisibleNodes();
    // Twelve nodes, one for each pairing of queue and cull mode, give 16 draws, because q0c1,
    // q0c2, q1c2 and q2c2 are drawn twice. q0c1, for example, comes in the opening group with the
    // depth test off and again later with it on.
    const std::vector<Event> expected = {
        {"q0c0", "draw", false, true}, {"q0c1", "draw", false, true}, {"q0c2", "draw", false, true},
        {"q1c0", "draw", true, true},  {"q1c2", "draw", true, true},  {"q2c0", "draw", false, true},
        {"q2c2", "draw", false, true}, {"q0c1", "draw", true, true},  {"q0c2", "draw", true, true},
        {"q1c1", "draw", true, true},  {"q1c2", "draw", true, true},  {"q2c1", "draw", true, true},
        {"q2c2", "draw", true, true},  {"q3c0", "draw", true, true},  {"q3c1", "draw", true, true},
        {"q3c2", "draw", true, true},
    };
    std::vector<Event> drawn;
    std::copy_if(log.begin(), log.end(), std::back_inserter(drawn), [](const Event& e) { return e.what == "draw"; });
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(world->getDrawnCount(), 16u);

    // Afterwards: no camera, and the whole 3D state marked for the next draw.
    RGraphicContext& context = pass.context;
    EXPECT_FALSE(context.getCurrentCamera());
    const RRenderState& state = context.renderState();
    EXPECT_EQ(state.alphaTest, 0);
    EXPECT_EQ(state.blendMode, 0);
    EXPECT_EQ(state.depthTest, 1);
    EXPECT_EQ(state.depthWriteOff, 1);
    EXPECT_EQ(state.dirty, RRenderState::kAll);
    EXPECT_EQ(context.currentProgram(), RGraphicContext::kNoProgram);
}

TEST_F(WorldFixture, EqualKeysDrawInAddressOrder)
{
    std::vector<RecordingNode*> nodes;
    for (int i = 0; i < 9; ++i)
        nodes.push_back(add(std::to_string(i)));
    // Collected in the reverse of the adding order, sorted by address.
    std::sort(nodes.begin(), nodes.end());
    collect();
    world->drawVisibleNodes();
    std::vector<std::string> expected;
    for (const RecordingNode* n : nodes)
        expected.push_back(n->name());
    EXPECT_EQ(draws(), expected);

    // A second pass re-sorts the same list in place.
    nodes.front()->setRenderPriority(1);
    log.clear();
    world->drawVisibleNodes();
    // The node with the lowest address now has the higher priority number and moves behind the
    // other eight, which keep their order.
    std::rotate(expected.begin(), expected.begin() + 1, expected.end());
    EXPECT_EQ(draws(), expected);
}

TEST_F(WorldFixture, TranslucentNodesDrawFarToNear)
{
    // The mask lies between near and far on z yet is expected after both, so blend mode 8 ranks
    // behind mode 0 before depth is compared. The two glass nodes come last and in the opposite
    // order to near and far.
    const struct {
        const char* name;
        float z;
        int32_t blend;
    } nodes[] = {{"near", 4, 0}, {"far", -100, 0}, {"glass near", 4, 1}, {"glass far", -100, 1},
                 {"mask", 0, 8}};
    for (const auto& n : nodes) {
        RecordingNode* node = add(n.name);
        node->setPositionXYZ(0, 0, n.z);
        node->setBlendMode(n.blend, 255);
    }
    collect();
    world->drawVisibleNodes();
    EXPECT_EQ(draws(), (std::vector<std::string>{"near", "far", "mask", "glass far", "glass near"}));
}

TEST_F(WorldFixture, HiddenNodesAreLeftAlone)
{
    RecordingNode* shown = add("shown");
    add("hidden")->setVisible(false);
    RecordingNode* idle = add("idle", false);
    collect();
    world->drawVisibleNodes();
    for (const char* name : {"shown", "idle"}) {
        std::vector<std::string> events;
        for (const Event& e : log)
            if (e.node == name)
                events.push_back(e.what);
        EXPECT_EQ(events, (std::vector<std::string>{"prepare", "draw", "after"})) << name;
    }
    EXPECT_EQ(log.size(), 6u) << "nothing for the hidden node";
    // The count and the rendered flag follow the return value of render(): idle is prepared,
    // called and finished like shown, but returns false.
    EXPECT_EQ(world->getDrawnCount(), 1u);
    EXPECT_TRUE(shown->rendered);
    EXPECT_FALSE(idle->rendered);
}

TEST_F(WorldFixture, NoCameraDrawsNothing)
{
    add("a");
    collect();
    // The tree and the fixture both hold the camera, so both have to let go before it dies.
    // getCamera() then comes back empty, which shows that setCamera keeps no owning reference.
    camera->detachFromParent();
    camera = nullptr;
    EXPECT_FALSE(world->getCamera());
    world->drawVisibleNodes();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world->getDrawnCount(), 0u);
}

TEST_F(WorldFixture, TreeChangeDuringThePassStopsTheList)
{
    // The hook drops a node that only the tree holds: the pass must not
    // reach it through the list again.
    RecordingNode* first = add("first");
    RecordingNode* victim = add("victim");
    // The lower render order sorts this node ahead of victim, so the hook runs while victim is
    // still waiting in the list.
    first->setRenderOrder(-1);
    first->preRenderHook = [this, victim] { world->removeChild(victim); };
    collect();
    world->drawVisibleNodes();
    // The hook runs before the node's own draw, so first is not drawn either, though it is still
    // in the tree.
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const Event& e) { return e.what == "after"; }), 0);
    EXPECT_FALSE(pass.context.getCurrentCamera());
    EXPECT_TRUE(world->treeChanged);

    // Collected again, the next pass draws.
    first->preRenderHook = nullptr;
    // The hook had to be cleared before this pass, as it still captures a pointer to the removed
    // victim.
    log.clear();
    collect();
    world->drawVisibleNodes();
    EXPECT_EQ(draws(), (std::vector<std::string>{"first"}));
}

TEST_F(WorldFixture, NodeWhoseDrawChangesTheTreeIsCountedWhenItDrew)
{
    for (const bool drew : {true, false}) {
        log.clear();
        RecordingNode* first = add("first", drew);
        RecordingNode* victim = add("victim");
        first->setRenderOrder(-1);
        first->duringRender = [this, victim] { world->removeChild(victim); };
        collect();
        world->drawVisibleNodes();
        EXPECT_EQ(draws(), (std::vector<std::string>{"first"})) << drew;
        EXPECT_EQ(world->getDrawnCount(), drew ? 1u : 0u) << drew;
        // Taking first out as well lets the next run start from the camera alone.
        world->removeChild(first);
    }
}

TEST(RWorldNodeDepth, DepthKeys)
{
    constexpr uint64_t kFar = 0xFFFFFFFF;
    // With a range of 100, distance is scaled to 32 bits and clamped: 50 * 0.01 gives 0x80000000,
    // while 100 and 300 both give 0xFFFFFFFF. Blend modes 1 and 2 invert the result, so 300 away
    // becomes 0. Depth mode 1 leaves out x, so {80, 0, 50} counts as 50; depth mode 2 or the flag
    // takes y alone, so a height of 25 gives 0x40000000.
    const struct {
        const char* name;
        RVector3 position;
        int32_t blend;
        int32_t depthMode;
        uint32_t flags;
        uint64_t depth;
    } cases[] = {
        {"at the camera", {0, 0, 0}, 0, 0, 0, 0},
        {"half the range", {0, 0, 50}, 0, 0, 0, 0x80000000},
        {"at the range", {0, 0, 100}, 0, 0, 0, kFar},
        {"beyond", {0, 300, 0}, 0, 0, 0, kFar},
        {"translucent beyond", {0, 0, -300}, 1, 0, 0, 0},
        {"translucent at the camera", {0, 0, 0}, 2, 0, 0, kFar},
        {"alpha tested is not inverted", {0, 0, 100}, 8, 0, 0, kFar},
        {"y-z plane", {80, 0, 50}, 0, 1, 0, 0x80000000},
        {"height only", {90, 0, 90}, 0, 2, 0, 0},
        {"height only by flag", {90, 0, 90}, 0, 0, RNode::kFlagDepthFromHeight, 0},
        {"height only, above", {0, 25, 90}, 0, 2, 0, 0x40000000},
    };
    for (const auto& c : cases) {
        const rs_ptr<RNode> node(new RNode);
        node->setPosition(c.position);
        node->setBlendMode(c.blend, 255);
        node->flags |= c.flags;
        const uint64_t before = node->renderKey;
        node->prepareRender(nullptr, {0, 0, 0}, 100.0f, 0.01f, c.depthMode);
        EXPECT_EQ(keyField(node->renderKey, 12, 32), c.depth) << c.name;
        // Bits outside 12 to 43 must come through unchanged. The comparison also relies on the
        // depth bits being zero beforehand, as they are in a new node.
        EXPECT_EQ(node->renderKey & ~(uint64_t(0xFFFFFFFF) << 12), before) << c.name;
    }
    // An unknown mode leaves the key as it was.
    const rs_ptr<RNode> node(new RNode);
    node->setPositionXYZ(0, 0, 50);
    // Differs from the 0x80000000 that a distance of 50 would give, so a write by the unknown mode
    // would show.
    node->renderKey |= uint64_t(5) << 12;
    node->prepareRender(nullptr, {0, 0, 0}, 100.0f, 0.01f, 3);
    EXPECT_EQ(keyField(node->renderKey, 12, 32), 5u);
}

}
