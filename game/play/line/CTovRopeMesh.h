#pragma once

#include <cstdint>
#include <string>

#include "engine/core/rs_ptr.h"
#include "game/play/line/TovRopeStrip.h"

class RMesh;
class RMeshNode;
class RNode;
class RTexture;

// The rope's textured strip, a node "RopePrim" under the world's root.
class CTovRopeMesh {
public:
    static constexpr uint32_t kVertexCount = 80;
    static constexpr uint32_t kIndexCount = 120;

    CTovRopeMesh();
    ~CTovRopeMesh();
    CTovRopeMesh(const CTovRopeMesh&) = delete;
    CTovRopeMesh& operator=(const CTovRopeMesh&) = delete;

    // The texture "/spec_win/Play/Play00/" + name; 1, or 0 when the mesh
    // cannot be made. Drops any previous strip first.
    int32_t create(RNode* root, const std::u16string& textureName);
    void update(const CTovRope& rope);
    void detach();
    void release() { detach(); }

    const TovRopeStrip& strip() const { return m_strip; }
    RMeshNode* node() const { return m_node.get(); }
    RMesh* mesh() const { return m_mesh.get(); }

private:
    TovRopeStrip m_strip;
    RNode* m_root = nullptr;
    rs_ptr<RMeshNode> m_node;
    rs_ptr<RMesh> m_mesh;
    rs_ptr<RTexture> m_texture;
};
