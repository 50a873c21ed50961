#include "engine/scene/RNodeBoundsView.h"

#include "engine/render/RAabb.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RNode.h"

bool RNodeBoundsView::isInView(const RNode& node, RCameraNode& camera)
{
    return RAabb::testViewVolume(RAabb::fromCorners(node.boundsMin, node.boundsMax), camera.getViewProjectionMatrix());
}
