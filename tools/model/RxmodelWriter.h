#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

// Builds rxmodel documents as RJsonValue trees and writes them as rson text
// or binary. Every optional part left unset is left out of the document, so
// that tests can reach each default; a finished tree stays editable (its
// tables are owned) for documents outside the format.
class RxmodelWriter {
public:
    struct Material {
        std::u16string name;
        std::vector<int32_t> textureIds;  // left out when empty
        std::vector<float> ambient;       // each colour left out when empty
        std::vector<float> diffuse;
        std::vector<float> specular;
        std::vector<float> emissive;
        std::optional<float> shininess;
    };

    struct Bone {
        std::u16string name;
        std::vector<float> matBase;  // left out when empty
    };

    struct Node {
        std::u16string name;
        int32_t vertexCount = 0;
        std::optional<int32_t> materialId;
        std::optional<float> alpha;
        std::optional<std::u16string> blendMode;
        // Each array left out when empty.
        std::vector<float> position;
        std::vector<float> normal;
        std::vector<std::vector<float>> colorSets;
        std::vector<std::vector<float>> texCoordSets;
        std::vector<std::vector<float>> weightSets;
        std::vector<std::vector<int32_t>> boneIdSets;
        std::vector<int32_t> indices;
    };

    struct Model {
        std::vector<Material> materials;
        std::vector<std::u16string> texturePaths;
        std::vector<Bone> bones;  // "bone" left out when empty
        std::vector<Node> nodes;
        int32_t version = 100;
    };

    static RJsonValue document(const Model& model);
    static RJsonValue realArray(const std::vector<float>& values);
    static RJsonValue intArray(const std::vector<int32_t>& values);

    // UTF-8 rson text with its header line.
    static rs_ptr<RMemBlock> text(const RJsonValue& document);
    // Binary rson with typed number arrays.
    static rs_ptr<RMemBlock> binary(const RJsonValue& document);

    // A lit, coloured, textured grid of about vertexCount vertices (at
    // least 4) in one node, with one material and one texture; skinned
    // adds two influences over two bones.
    static Model grid(int32_t vertexCount, bool skinned);
};
