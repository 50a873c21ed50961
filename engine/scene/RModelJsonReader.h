#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

class RNode;
class RTexture;

// The ".rmdl" document: one mesh node per element of "node", its indices
// and vertices raw or RZ-packed in the layout of the shader it names.
class RModelJsonReader {
public:
    // What 16-bit indices address.
    static constexpr int32_t kMaxVertices = 65536;

    // False unless "node" is an array, or when a mesh cannot be made or is
    // malformed; the meshes made before stay under the parent.
    static bool read(int32_t shaderId, const rs_ptr<RNode>& parent, const RJsonValue& document,
                     const std::vector<rs_ptr<RTexture>>& textures);
};
