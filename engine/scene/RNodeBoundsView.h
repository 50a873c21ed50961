#pragma once

class RCameraNode;
class RNode;

namespace RNodeBoundsView {

// False when the node's world bounds lie wholly outside the camera's view
// volume.
bool isInView(const RNode& node, RCameraNode& camera);

}
