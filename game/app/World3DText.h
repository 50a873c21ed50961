#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RObjectPool.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RMaterial.h"
#include "engine/render/RTexture.h"
#include "engine/scene/RMeshNode.h"
#include "engine/scene/RNode.h"
#include "layout/LImageTextLayer2.h"

namespace util {

// A line of text as a flat mesh in the world, on an optional balloon panel:
// the text is drawn once into the atlas by its text layer, then the mesh
// shows exactly that region, 0.013 units a texel.
class World3DText : public RNode {
public:
    static constexpr float kUnitsPerTexel = 0.013f;

    World3DText();

    // "World3DText": in no set-up table, so it serves from the default heap.
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    // Picture 0, the speech balloon, is the only one; choosing it again
    // does nothing.
    void setFont(int32_t index);
    // The panel's width and height in world units.
    void calcPanelSize(float (&size)[2]) const;
    // Builds once the text has been drawn into the atlas.
    void updateGeometry(float time) override;

    const rs_ptr<LImageTextLayer2>& textLayer() const { return m_textLayer; }
    const rs_ptr<RMeshNode>& textMesh() const { return m_textMesh; }
    const rs_ptr<RMeshNode>& panelMesh() const { return m_panelMesh; }
    const rs_ptr<RTexture>& panelPicture() const { return m_panelPicture; }
    int32_t pictureIndex() const { return m_pictureIndex; }
    bool built() const { return m_built != 0; }
    const std::array<float, 8>& textUv() const { return m_textUv; }

private:
    void build();

    rs_ptr<LImageTextLayer2> m_textLayer;
    rs_ptr<RMeshNode> m_textMesh;
    rs_ptr<RMeshNode> m_panelMesh;
    int32_t m_pictureIndex = -1;
    rs_ptr<RTexture> m_panelPicture;
    uint8_t m_built = 0;
    std::array<float, 8> m_textUv{};
};

} // namespace util
