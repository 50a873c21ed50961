/*
 * Tests the shared atlas in which members reserve space and have their nodes drawn. reserve()
 * finds free grid cells in a buffer or opens another buffer; render() then gives the member's
 * nodes and some helper sprites ordered keys on the main screen, and the next frame draws them
 * into the atlas. releasePending() later takes that drawing down while region and pixels remain.
 * The order reserver is shared by all tests, so the fixture resets it.
 */
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/RRenderOrderReserver.h"
#include "engine/render/RRenderdTexBuffer.h"
#include "engine/render/RRenderdTexReserveMember.h"
#include "engine/scene/RRenderTargetSprite.h"
#include "engine/scene/RSprite.h"
#include "tests/engine/render/ScreensTest.h"

namespace {

using qx::test::Gl2dScreens;

// Read as RGBA bytes on a little-endian machine, the lowest byte is red and the highest alpha.
constexpr uint32_t kRed = 0xFF0000FF;

// A member of fixed size whose nodes the test fills in directly. node() does not check its index,
// so it must stay below nodeCount(). releasedCount records how often the released() callback came.
class TestMember : public RRenderdTexReserveMember {
public:
    TestMember(float w, float h, uint16_t group = 0) : m_width(w), m_height(h), m_group(group) {}
    float width() const override { return m_width; }
    float height() const override { return m_height; }
    rs_ptr<R2dRenderObject> node(int32_t i) const override { return nodes[size_t(i)]; }
    int32_t nodeCount() const override { return static_cast<int32_t>(nodes.size()); }
    uint16_t groupId() const override { return m_group; }
    void released() override { ++releasedCount; }

    std::vector<rs_ptr<R2dRenderObject>> nodes;
    int32_t releasedCount = 0;

private:
    float m_width;
    float m_height;
    uint16_t m_group;
};

// A cell range whose end is exclusive: {0, 0, 2, 1} covers columns 0 and 1 of row 0, and the next
// member can start at column 2.
struct Cells {
    int32_t x0, y0, x1, y1;
};

void expectCells(const RRenderdTexRegion& r, Cells c)
{
    EXPECT_NE(r.id, 0u);
    EXPECT_EQ(r.x0, c.x0);
    EXPECT_EQ(r.y0, c.y0);
    EXPECT_EQ(r.x1, c.x1);
    EXPECT_EQ(r.y1, c.y1);
}

// The counter that key bits 29 to 54 hold.
uint32_t counterOf(const R2dRenderObject& o)
{
    // The mask has 26 bits, as many as 29 to 54 span, so the cast loses nothing.
    return uint32_t((o.renderKey >> 29) & 0x3FFFFFF);
}

// A pixel of the atlas, y down from the top as drawn.
uint32_t atlasPixel(const RRenderdTexBuffer& buffer, int32_t x, int32_t y)
{
    uint32_t value = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.frameBuffer->glName());
    // GL counts rows from the bottom, so y = 0 has to read row kTextureHeight - 1.
    glReadPixels(x, RRenderdTexBuffer::kTextureHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &value);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return value;
}

class RRenderdTexBufferTest : public qx::test::ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's SetUp, so it has to be
        // checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        RRenderOrderReserver::instance().reset();
    }

};

} // namespace

TEST_F(RRenderdTexBufferTest, PlacementInTheGrid)
{
    TestMember first(100, 30);
    ASSERT_TRUE(RRenderdTexBuffer::reserve(first, nullptr));
    expectCells(first.region, {0, 0, 2, 1});
    // The content starts one pixel inside its cells: right is 1 + 100 and bottom 1 + 30. The texel
    // edges lie half a texel further in, 1 + 0.5, and the vertical one is measured from the other
    // end.
    EXPECT_FLOAT_EQ(first.region.pixelLeft, 1.0f);
    EXPECT_FLOAT_EQ(first.region.pixelTop, 1.0f);
    EXPECT_FLOAT_EQ(first.region.pixelRight, 101.0f);
    EXPECT_FLOAT_EQ(first.region.pixelBottom, 31.0f);
    EXPECT_FLOAT_EQ(first.region.texelLeft, 1.5f);
    EXPECT_FLOAT_EQ(first.region.texelTop, 718.5f);
    ASSERT_TRUE(first.buffer);
    EXPECT_TRUE(first.buffer->dirty);

    TestMember second(80, 45);
    ASSERT_TRUE(RRenderdTexBuffer::reserve(second, nullptr));
    // A member of 80 x 45 fits one cell, while the 100 wide one needed two.
    expectCells(second.region, {2, 0, 3, 1});
    EXPECT_EQ(second.buffer, first.buffer);

    // Too large for what is left: a buffer of its own, the whole grid.
    TestMember huge(5000, 5000);
    ASSERT_TRUE(RRenderdTexBuffer::reserve(huge, nullptr));
    expectCells(huge.region, {0, 0, 16, 16});
    EXPECT_NE(huge.buffer, first.buffer);

    // Released cells serve the next member of that size.
    const rs_ptr<RRenderdTexBuffer> buffer = first.buffer;
    // The local reference keeps the buffer alive, so the later comparison cannot match a new
    // buffer at a reused address.
    first.release();
    EXPECT_FALSE(first.buffer);
    TestMember again(100, 30);
    ASSERT_TRUE(RRenderdTexBuffer::reserve(again, nullptr));
    EXPECT_EQ(again.buffer, buffer);
    expectCells(again.region, {0, 0, 2, 1});

    // A group that names no screen is never placed.
    TestMember nowhere(10, 10, 9);
    EXPECT_FALSE(RRenderdTexBuffer::reserve(nowhere, nullptr));
    EXPECT_EQ(nowhere.region.id, 0u);
    EXPECT_FALSE(nowhere.buffer);
}

