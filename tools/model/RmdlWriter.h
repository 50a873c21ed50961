#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

// Builds ".rmdl" model documents: a texture list and one mesh per node with
// its 16-bit indices and its vertices as bytes in the named shader's layout,
// each payload raw or as an RZ block.
class RmdlWriter {
public:
    struct Node {
        std::u16string shaderName;
        int32_t indexCount = 0;
        int32_t vertexCount = 0;
        std::vector<uint16_t> indices;
        // Packed floats in the shader's vertex layout.
        std::vector<float> vertices;
        std::vector<int32_t> textureIds;
        bool packRZ = false;
    };

    // {"texture": [{"filePath"}...], "material": {}, "node": [...]}.
    static RJsonValue document(const std::vector<std::u16string>& texturePaths, const std::vector<Node>& nodes);
    static RJsonValue node(const Node& node);
    static RJsonValue bytes(const void* data, size_t size, bool packRZ);

    // Packed vertices in a shader id's layout from plain attribute lists
    // (positions xyz, colours rgba, uv); an attribute the layout lacks is
    // skipped, one it has but not given is zero.
    static std::vector<float> vertices(int32_t shaderId, const std::vector<float>& positions,
                                       const std::vector<float>& colours, const std::vector<float>& uvs);
};
