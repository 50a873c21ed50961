/*
 * Tests of the screen compositor: the render target nodes and markers it adds, the groups they are
 * drawn in, and the picture that comes out. setupCompositor builds it on the fixture's root node
 * and main screen, build may run again on top of that, and teardown takes the nodes and markers
 * away. The last test draws one sprite without the compositor and again through it, then compares
 * pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/render/RFrameBuffer.h"
#include "engine/render/RScreenCompositor.h"
#include "engine/scene/RModelNode.h"
#include "engine/scene/RNode.h"
#include "engine/scene/RParticleEmitterNode.h"
#include "engine/scene/RRenderTargetNode.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/scene/RSprite.h"
#include "tests/engine/render/ScreensTest.h"

namespace {

using qx::test::Gl2dScreens;

// The queue is held in bits 61 and 62 of the render key, so it ranges from 0 to 3.
uint32_t queueOf(const RRenderObject& o) { return uint32_t((o.renderKey >> 61) & 0x3); }
// The group is held in the four bits just below the queue, 57 to 60, so it ranges from 0 to 15.
// Queue 3 with group 8 is (3 << 61) | (8 << 57).
uint32_t groupOf(const RRenderObject& o) { return uint32_t((o.renderKey >> 57) & 0xF); }

// Counts direct children only; targets deeper in the tree are not seen.
int32_t targetChildren(const RNode& root)
{
    int32_t n = 0;
    for (const RNode* c = root.getFirstChild(); c; c = c->getNextSibling())
        n += c->getNodeKind() == RNodeKind::kRenderTarget ? 1 : 0;
    return n;
}

// Objects of the screen by type after a collection: markers (2), sprites (1).
std::pair<int32_t, int32_t> screenObjects(R2dScreen& screen)
{
    // drawArray and drawCount are read straight after the collection, so that they describe the
    // screen as it is now.
    screen.collectObjects(0.0f);
    std::pair<int32_t, int32_t> n{0, 0};
    for (uint32_t i = 0; i < screen.drawCount; ++i) {
        const int32_t type = screen.drawArray[i]->getObjectType();
        n.first += type == 2 ? 1 : 0;
        n.second += type == 1 ? 1 : 0;
    }
    return n;
}

using RScreenCompositorTest = qx::test::CompositorScreensTest;

// Four blocks of colour drawn 1:1, so that a shift below a pixel changes no sample.
rs_ptr<RTexture> sceneTexture()
{
    return Gl2dScreens::makeTexture(400, 400, [](int32_t x, int32_t y) {
        static const uint32_t colours[4] = {0xFF2040C0, 0xFF80E010, 0xFFF0F0F0, 0xFF102030};
        // Integer division picks the block: x = 250, y = 50 gives 0 x 2 + 1, the second colour.
        return colours[(y / 200) * 2 + x / 200];
    });
}

rs_ptr<RSprite> sceneSprite(R2dScreen& screen, const rs_ptr<RTexture>& texture)
{
    rs_ptr<RSprite> s = new RSprite(1);
    s->setScreen(&screen);
    s->setTexture(texture);
    s->setPositionXY(200.0f, 100.0f);
    s->setRenderingId(0);
    // Group 1 lies just below group 2, where the compositor puts its scene end marker.
    s->setRenderGroup(1);
    s->setVisible(true);
    return s;
}

} // namespace

TEST_F(RScreenCompositorTest, BuildingAgainLeavesOneSetOfMarkers)
{
    setupCompositor();
    EXPECT_EQ(targetChildren(*root), 4);
    const std::pair<int32_t, int32_t> first = screenObjects(*screens->main);
    // Three markers fit the scene end marker plus the pair of the distortion sprite pass, and the
    // two sprites are the scene and overlay display sprites.
    EXPECT_EQ(first.first, 3);
    EXPECT_EQ(first.second, 2);
    // Built again with no teardown in between: the counts must stay as they were, or passes would
    // run twice.
    RScreenCompositor::build();
    EXPECT_EQ(targetChildren(*root), 4);
    EXPECT_EQ(screenObjects(*screens->main), first);

    const RScreenCompositor::NodePass distort = RScreenCompositor::distortNodePass();
    ASSERT_TRUE(distort.first && distort.second);
    EXPECT_EQ(distort.first->target, RScreenCompositor::distortMap());
    // The first node of a pass carries the target to draw into. The second has none and ends the
    // pass.
    EXPECT_FALSE(distort.second->target);
    EXPECT_EQ(queueOf(*distort.first), 3u);
    EXPECT_EQ(groupOf(*distort.first), 8u);
    EXPECT_EQ(groupOf(*RScreenCompositor::overlayNodePass().first), 9u);
    EXPECT_EQ(groupOf(*RScreenCompositor::sceneEndMarker()), 2u);
    EXPECT_EQ(groupOf(*RScreenCompositor::distortSpritePass().first), 4u);

    // Both display sprites at scale 1 when the composition is screen 0's size.
    for (const rs_ptr<RSprite>& s : {RScreenCompositor::sceneDisplaySprite(), RScreenCompositor::overlayDisplaySprite()}) {
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(s->scale[0], 1.0f);
        EXPECT_FLOAT_EQ(s->scale[1], 1.0f);
        EXPECT_EQ(groupOf(*s), 5u);
    }
    EXPECT_EQ(RScreenCompositor::sceneDisplaySprite()->mode, 4);
    EXPECT_FLOAT_EQ(RScreenCompositor::sceneDisplaySprite()->modeParams[1], 0.096f);
    EXPECT_EQ(RScreenCompositor::overlayDisplaySprite()->blendMode(), 32);
    EXPECT_EQ(RScreenCompositor::sceneTarget()->texture()->imageWidth(), Gl2dScreens::kWidth);

    RScreenCompositor::teardown();
    EXPECT_EQ(targetChildren(*root), 0);
    EXPECT_EQ(screenObjects(*screens->main).first, 0);
}

TEST_F(RScreenCompositorTest, DistortionParticlesBeforeAndAfterSetup)
{
    const rs_ptr<RParticleEmitterNode> early = new RParticleEmitterNode();
    early->setRenderGroup(4);
    early->setVisible(true);
    // The result is the group the emitter ends up in. Before the setup there is no pass to join,
    // so it keeps its own group 4, is hidden and gets no parent.
    EXPECT_EQ(RScreenCompositor::attachParticleToDistortPass(*early, true), 4);
    EXPECT_NE(early->renderKey & RRenderKeyLayout::kHidden, 0u);
    EXPECT_EQ(groupOf(*early), 4u);
    EXPECT_FALSE(early->getParent());

    setupCompositor();
    // The same call after the setup moves the emitter to group 8 and, as it had no parent, hangs
    // it under the root.
    EXPECT_EQ(RScreenCompositor::attachParticleToDistortPass(*early, true), 8);
    EXPECT_EQ(queueOf(*early), 3u);
    EXPECT_EQ(groupOf(*early), 8u);
    EXPECT_EQ(early->getParent(), root.get());
    // The group stays locked.
    early->setRenderGroup(2);
    EXPECT_EQ(groupOf(*early), 8u);

    // A model node already in a tree stays where it is.
    const rs_ptr<RNode> parent = new RNode();
    const rs_ptr<RModelNode> model = new RModelNode(rs_ptr<RNode>(new RNode()));
    parent->addChild(model.get());
    EXPECT_EQ(RScreenCompositor::attachModelToDistortPass(*model, false), 8);
    EXPECT_EQ(queueOf(*model), 3u);
    EXPECT_EQ(groupOf(*model), 8u);
    EXPECT_EQ(model->getParent(), parent.get());
}

TEST_F(RScreenCompositorTest, AFrameThroughTheCompositorLooksLikeTheSceneDrawnStraight)
{
    // Set before both frames, so that they are drawn under the same setting.
    screens->context().planarShadow().passMask = 0xF;
    const rs_ptr<RTexture> texture = sceneTexture();
    std::vector<uint32_t> straight;
    // The first four points are 200 pixels apart in x and y, the side of one colour block.
    const int32_t samples[][2] = {{250, 150}, {450, 150}, {250, 350}, {450, 350}, {50, 50}, {700, 600}};
    {
        // The inner scope drops this sprite before the compositor is set up; the second frame uses
        // a new one.
        const rs_ptr<RSprite> s = sceneSprite(*screens->main, texture);
        Gl2dScreens::clear();
        Gl2dScreens::frame(*screens->main);
        for (const auto& p : samples)
            straight.push_back(Gl2dScreens::pixel(p[0], p[1]));
    }
    setupCompositor();
    const rs_ptr<RSprite> s = sceneSprite(*screens->main, texture);
    Gl2dScreens::clear();
    // What the game's draw and the world pass do: the scene target first,
    // then queue 3 group 8 leaves the neutral map.
    RScreenCompositor::bindTarget(1, RScreenCompositor::sceneTarget());
    EXPECT_EQ(RScreenCompositor::sceneTarget()->drawBufferMode(), 1);
    const RScreenCompositor::NodePass distort = RScreenCompositor::distortNodePass();
    // The order matters: the first node binds the distortion map, and the second leaves it so that
    // the frame goes on into the scene target.
    EXPECT_TRUE(distort.first->render());
    EXPECT_TRUE(distort.second->render());
    Gl2dScreens::frame(*screens->main);
    RScreenCompositor::bindTarget(1, nullptr);
    // A depth of zero shows that no target is left bound and that the pixels read below are those
    // of the window.
    EXPECT_EQ(RFrameBuffer::targetDepth(), 0u);
    for (size_t i = 0; i < std::size(samples); ++i) {
        const uint32_t got = Gl2dScreens::pixel(samples[i][0], samples[i][1]);
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int32_t((got >> (8 * c)) & 0xFF) - int32_t((straight[i] >> (8 * c)) & 0xFF)), 2)
                << i << " channel " << c << std::hex << " got " << got << " want " << straight[i];
    }
}
