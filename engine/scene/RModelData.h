#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/RMatrix44.h"
#include "engine/core/RMemBlock.h"
#include "engine/core/RVector4.h"
#include "engine/core/rs_ptr.h"
#include "engine/data/RJsonValue.h"

class RBone;
class RMaterial;
class RMesh;
class RMeshNode;
class RTexture;

// The in-memory model that every model reader fills: meshes, materials,
// textures and bones, each list with a name-to-index map, and the builders
// that turn the records into renderer objects. A plain value owned by its
// reader or wrapper. Readers keep every per-vertex vector as long as the
// positions, every index below the vertex count and at most kMaxVertices
// vertices per mesh.
class RModelData {
public:
    // What 16-bit indices address.
    static constexpr uint32_t kMaxVertices = 65536;
    static constexpr int32_t kMaxSets = 8;
    static constexpr int32_t kMaxTextureIds = 8;
    // The shader ids that resolveShaderId chooses from.
    static constexpr int32_t kShaderChoose = 0;
    static constexpr int32_t kShaderSimple = 2;
    static constexpr int32_t kShaderRimLight = 4;
    static constexpr int32_t kShaderBone = 7;
    static constexpr int32_t kShaderBoneRim = 8;
    static constexpr int32_t kShaderBasic = 34;
    static constexpr int32_t kNoAlphaBlendMode = 255;

    using Float2 = std::array<float, 2>;
    using Float3 = std::array<float, 3>;
    using Float4 = std::array<float, 4>;

    struct Mesh {
        explicit Mesh(std::u16string meshName) : name(std::move(meshName)) {}

        // Drops the vertices that no index names; the rest keep their order.
        void removeUnusedVertices();
        // Triangles (0, k, k + 1) of a polygon, or (0, k + 1, k) flipped.
        void addFan(const uint16_t* polygon, int32_t count, bool flip);
        // The same over the low 16 bits of each entry.
        void addFanFromList(std::span<const uint32_t> polygon, bool flip);

        std::u16string name;
        bool skinned = false;
        bool hasNormals = false;
        int32_t colorSetCount = 0;
        int32_t texCoordSetCount = 0;
        int32_t influenceCount = 0;
        int32_t materialIndex = -1;
        std::vector<uint16_t> indices;
        std::vector<Float3> positions;
        std::vector<Float3> normals;
        std::array<std::vector<Float4>, kMaxSets> colors;
        std::array<std::vector<Float2>, kMaxSets> texCoords;
        std::array<std::vector<float>, kMaxSets> weights;
        std::array<std::vector<uint16_t>, kMaxSets> boneIndices;
        int32_t blendMode = 0;
        float alpha = 1.0f;
        std::string materialName;
    };

    struct Material {
        explicit Material(std::u16string materialName);
        ~Material();

        std::u16string name;
        // Built by the first createMeshNode that uses it, then shared.
        rs_ptr<RMaterial> material;
        int32_t textureCount = 0;
        std::array<int32_t, kMaxTextureIds> textureIds{};
        RVector4 ambient{0.5f, 0.5f, 0.5f, 1.0f};
        RVector4 diffuse{1.0f, 1.0f, 1.0f, 1.0f};
        RVector4 specular{0.0f, 0.0f, 0.0f, 1.0f};
        RVector4 emissive{0.0f, 0.0f, 0.0f, 1.0f};
        float shininess = 0.0f;
    };

    struct Texture {
        Texture(std::u16string textureName, rs_ptr<RTexture> image);
        ~Texture();

        std::u16string name;
        rs_ptr<RTexture> texture;
        // 1 linear, 0 nearest.
        int32_t filter = 1;
        // 0 repeat, 1 clamp, 2 mirror.
        int32_t wrap = 0;
    };

    struct Bone {
        explicit Bone(std::u16string boneName) : name(std::move(boneName)) {}

        std::u16string name;
        RMatrix44 bindMatrix;
        RMatrix44 inverseBindMatrix;
    };

    RModelData();
    ~RModelData();
    RModelData(const RModelData&) = delete;
    RModelData& operator=(const RModelData&) = delete;

    void clear();
    // Always a new record; the name maps to it from now on.
    int32_t addMesh(const std::u16string& name);
    // The record of that name, made when there is none.
    int32_t addMaterial(const std::u16string& name);
    // The texture is kept only by a new record.
    int32_t addTexture(const std::u16string& name, const rs_ptr<RTexture>& texture);
    int32_t addBone(const std::u16string& name);
    Mesh* getMesh(int32_t index) const;

    // 0 chooses by the mesh's bones and normals; 34 falls back to the bone
    // shader for skinned meshes and to the simple one without normals.
    static int32_t resolveShaderId(const Mesh& mesh, int32_t shaderId);

    // Null for a missing mesh, or one without positions or indices.
    rs_ptr<RMesh> createMesh(int32_t index, int32_t shaderId) const;
    // Shader id 0 takes the graphic context's default material type.
    static rs_ptr<RMaterial> createMaterial(const Material& record, int32_t shaderId);
    // The mesh drawn with its material (built on first use, the material's
    // opacity moved into the mesh) and the given texture, else its
    // material's first; shader id 0 chooses, alpha blend mode 255 is none.
    // Null for a missing or empty mesh.
    rs_ptr<RMeshNode> createMeshNode(int32_t index, rs_ptr<RTexture> texture, int32_t shaderId,
                                     int32_t alphaBlendMode);
    // The skeleton of the bone records; null without bones.
    rs_ptr<RBone> createBone() const;

    // Appends source onto destination when both have the same layout and
    // the result stays within kMaxVertices; false, with nothing changed,
    // otherwise.
    static bool appendMesh(Mesh& destination, const Mesh& source);
    // Meshes of one material, in material order, appended into the first of
    // each run wherever the layouts allow.
    void mergeMeshesByMaterial();

    // An rxmodel document, text or binary rson.
    static bool readRxmodel(const rs_ptr<RMemBlock>& block, RModelData& model);
    static bool readRxmodelJson(RModelData& model, const RJsonValue& document);

    std::vector<std::unique_ptr<Mesh>> meshes;
    std::map<std::u16string, int32_t> meshNames;
    std::vector<std::unique_ptr<Material>> materials;
    std::map<std::u16string, int32_t> materialNames;
    std::vector<std::unique_ptr<Texture>> textures;
    std::map<std::u16string, int32_t> textureNames;
    std::vector<std::unique_ptr<Bone>> bones;
    std::map<std::u16string, int32_t> boneNames;
};