// Members of 2000 x 2000 take a whole buffer each, so after kMaxBuffers of them even 10 x 10 finds
// no room. Destroying one member is enough to give its space back.
TEST_F(RRenderdTexBufferTest, TheThirtyThirdBufferIsRefused)
{
    std::vector<std::unique_ptr<TestMember>> members;
    for (int32_t i = 0; i < RRenderdTexBuffer::kMaxBuffers; ++i) {
        members.push_back(std::make_unique<TestMember>(2000, 2000));
        ASSERT_TRUE(RRenderdTexBuffer::reserve(*members.back(), nullptr)) << i;
    }
    TestMember last(10, 10);
    EXPECT_FALSE(RRenderdTexBuffer::reserve(last, nullptr));
    members.pop_back();
    EXPECT_TRUE(RRenderdTexBuffer::reserve(last, nullptr));
}

TEST_F(RRenderdTexBufferTest, APassKeysItsObjectsInOrderAndDrawsIntoTheRegion)
{
    const rs_ptr<RTexture> red = Gl2dScreens::makeSolid(100, 30, kRed);
    TestMember a(100, 30);
    TestMember b(60, 20);
    for (TestMember* m : {&a, &b}) {
        rs_ptr<RSprite> s = new RSprite(1);
        s->setTexture(red);
        s->setSourceRect(0, 0, m->width(), m->height());
        m->nodes.push_back(s);
        ASSERT_TRUE(RRenderdTexBuffer::reserve(*m, nullptr));
    }
    RRenderdTexBuffer& buffer = *a.buffer;
    ASSERT_TRUE(buffer.render());
    // Set by hand so that releasePending() below picks this buffer up.
    buffer.dirty = 0;
    buffer.pendingRelease = 1;
    // The expected drawing order: each member's clear comes right before its own node, and the
    // begin and end sprites enclose both members.
    const R2dRenderObject* order[] = {buffer.beginSprite.get(), a.clearSprite.get(), a.nodes[0].get(),
                                      b.clearSprite.get(),      b.nodes[0].get(),    buffer.endSprite.get()};
    uint32_t previous = 0;
    for (const R2dRenderObject* o : order) {
        ASSERT_TRUE(o);
        EXPECT_EQ(o->renderKey >> 61, 0u);
        EXPECT_EQ((o->renderKey >> 57) & 0xF, 6u);
        // Starting from 0, this also requires the first counter to be nonzero.
        EXPECT_GT(counterOf(*o), previous);
        previous = counterOf(*o);
        EXPECT_EQ(o->screen, screens->main.get());
    }
    EXPECT_TRUE(a.drawn);

    Gl2dScreens::clear();
    Gl2dScreens::frame(*screens->main);
    const RRenderdTexRegion& r = a.region;
    EXPECT_EQ(atlasPixel(buffer, int32_t(r.pixelLeft) + 5, int32_t(r.pixelTop) + 5), kRed);
    // Five pixels past the right edge is still inside the member's two cells, so this shows that
    // the clear ran and the sprite did not spill over.
    EXPECT_EQ(atlasPixel(buffer, int32_t(r.pixelRight) + 5, int32_t(r.pixelTop) + 5) & 0xFF, 0u);
    // The member drew into the atlas, not into the window.
    EXPECT_EQ(Gl2dScreens::pixel(int32_t(r.pixelLeft) + 5, int32_t(r.pixelTop) + 5), 0xFF000000u);

    // Next frame the drawing is taken down; the pixels stay.
    RRenderdTexBuffer::releasePending();
    EXPECT_TRUE(a.nodes[0]->isHidden());
    EXPECT_FALSE(a.clearSprite);
    EXPECT_FALSE(buffer.beginSprite);
    EXPECT_EQ(a.releasedCount, 1);
    // Only the drawing was released; the member keeps its place in the atlas.
    EXPECT_NE(a.region.id, 0u);
    Gl2dScreens::frame(*screens->main);
    EXPECT_EQ(atlasPixel(buffer, int32_t(r.pixelLeft) + 5, int32_t(r.pixelTop) + 5), kRed);
}
