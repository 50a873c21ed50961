/*
 * Repacks the node's box and tests it against the camera's view-projection matrix; the bounds are
 * read as stored, without a refresh first.
 */
#include "engine/scene/RNodeBoundsView.h"

#include "engine/render/RAabb.h"
#include "engine/scene/RCameraNode.h"
#include "engine/scene/RNode.h"

bool RNodeBoundsView::isInView(const RNode& node, RCameraNode& camera)
{
    RAabb box;
    box.min[0] = node.boundsMin.x;
    box.min[1] = node.boundsMin.y;
    box.min[2] = node.boundsMin.z;
    box.max[0] = node.boundsMax.x;
    box.max[1] = node.boundsMax.y;
    box.max[2] = node.boundsMax.z;
    return RAabb::testViewVolume(box, camera.getViewProjectionMatrix());
}
