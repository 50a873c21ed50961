#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RFrameBuffer.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RNode.h"

// A world-pass node that switches the render target: drawn, it begins its
// frame buffer (clearing it when asked) or, without one, ends the current
// target. Two of them at the ends of a queue and group bracket everything
// between into the frame buffer.
class RRenderTargetNode : public RNode {
public:
    using DrawCallback = std::function<void(const rs_ptr<RFrameBuffer>&)>;

    RRenderTargetNode();
    ~RRenderTargetNode() override = default;

    // "RRenderTargetNode" once the game's set-up initialises it.
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // Stores the target and shows the node; the two option bytes are only kept.
    void setTarget(const rs_ptr<RFrameBuffer>& target, bool clearOnBegin, uint8_t option2, uint8_t option3);
    // Sorts the node first or last inside its queue and group.
    void setSortKeyMin();
    void setSortKeyMax();

    bool render() override;
    // Begins the target (clearing it when asked) or, for null, ends the current one.
    static void switchTarget(const rs_ptr<RFrameBuffer>& target, bool clear);
    // The node has no transform of its own.
    void updateTransform(bool withBounds, RCameraNode* camera) override;
    rs_ptr<RNode> clone() const override;

    rs_ptr<RFrameBuffer> target;
    bool clearOnBegin = false;
    uint8_t option2 = 0;
    uint8_t option3 = 0;
    DrawCallback onDraw;

private:
    RRenderTargetNode(const RRenderTargetNode& other);
};
