/*
 * Runs actions on scene nodes: a walk locks the node, deletes the behaviour if the node is gone,
 * and otherwise steps it while the node is visible. The kinds here detach a node after a countdown
 * or feed it movie frames.
 */
#include "layout/LNodeBehavior.h"

#include "engine/movie/RMovie.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RMesh.h"
#include "engine/scene/RMeshNode.h"

namespace {

void removeFromParent(RNode& node)
{
    if (node.getParent())
        node.detachFromParent();
}

} // namespace

void LNodeBehavior::stepAll()
{
    walk([](LNodeBehavior& behavior) {
        const rs_ptr<RNode> node = behavior.m_node.lock();
        if (!node)
            return true;
        return RNode::isVisibleInActiveLayers(node.get()) && behavior.step(node) == 1;
    });
}

void LNodeBehavior::afterStepAll()
{
    walk([](LNodeBehavior& behavior) {
        const rs_ptr<RNode> node = behavior.m_node.lock();
        if (node && RNode::isVisibleInActiveLayers(node.get()))
            behavior.afterStep(node);
        return false;
    });
}

LNodeBehavior_autoRemoveFromParent::~LNodeBehavior_autoRemoveFromParent()
{
    // After a normal finish the count is -1, so a node that has since been given another parent is
    // not detached again.
    const rs_ptr<RNode> node = this->node().lock();
    if (node && m_framesLeft > 0)
        removeFromParent(*node);
}

int32_t LNodeBehavior_autoRemoveFromParent::step(const rs_ptr<RNode>& node)
{
    // With 2 frames the count goes 1, 0, -1, so the third step detaches the node.
    if (--m_framesLeft >= 0)
        return 0;
    removeFromParent(*node);
    return 1;
}

int32_t LNodeBehavior_movieTexture::step(const rs_ptr<RNode>& node)
{
    const RMovie* movie = RMovie::instance();
    if (!movie || !movie->playing)
        return 1;
    const rs_ptr<RTexture> texture = RMovie::getFrameTexture();
    if (!texture)
        return 0;
    // A node of another type is left as it is, and the behaviour still waits for the movie to end.
    if (auto* mesh = dynamic_cast<RMeshNode*>(node.get()))
        mesh->setTexture(texture);
    return 0;
}
