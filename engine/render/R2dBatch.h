#pragma once

#include <cstdint>
#include <vector>

class RShader;
struct RVector4;

// One vertex of the 2D store: position, colour, texture coordinate (36 bytes).
struct R2dVertex {
    float x, y, z;
    float r, g, b, a;
    float u, v;
};

// A 2D screen's store of quads: four vertices and six 16-bit indices a quad,
// in one vertex and one index buffer. Vertices sit in fixed per-object
// slots; index positions are handed out upward from the bottom and downward
// from the top each frame, so only the used ends are uploaded. Main thread.
class R2dBatch {
public:
    static constexpr uint32_t kVertexBytes = sizeof(R2dVertex);
    static constexpr uint32_t kMaxObjects = 16383;

    R2dBatch() = default;
    ~R2dBatch() { release(); }
    R2dBatch(const R2dBatch&) = delete;
    R2dBatch& operator=(const R2dBatch&) = delete;

    // Room for n quads; above kMaxObjects the batch stays without memory or
    // buffers, as 16-bit indices cannot reach further.
    void create(uint32_t objects);
    void release();
    bool isCreated() const { return !m_vertices.empty(); }
    // The per-frame reset to empty ranges.
    void resetRanges();
    // Widens the used vertex range by the quad at first.
    bool trackVertexRange(uint16_t first, bool fromTop);
    // Takes six index positions from one end; false, moving nothing, when
    // fewer are free.
    bool reserveQuad(bool fromTop);
    // The position the next reserveQuad from that end hands out.
    uint32_t nextIndexPosition(bool fromTop) const { return fromTop ? m_topIndex - 6 : m_bottomIndex; }
    uint32_t freeIndexCount() const { return m_topIndex - m_bottomIndex; }

    // The quad centred on (x, y); angle turns it about that point.
    int32_t writeQuadVertices(R2dVertex* out, float x, float y, float w, float h, float u, float v, float du, float dv,
                              const RVector4& colour, float z, float angle);
    // The quad with the pivot (px, py), fractions of the size, on (x, y).
    int32_t writeQuadVerticesPivot(R2dVertex* out, float x, float y, float w, float h, float u, float v, float du,
                                   float dv, const RVector4& colour, float z, float angle, float px, float py);
    int32_t writeQuadIndices(uint16_t* out, uint16_t first);

    // Uploads the dirty parts and binds the arrays; draws nothing.
    void flush(const RShader* shader);
    void bindArrays(const RShader* shader) const;
    void drawRange(const RShader* shader, int32_t start, int32_t count) const;

    R2dVertex* vertices() { return m_vertices.data(); }
    uint16_t* indices() { return m_indices.data(); }
    uint32_t vertexCapacity() const { return m_vertexCapacity; }
    uint32_t indexCapacity() const { return m_indexCapacity; }
    uint32_t vertexBytes() const { return m_vertexCapacity * kVertexBytes; }
    uint32_t indexBytes() const { return m_indexCapacity * 2; }
    uint32_t bottomVertexEnd() const { return m_bottomVertex; }
    uint32_t topVertexStart() const { return m_topVertex; }
    uint32_t bottomIndexCursor() const { return m_bottomIndex; }
    uint32_t topIndexCursor() const { return m_topIndex; }
    bool verticesDirty() const { return m_verticesDirty; }
    bool indicesDirty() const { return m_indicesDirty; }
    // Bytes sent by glBufferSubData since creation.
    uint64_t uploadedBytes() const { return m_uploadedBytes; }

private:
    void writeCorners(R2dVertex* out, const float (&offsets)[4][2], float x, float y, float u, float v, float du,
                      float dv, const RVector4& colour, float z, float angle);
    // The used ends of one buffer: [0, bottom) and [top, capacity).
    void uploadEnds(uint32_t target, uint32_t bottom, uint32_t top, uint32_t capacity, uint32_t unitBytes,
                    const void* data);

    std::vector<R2dVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    uint32_t m_vertexCapacity = 0;
    uint32_t m_indexCapacity = 0;
    uint32_t m_bottomVertex = 0;
    uint32_t m_topVertex = 0;
    uint32_t m_bottomIndex = 0;
    uint32_t m_topIndex = 0;
    bool m_verticesDirty = false;
    bool m_indicesDirty = false;
    uint32_t m_vbo = 0;
    uint32_t m_ibo = 0;
    uint64_t m_uploadedBytes = 0;
};
