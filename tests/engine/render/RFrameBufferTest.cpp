/*
 * Drives RFrameBuffer against a real GL context and reads back bindings, viewports and pixels.
 * Targets form a stack shared by the whole class: begin pushes one and binds it, end returns to
 * the one below or, when none is left, to the window with the viewport of the current screen. The
 * fixture begins screen 0 first, because that decides which viewport the last end restores. Other
 * tests follow the writing and dirty flags of the target's texture, which decide whether its CPU
 * image may still be uploaded.
 */
#include <GL/glew.h>

#include "engine/render/RFrameBuffer.h"

#include "engine/app/RAppBase.h"
#include "engine/render/RPixelFormat.h"
#include "engine/render/RTexture.h"
#include "tests/engine/render/PipelineTestContext.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using qx::test::GlCallRecorder;

namespace {

// GL gives x, y, width and height, with y counted from the bottom of the window.
std::array<GLint, 4> viewport()
{
    std::array<GLint, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

// Name 0 is the window's own frame buffer, which is how the tests see that no target is bound.
GLuint boundFrameBuffer()
{
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return static_cast<GLuint>(name);
}

// The image size is the part in use and the other pair is the texture's full size; they differ in
// some tests to show which one a call takes.
rs_ptr<RTexture> targetTexture(int32_t imageWidth, int32_t imageHeight, int32_t width, int32_t height)
{
    rs_ptr<RTexture> texture = new RTexture();
    EXPECT_TRUE(texture->setup(imageWidth, imageHeight, width, height, RPixelFormat::RGBA8888, true));
    return texture;
}

rs_ptr<RFrameBuffer> target(int32_t imageWidth, int32_t imageHeight, int32_t width, int32_t height)
{
    rs_ptr<RFrameBuffer> fb = new RFrameBuffer();
    EXPECT_TRUE(fb->setTexture(targetTexture(imageWidth, imageHeight, width, height)));
    return fb;
}

// Drawing screen 0, whose viewport lies at (10, 20), 300 x 200.
class RFrameBufferTest : public qx::test::PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before context() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        context().setViewportOffset(0, {10, 20});
        context().setViewportSize(0, {300, 200});
        context().beginScreen(0);
    }
};

} // namespace

TEST_F(RFrameBufferTest, NestedTargetsReturnToThePreviousOneThenTheScreen)
{
    const rs_ptr<RFrameBuffer> a = target(40, 30, 64, 32);
    const rs_ptr<RFrameBuffer> b = target(16, 16, 16, 16);
    ASSERT_TRUE(a->begin());
    ASSERT_TRUE(b->begin());
    EXPECT_EQ(boundFrameBuffer(), b->glName());
    EXPECT_EQ(RFrameBuffer::targetDepth(), 2u);

    EXPECT_TRUE(RFrameBuffer::end());
    EXPECT_EQ(RFrameBuffer::currentTarget(), a);
    EXPECT_EQ(boundFrameBuffer(), a->glName());
    // The restored viewport is a's image size, 40 x 30, not its texture size of 64 x 32.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 40, 30}));
    EXPECT_FALSE(b->texture()->isWriting());
    EXPECT_TRUE(a->texture()->isWriting());

    EXPECT_TRUE(RFrameBuffer::end());
    EXPECT_EQ(RFrameBuffer::currentTarget(), nullptr);
    EXPECT_EQ(RFrameBuffer::targetDepth(), 0u);
    EXPECT_EQ(boundFrameBuffer(), 0u);
    const int32_t windowHeight = RAppBase::instance()->windowHeight();
    // The screen's offset counts from the top and GL's y from the bottom, hence the flip: a window
    // 720 high would give 720 - 20 - 200 = 500.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{10, windowHeight - 20 - 200, 300, 200}));
    EXPECT_FALSE(a->texture()->isWriting());
}

TEST_F(RFrameBufferTest, BeginningTheCurrentTargetAgainChangesNothing)
{
    const rs_ptr<RFrameBuffer> a = target(32, 32, 32, 32);
    ASSERT_TRUE(a->begin());
    // Recording starts after the first begin, so it sees just the repeated one.
    GlCallRecorder recorder;
    EXPECT_TRUE(a->begin());
    EXPECT_TRUE(recorder.calls().empty());
    // The repeated begin is not pushed, so a single end is enough to leave the target.
    EXPECT_EQ(RFrameBuffer::targetDepth(), 1u);
}

TEST_F(RFrameBufferTest, EndAllWithNothingBegunMakesNoGlCall)
{
    GlCallRecorder recorder;
    RFrameBuffer::endAll();
    EXPECT_TRUE(recorder.calls().empty());

    const rs_ptr<RFrameBuffer> a = target(32, 32, 32, 32);
    const rs_ptr<RFrameBuffer> b = target(32, 32, 32, 32);
    a->begin();
    b->begin();
    // One call unwinds both nested targets and goes back to the window.
    RFrameBuffer::endAll();
    EXPECT_EQ(RFrameBuffer::targetDepth(), 0u);
    EXPECT_EQ(boundFrameBuffer(), 0u);
}

TEST_F(RFrameBufferTest, DepthTakesTheTextureSizeAndTheViewportTheImageSize)
{
    const rs_ptr<RFrameBuffer> a = target(300, 200, 512, 256);
    GLint width = 0;
    GLint height = 0;
    // The size queries act on the bound renderbuffer, so the depth buffer is bound for them and
    // released afterwards.
    glBindRenderbuffer(GL_RENDERBUFFER, a->depthName());
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 256);
    ASSERT_TRUE(a->begin());
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 300, 200}));
}

