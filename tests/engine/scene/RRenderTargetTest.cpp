/*
 * Checks the nodes that switch frame buffers in the middle of a sorted draw. A node given a target
 * binds it when rendered, and one given a null target returns to the window, so a pair of them
 * encloses the sprites that are to land in a texture. That works only if their sort keys fall
 * before and after each node of the same queue and group, which the second test checks without GL.
 * The last test runs a whole pass and reads pixels back from the window.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/RAppBase.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RScreenCompositor.h"
#include "engine/scene/RRenderTargetNode.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/scene/RSprite.h"
#include "tests/support/Gl2dScreens.h"

namespace {

using qx::test::Gl2dScreens;

// Packed with alpha in the top byte and red in the lowest, the order in which RGBA bytes read as a
// little-endian word.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlack = 0xFF000000;

// The EXPECT checks do not stop the function, so a failed setup is reported and the frame buffer
// is still returned.
rs_ptr<RFrameBuffer> windowSizedTarget()
{
    rs_ptr<RTexture> texture = new RTexture();
    EXPECT_TRUE(texture->setup(Gl2dScreens::kWidth, Gl2dScreens::kHeight, Gl2dScreens::kWidth,
                               Gl2dScreens::kHeight, RPixelFormat::RGBA8888, false));
    // The GL texture takes the zeroed image now, not over what is drawn into it.
    texture->upload();
    rs_ptr<RFrameBuffer> fb = new RFrameBuffer();
    EXPECT_TRUE(fb->setTexture(texture));
    return fb;
}

} // namespace

TEST(RRenderTargetNodeTest, WithoutATargetTheNodeNeverDraws)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    // A node draws only if its pass mask shares a bit with this one. With all four low bits set,
    // the mask stays out of the way until the end of the test, where the node's own mask is
    // cleared.
    screens.context().planarShadow().passMask = 0xF;
    const rs_ptr<RRenderTargetNode> node = new RRenderTargetNode();
    EXPECT_EQ(node->getNodeKind(), RNodeKind::kRenderTarget);
    EXPECT_NE(node->renderKey & RRenderKeyLayout::kHidden, 0u);
    // Making the node visible is not enough: until setTarget has been called, render still
    // refuses.
    node->setVisible(true);
    EXPECT_FALSE(node->render());

    int32_t calls = 0;
    // The callback adds 10 when it is given a frame buffer and 1 when it is not, so one begin and
    // one end give 10 + 1 = 11. Any other total shows a missing, repeated or mistaken call.
    node->onDraw = [&calls](const rs_ptr<RFrameBuffer>& fb) { calls += fb ? 10 : 1; };
    const rs_ptr<RFrameBuffer> fb = windowSizedTarget();
    node->setTarget(fb, true, 7, 9);
    EXPECT_EQ(node->renderKey & RRenderKeyLayout::kHidden, 0u);
    EXPECT_TRUE(node->render());
    EXPECT_EQ(RFrameBuffer::currentTarget(), fb);

    // The copy shares the target and keeps the callback.
    const rs_ptr<RNode> copy = node->clone();
    ASSERT_EQ(copy->getNodeKind(), RNodeKind::kRenderTarget);
    const auto& end = static_cast<RRenderTargetNode&>(*copy);
    EXPECT_EQ(end.target, fb);
    EXPECT_TRUE(end.clearOnBegin);
    EXPECT_EQ(end.option3, 9);

    // A null target is a valid setting and differs from never having called setTarget: the node
    // draws, and doing so unbinds the current target.
    node->setTarget(nullptr, false, 0, 0);
    EXPECT_TRUE(node->render());
    EXPECT_FALSE(RFrameBuffer::currentTarget());
    EXPECT_EQ(calls, 11);

    // A pass mask that misses the context's draws nothing.
    node->setPassMask(0);
    EXPECT_FALSE(node->render());
    EXPECT_EQ(calls, 11);
}

TEST(RRenderTargetNodeTest, SortKeysBracketTheirQueueAndGroup)
{
    const rs_ptr<RRenderTargetNode> first = new RRenderTargetNode();
    const rs_ptr<RRenderTargetNode> last = new RRenderTargetNode();
    // Both markers share the rendering id and group of the nodes compared below, so only the lower
    // parts of the key can decide the order.
    for (RRenderTargetNode* n : {first.get(), last.get()}) {
        n->setTarget(nullptr, false, 0, 0);
        n->setRenderingId(3);
        n->setRenderGroup(8);
    }
    first->setSortKeyMin();
    last->setSortKeyMax();
    struct Case {
        int32_t blend;
        int32_t priority;
        int32_t order;
    };
    // Priority and order include the extremes -256 and 255, where a marker key that is not truly
    // the smallest or largest would be overtaken. The blend modes vary as well, since they also
    // take part in the key.
    const Case cases[] = {{0, -256, -256}, {0, 255, 255}, {8, 0, 0}, {1, 255, 255}, {4, -256, 3}, {32, 100, -7}};
    for (const Case& c : cases) {
        const rs_ptr<RNode> node = new RNode();
        node->setRenderingId(3);
        node->setRenderGroup(8);
        node->setBlendMode(c.blend, 255);
        node->setRenderPriority(c.priority);
        node->setRenderOrder(c.order);
        node->setVisible(true);
        EXPECT_LE(first->renderKey, node->renderKey) << c.blend;
        EXPECT_GE(last->renderKey, node->renderKey) << c.blend;
    }
}

TEST(RRenderTargetSpriteTest, APairDrawsIntoAFrameBufferThatASpriteShows)
{
    QX_REQUIRE_GL_CONTEXT();
    Gl2dScreens screens;
    ASSERT_TRUE(screens.started());
    R2dScreen& screen = *screens.main;
    const rs_ptr<RFrameBuffer> fb = windowSizedTarget();
    // The markers enclose group 3, so sprites of that group go into the frame buffer. The sprite
    // showing the result uses group 6 and is drawn after the target has ended.
    RScreenCompositor::SpritePass pass = RScreenCompositor::makeSpritePass(&screen, fb, true, 0, 3);
    ASSERT_TRUE(pass.first && pass.second);
    EXPECT_EQ(pass.first->getObjectType(), 2);
    EXPECT_FALSE(pass.first->isSprite());
    int32_t calls = 0;
    pass.second->drawFunction = [](const rs_ptr<RObject>& argument) { EXPECT_TRUE(argument); };
    pass.second->drawArgument = fb;
    pass.first->onDraw = [&calls](const rs_ptr<RFrameBuffer>&) { ++calls; };

    const rs_ptr<RTexture> red = Gl2dScreens::makeSolid(32, 32, kRed);
    std::vector<rs_ptr<RSprite>> inside;
    // Two 32-pixel sprites side by side cover x from 100 to 164 and y from 100 to 132 inside the
    // target.
    for (float x : {100.0f, 132.0f}) {
        rs_ptr<RSprite> s = new RSprite(1);
        s->setScreen(&screen);
        s->setTexture(red);
        s->setPositionXY(x, 100.0f);
        s->setRenderingId(0);
        s->setRenderGroup(3);
        s->setVisible(true);
        inside.push_back(s);
    }
    const rs_ptr<RSprite> shown = new RSprite(1);
    shown->setScreen(&screen);
    shown->setTexture(fb->texture());
    // GL stores a rendered texture with its bottom row first, so it is flipped to show the right
    // way up in the window.
    shown->setFlipY(true);
    shown->setPositionXY(300.0f, 0.0f);
    shown->setRenderingId(0);
    shown->setRenderGroup(6);
    shown->setVisible(true);

    // The window that ending the last target returns to.
    RAppBase::onResize(Gl2dScreens::kWidth, Gl2dScreens::kHeight);
    Gl2dScreens::clear();
    Gl2dScreens::frame(screen);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(RFrameBuffer::currentTarget());
    // The sprites went to the texture, so their own place in the window stays black. The texture
    // is shown 300 pixels to the right: 410 and 450 are 110 and 150 inside it, one in each red
    // sprite, while y = 140 lies below both.
    EXPECT_EQ(Gl2dScreens::pixel(110, 110), kBlack);
    EXPECT_EQ(Gl2dScreens::pixel(410, 110), kRed);
    EXPECT_EQ(Gl2dScreens::pixel(450, 110), kRed);
    EXPECT_EQ(Gl2dScreens::pixel(410, 140), kBlack);

    // A hidden start marker switches nothing.
    pass.first->setVisible(false);
    EXPECT_FALSE(pass.first->render());
}
