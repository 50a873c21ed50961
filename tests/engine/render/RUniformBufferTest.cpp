/*
 * Checks that a uniform buffer joins a shared list when made, stays there for the configured
 * number of frame ends after its last user lets go, and then leaves it. It also checks the
 * memory's 64-byte alignment and the empty buffer.
 */
#include "engine/render/RUniformBuffer.h"

#include "engine/render/RGraphicContext.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(RUniformBufferTest, LivesInItsListForTheKeepAliveFramesAfterItsLastUser)
{
    RGraphicContext context;
    context.setKeepAliveFrames(2);
    RKeepAliveList& list = RKeepAliveList::uniformBuffers();
    const size_t before = list.size();

    rs_ptr<RUniformBuffer> buffer(new RUniformBuffer(1440 * 4));
    ASSERT_NE(buffer->data(), nullptr);
    EXPECT_EQ(buffer->size(), 1440 * 4);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer->data()) % 64, 0u);
    EXPECT_EQ(buffer->keepAliveCount(), 2);
    EXPECT_EQ(list.size(), before + 1);

    // Held by a user: frames do not count down.
    list.releaseIdle();
    EXPECT_EQ(buffer->keepAliveCount(), 2);

    // Valid after the reset because the list still holds the buffer; it must not be used past the
    // third releaseIdle.
    RUniformBuffer* raw = buffer.get();
    buffer.reset();
    list.releaseIdle();
    list.releaseIdle();
    EXPECT_EQ(raw->keepAliveCount(), 0);
    EXPECT_EQ(list.size(), before + 1);
    list.releaseIdle();
    EXPECT_EQ(list.size(), before);
}

TEST(RUniformBufferTest, AnEmptyBufferHasNoBlock)
{
    rs_ptr<RUniformBuffer> buffer(new RUniformBuffer(0));
    EXPECT_EQ(buffer->data(), nullptr);
    EXPECT_EQ(buffer->size(), 0);
    EXPECT_EQ(buffer->keepAliveCount(), 0);
}

} // namespace