TEST_F(RFrameBufferTest, WritingAndDirtyAfterAnEnd)
{
    const rs_ptr<RFrameBuffer> a = target(32, 32, 32, 32);
    const rs_ptr<RTexture> texture = a->texture();
    // A texture fresh from setup still has an image waiting for upload.
    EXPECT_TRUE(texture->isDirty());
    ASSERT_TRUE(a->begin());
    EXPECT_TRUE(texture->isWriting());
    // The pending image went to GL before the rendering.
    EXPECT_FALSE(texture->isDirty());
    RFrameBuffer::end();
    EXPECT_FALSE(texture->isWriting());

    // Sets both flags by hand to imitate a texture already being rendered to whose CPU image is
    // out of date.
    texture->setWriting(true);
    texture->setDirty(true);
    ASSERT_TRUE(a->begin());
    EXPECT_FALSE(texture->isDirty()) << "rendered pixels must not be overwritten by the stale image";
    RFrameBuffer::end();
    EXPECT_FALSE(texture->isWriting());
    EXPECT_FALSE(texture->isDirty());
}

TEST_F(RFrameBufferTest, PendingPixelsGoUnderTheRenderingAndABindKeepsIt)
{
    // Green differs from the white CPU image in red and blue, so a pixel tells which of the two
    // was written last.
    context().setClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    const rs_ptr<RFrameBuffer> a = target(8, 8, 8, 8);
    const rs_ptr<RTexture> texture = a->texture();
    texture->beginPixelWrite();
    std::memset(texture->pixels(), 0xFF, texture->dataSize());
    texture->endPixelWrite();
    // begin has to upload the pending image before anything is drawn; an upload at a later bind
    // would cover the rendering.
    ASSERT_TRUE(a->begin());
    // The CPU image reached GL: the target starts white.
    uint8_t pixel[4] = {};
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    a->clear();
    RFrameBuffer::end();
    // Binding the texture afterwards uploads nothing over the green.
    EXPECT_FALSE(texture->upload());
    const std::vector<uint8_t> texels = qx::test::GlTestContext::readTexture(texture->glName(), GL_RGBA, GL_UNSIGNED_BYTE);
    ASSERT_EQ(texels.size(), 8u * 8u * 4u);
    // Red is 0 in the green clear colour and 255 in the white image, so this would fail if the
    // image had been sent again.
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[1], 255);
}

TEST_F(RFrameBufferTest, FailedBeginsStayOnTheStack)
{
    rs_ptr<RFrameBuffer> empty = new RFrameBuffer();
    // Without a texture begin fails before anything is pushed, so no end is due.
    EXPECT_FALSE(empty->begin());
    EXPECT_EQ(RFrameBuffer::targetDepth(), 0u);
    EXPECT_FALSE(empty->setTexture(nullptr));

    // A texture without a pixel image.
    rs_ptr<RFrameBuffer> bare = new RFrameBuffer();
    ASSERT_TRUE(bare->setTexture(new RTexture()));
    EXPECT_FALSE(bare->begin());
    // Here begin fails too, but the target is on the stack all the same. The caller must still
    // call end, whatever begin returned.
    EXPECT_EQ(RFrameBuffer::currentTarget(), bare);
    EXPECT_TRUE(RFrameBuffer::end());
    EXPECT_EQ(RFrameBuffer::targetDepth(), 0u);
}

TEST_F(RFrameBufferTest, SetTextureAgainReplacesTheGlObject)
{
    const rs_ptr<RTexture> texture = targetTexture(32, 32, 32, 32);
    rs_ptr<RFrameBuffer> fb = new RFrameBuffer();
    ASSERT_TRUE(fb->setTexture(texture));
    const GLuint first = fb->glName();
    const GLuint depth = fb->depthName();
    ASSERT_TRUE(fb->setTexture(texture));
    // GL may hand a deleted name out again, so an equal name is no leak. The failure is an old
    // name that still exists while the buffer uses a new one.
    EXPECT_FALSE(glIsFramebuffer(first) && fb->glName() != first) << "the first object leaked";
    // The texture has the same size as before, so the depth buffer is kept.
    EXPECT_EQ(fb->depthName(), depth);

    ASSERT_TRUE(fb->setTexture(targetTexture(16, 16, 16, 16)));
    // At 16 x 16 the old depth buffer no longer fits; it may be reused or deleted but must not
    // live on under its old name beside a new one.
    EXPECT_FALSE(glIsRenderbuffer(depth) && fb->depthName() != depth);
    EXPECT_EQ(fb->drawBufferMode(), 1);
}

TEST_F(RFrameBufferTest, EndOutsideAScreenRestoresTheWholeWindow)
{
    // Takes the context out of the screen that SetUp began, so end has no screen viewport to go
    // back to.
    context().setupPipeline();
    const rs_ptr<RFrameBuffer> a = target(32, 32, 32, 32);
    a->begin();
    RFrameBuffer::end();
    const RAppBase* app = RAppBase::instance();
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, app->windowWidth(), app->windowHeight()}));
}

TEST_F(RFrameBufferTest, ClearFillsTheTargetWithTheScreenClearColour)
{
    context().setClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    const rs_ptr<RFrameBuffer> a = target(8, 8, 8, 8);
    ASSERT_TRUE(a->begin());
    a->clear();
    uint8_t pixel[4] = {};
    // The read comes before any end, since glReadPixels takes its pixels from the frame buffer
    // that is bound.
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    // Clearing leaves the whole render state marked dirty, not only the parts a clear touches.
    EXPECT_EQ(context().renderState().dirty, RRenderState::kAll);
}
