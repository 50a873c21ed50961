#pragma once

class RNode;

namespace LNodeUtil {

// A model node's meshes drawn with material type 2 or 3 take the graphics
// context's default material; other nodes are left alone.
void resetMaterialToDefault(RNode* node);

}
