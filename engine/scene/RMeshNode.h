#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RMatrix34.h"
#include "engine/core/RWeakPtr.h"
#include "engine/scene/RBone.h"
#include "engine/scene/RNode.h"

class RMaterial;
class RMesh;
class RTexture;

// The leaf that draws one mesh with one material and up to three textures,
// optionally skinned by a skeleton whose matrices the shader receives and
// which widen the bounds.
class RMeshNode : public RNode {
public:
    // With kFlagBounds: the node has bounds, for the bounding-box draw modes.
    static constexpr uint32_t kFlagHasBounds = 0x20;
    static constexpr uint32_t kFlagPerspectiveCopy = 0x2000;
    static constexpr uint32_t kFlagDepthAlways = 0x80;
    static constexpr uint32_t kFlagDepthFog = 0x4000;
    static constexpr uint32_t kFlagPlaneFog = 0x8000;
    static constexpr uint32_t kFlagLighting = 0x10000;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RMeshNode", 2048 blocks per chunk once the game's set-up initialises it.
    static constinit RObjectPool s_pool;

    explicit RMeshNode(const char* name = nullptr);
    RMeshNode(const RMeshNode& other);
    ~RMeshNode() override;

    // Ignored for null, or for the current mesh unless forced; recomputes
    // the mesh's box from the vertices its indices name, and the bounds.
    void setMesh(const rs_ptr<RMesh>& mesh, bool force);
    rs_ptr<RMesh> getMesh() const { return m_mesh; }
    void setMaterial(const rs_ptr<RMaterial>& material);
    rs_ptr<RMaterial> getMaterial() const { return m_material; }
    // Slot 0; a texture makes the transform its image-to-texture scale.
    void setTexture(const rs_ptr<RTexture>& texture);
    rs_ptr<RTexture> getTexture() const { return m_textures[0]; }
    void setTextureSlot(int32_t slot, const rs_ptr<RTexture>& texture) { m_textures[size_t(slot)] = texture; }
    const RMatrix34& uvMatrix() const { return m_uvMatrix; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    std::vector<int32_t>& boneIndices() { return m_boneIndices; }
    void setBone(const rs_ptr<RBone>& bone) { m_bone = bone; }

    bool render() override;
    rs_ptr<RNode> clone() const override;
    void setUvMatrix(const float* rows) override;
    void setUvRect(float x, float y, float w, float h) override;
    void updateGeometry(float time) override;
    void computeBounds() override;
    int32_t getVertexCount() const override;
    int32_t getPolygonCount() const override;
    int32_t getMeshCount() const override;
    const float* findUniformData(int32_t id) const override;
    void uploadUniforms(const RShader& shader) override;

private:
    void recomputeMeshBox();

    rs_ptr<RMesh> m_mesh;
    rs_ptr<RMaterial> m_material;
    std::array<rs_ptr<RTexture>, 3> m_textures;
    RMatrix34 m_uvMatrix;
    std::string m_name;
    std::vector<int32_t> m_boneIndices{0};
    RWeakPtr<RBone> m_bone;
};
