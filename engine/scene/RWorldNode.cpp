/*
 * Sets up and tears down the world, holds its camera weakly and fills the draw list from the
 * front.
 */
#include "engine/scene/RWorldNode.h"

constinit RObjectPool RWorldNode::s_pool;

RWorldNode::RWorldNode() : m_nodeList(new RNode*[kListCapacity])
{
    nodeKind = RNodeKind::kWorld;
}

RWorldNode::~RWorldNode()
{
    removeAllChildren();
    m_camera.reset();
}

rs_ptr<RNode> RWorldNode::clone() const
{
    return nullptr;
}

void RWorldNode::setCamera(const rs_ptr<RCameraNode>& camera)
{
    m_camera = camera;
}

rs_ptr<RCameraNode> RWorldNode::getCamera() const
{
    return m_camera.lock();
}

bool RWorldNode::appendNode(RNode* node)
{
    // With 4096 entries, index 4095 is the last one written.
    if (m_nodeCount >= kListCapacity)
        return false;
    m_nodeList[m_nodeCount++] = node;
    return true;
}
