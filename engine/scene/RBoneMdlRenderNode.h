#pragma once

#include <cstdint>

#include "engine/scene/RNode.h"

class RBoneMdlNode;

// One render pass of a bone-model node, so that the world pass sorts the
// passes of all models by their keys: 1 opaque, 2 alpha-tested, 3
// translucent, 4 blended by the part, 5 the highlight overlay.
class RBoneMdlRenderNode : public RNode {
public:
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RBoneMdlRenderNode", 640 blocks per chunk once the game's set-up initialises it.
    static constinit RObjectPool s_pool;

    RBoneMdlRenderNode(RBoneMdlNode* owner, int32_t pass);

    void prepareRender(RCameraNode* camera, const RVector3& cameraPosition, float range, float invRange,
                       int32_t depthMode) override;
    bool render() override;
    void updateTransform(bool withBounds, RCameraNode* camera) override;
    void computeBounds() override;

    int32_t pass() const { return m_pass; }
    // The owner lets go of its passes as it dies.
    void detachOwner() { m_owner = nullptr; }

private:
    RBoneMdlNode* m_owner;
    int32_t m_pass;
};
