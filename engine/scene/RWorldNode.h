#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/RWeakPtr.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RNode.h"

// The root of a 3D world: the flat list of nodes to draw, rebuilt from the
// tree whenever it changed, and a weak reference to the current camera.
// The list holds plain pointers and keeps nothing alive.
//
// Once per frame the owner, after updating geometry, tests treeChanged and
// when it is set calls clearNodeList, collectVisible (this world) and
// clears it; then drawVisibleNodes.
class RWorldNode : public RNode {
public:
    static constexpr uint32_t kListCapacity = 4096;

    RWorldNode();
    ~RWorldNode() override;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // A world cannot be copied.
    rs_ptr<RNode> clone() const override;

    void setCamera(const rs_ptr<RCameraNode>& camera);
    // Null once the camera is gone.
    rs_ptr<RCameraNode> getCamera() const;

    // Prepares, sorts and draws the listed nodes through the current camera,
    // queue by queue, into the screen the caller has set up.
    void drawVisibleNodes();

    // False (and the node dropped) when the list is full.
    bool appendNode(RNode* node);
    void clearNodeList() { m_nodeCount = 0; }
    uint32_t getNodeCount() const { return m_nodeCount; }
    RNode* getNode(uint32_t index) const { return index < m_nodeCount ? m_nodeList[index] : nullptr; }
    uint32_t getDrawnCount() const { return m_drawnCount; }

    // The graphics context's pass mask, which collection tests every node's
    // pass mask against.
    static uint32_t currentPassMask();

    // Set by tree changes anywhere below the world.
    bool treeChanged = false;
    // Distance for the depth keys: 0 full, 1 in the y-z plane, 2 along y.
    int32_t depthMode = 0;

private:
    std::unique_ptr<RNode*[]> m_nodeList;
    uint32_t m_nodeCount = 0;
    RWeakPtr<RCameraNode> m_camera;
    uint32_t m_drawnCount = 0;
};
