#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RMemBlock.h"
#include "engine/core/RObject.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RAabb.h"
#include "engine/render/RIndexBuffer.h"
#include "engine/render/RTexture.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/scene/RDaxMdlRecords.h"

class RByteReader;
class RDaxDrawState;
class RShader;
struct RDaxDrawFrame;
class RTextureServer;

// Supplies a texture the server does not hold yet: the name and the loader
// argument given to open; null when not found.
using RDaxTextureLoader = rs_ptr<RTexture> (*)(const std::string& name, void* argument);

// A bone-model file ("SMDCTR") held in memory: its objects, sub-meshes,
// batches and parts, one vertex buffer per sub-mesh and one shared index
// buffer, and the textures named by its parts. Shared by every bone-model
// node built from it; the block stays alive with it.
class RDaxMdlFile : public RObject {
public:
    static constexpr size_t kObjectSize = 44;
    static constexpr size_t kSubMeshSize = 12;
    static constexpr size_t kBatchHeaderSize = 12;
    static constexpr size_t kDrawEntrySize = 8;
    static constexpr size_t kPartSize = 52;
    static constexpr size_t kHighlightNameLimit = 253;

    struct TexturePair {
        rs_ptr<RTexture> texture;
        rs_ptr<RTexture> highlight;
    };

    struct Part {
        uint16_t number = 0;
        // Shader id: 2 simple, 4 rim light, 5 bone, 6 bone with rim light.
        uint16_t layout = 2;
        RDaxPartRecord record;
        rs_ptr<RTexture> texture;
        rs_ptr<RTexture> highlight;
        // The chosen slot's flag bits 8-9 equal 1.
        bool slotMode = false;
        uint8_t filter = 0;
    };

    RDaxMdlFile() = default;
    RDaxMdlFile(const RDaxMdlFile&) = delete;
    RDaxMdlFile& operator=(const RDaxMdlFile&) = delete;

    // Process-wide: the game model wrapper sets it before it opens models.
    static void setTextureLoader(RDaxTextureLoader loader);
    static RDaxTextureLoader textureLoader();

    // Parses the file, loads its textures (through server, or a temporary
    // one of 16 entries) and decodes its vertices and triangles. False, and
    // this empty, for a null block, a wrong magic or header, or any record,
    // table or name outside the block.
    bool open(const rs_ptr<RMemBlock>& block, RTextureServer* server, void* loaderArgument, bool forceRim);
    void clear();

    // Some part's flag low byte is above 15.
    bool hasSkinnedPart() const;
    // This node's own copy of every vertex buffer, in the bone format when the
    // model has a skinned part; a copy that cannot be made is null.
    std::vector<rs_ptr<RVertexBuffer>> makeSkinnedBuffers() const;
    // Resets the palette and part selection, then applies every batch's
    // draw-state entries in file order.
    void collectPalette(RDaxDrawState& state) const;
    void applyDrawStateEntry(RDaxDrawState& state, const RDaxDrawEntry& entry) const;

    struct BatchClass {
        int32_t passClass;
        int32_t blendWord;
    };
    // A batch's class and blend word in a pass of that class, from its part's
    // mode (8 alpha-tested, else blend 0..4), the node's blend mode and the
    // blend colour's alpha.
    static BatchClass classifyBatch(int32_t passClass, int32_t partMode, int32_t nodeBlend, float blendAlpha);
    // Every named texture, and every highlight texture there is, holds its
    // pixel image.
    bool texturesReady() const;
    // Draws the object's batches of a pass class (0 opaque, 8 alpha-tested,
    // 17 translucent, 1 blended by the part, 128 highlight).
    void drawObject(const RDaxDrawFrame& frame, const RDaxObject& object, int32_t passClass) const;
    // Processor skinning of positions and normals into destination, for the
    // sub-mesh's vertices: through the palette slots, or the per-vertex bone
    // indices when the model has them.
    void skinBatch(RVertexBuffer& destination, const RVertexBuffer& source, const RDaxDrawState& state,
                   const RDaxSubMesh& subMesh) const;
    // The bone count and palette uniforms after a draw's set-up.
    void uploadPalette(const RShader& shader, RDaxDrawState& state) const;

    const uint8_t* data() const { return m_data; }
    uint32_t indexCount() const { return m_indexCount; }
    const std::vector<RDaxObject>& objects() const { return m_objects; }
    const std::vector<Part>& parts() const { return m_parts; }
    const std::vector<TexturePair>& textures() const { return m_textures; }
    const std::vector<rs_ptr<RVertexBuffer>>& vertexBuffers() const { return m_vertexBuffers; }
    const rs_ptr<RIndexBuffer>& indexBuffer() const { return m_indexBuffer; }
    bool hasBoneIndices() const { return m_hasBoneIndices; }
    const RAabb& bounds() const { return m_bounds; }
    // The vertex buffer of an object's sub-mesh, null outside the model.
    RVertexBuffer* subMeshBuffer(const RDaxObject& object, uint32_t subMesh) const;

private:
    bool readStructure(bool forceRim);
    bool readObject(RByteReader& objects, RDaxObject& object, uint32_t& vertexBuffers, uint32_t& indices);
    bool readBatches(const RByteReader& file, uint32_t offset, uint32_t count, RDaxObject& object);
    bool readSubMeshes(const RByteReader& file, uint32_t offset, uint32_t count, RDaxObject& object);
    bool readParts(const RByteReader& parts, uint32_t offset, bool forceRim);
    bool readTextureNames(const RByteReader& file, uint32_t offset, uint16_t count);
    void checkBatches(RDaxObject& object) const;

    void loadTextures(RTextureServer& server, void* loaderArgument);
    void chooseTextures(Part& part) const;

    bool makeBuffers();
    void decodeSubMesh(const RDaxSubMesh& subMesh, RVertexBuffer& buffer, bool normalRequired, bool& computed);
    void computeNormals(const RDaxObject& object, const RDaxBatch& batch);

    const uint8_t* m_data = nullptr;
    rs_ptr<RMemBlock> m_block;
    uint32_t m_vertexBufferCount = 0;
    uint32_t m_indexCount = 0;
    std::vector<RDaxObject> m_objects;
    std::vector<rs_ptr<RVertexBuffer>> m_vertexBuffers;
    rs_ptr<RIndexBuffer> m_indexBuffer;
    std::vector<TexturePair> m_textures;
    std::vector<std::string> m_textureNames;
    std::vector<Part> m_parts;
    bool m_hasBoneIndices = false;
    RAabb m_bounds;
};
