#pragma once

#include <array>
#include <cstdint>

#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/core/RVector3.h"
#include "engine/core/rs_ptr.h"
#include "engine/render/RIndexBuffer.h"
#include "engine/render/RVertexBuffer.h"

// The renderer's geometry: one vertex buffer and one index buffer with a
// bounding box, and optionally two frame sets of buffers that animated
// vertices are double-buffered in. Writers change the main buffers and mark
// them dirty; a range that does not fit is silently ignored. Main thread.
class RMesh : public RObject {
public:
    // The grid's 16-bit indices reach this many vertices.
    static constexpr uint32_t kMaxGridVertices = 65536;
    static constexpr uint32_t kGridFormat = 19;
    static constexpr uint32_t kBoxFormat = 2;

    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    static constinit RObjectPool s_pool;

    RMesh() = default;
    RMesh(uint32_t format, uint32_t vertexCount, uint32_t indexCount);
    // Shares the other's buffers; makes frame buffers of its own when the
    // other has them.
    RMesh(const RMesh& other);
    RMesh& operator=(const RMesh&) = delete;

    // New buffers (frame mode 0, empty bounds, no frame buffers); false,
    // with every buffer released, when either cannot be made.
    bool allocBuffers(uint32_t vertexCount, uint32_t indexCount, uint32_t format, uint8_t heap);
    // Two frame sets copying the main buffers; format 0 takes the main
    // buffer's. False, with none kept, when one cannot be made.
    bool makeFrameBuffers(uint32_t format);
    rs_ptr<RVertexBuffer> getCurrentVertexBuffer() const;
    rs_ptr<RIndexBuffer> getCurrentIndexBuffer() const;
    bool hasVertexArray() const;

    void setPositions(const float* points, uint32_t count, uint32_t first);
    void setTexCoords(const float* uvs, uint32_t count, uint32_t first);
    // Vertices [first, first + count); count 0 colours to the end.
    void setVertexColor(float r, float g, float b, float a, uint32_t first, uint32_t count);
    // Sets indexCount to first + count.
    void setIndices(const uint16_t* indices, uint32_t count, uint32_t first);
    // Adds base to each value, wrapping.
    static void offsetIndices(uint16_t* indices, uint32_t count, uint16_t base);

    // Triangles naming a vertex past the vertex count are skipped by the
    // three builders below.
    void computeNormals();
    void computeTangents();
    // Triangles in ascending order of 0.3 (y + z) summed over their
    // vertices; equal keys keep their order.
    void sortTrianglesByDepth();
    // A one-sided rectangle of four corners at vertex first and index first.
    void setQuadPoints(uint32_t firstVertex, uint32_t firstIndex, const RVector3& p0, const RVector3& p1,
                       const RVector3& p2, const RVector3& p3);

    // A rectangle centred on (-offsetX, -offsetY): sides 0 one-sided, 1
    // two-sided; null for other sides values.
    static rs_ptr<RMesh> createRect(int32_t sides, float width, float height, float offsetX, float offsetY,
                                    uint32_t format);
    // A flat grid in the xz plane; null for a zero count or more vertices
    // than 16-bit indices reach.
    static rs_ptr<RMesh> createGrid(uint32_t columns, uint32_t rows, float cellWidth, float cellDepth);
    static rs_ptr<RMesh> createBox(float width, float height, float depth);

    int32_t frameMode = 0;
    rs_ptr<RVertexBuffer> vertexBuffer;
    rs_ptr<RIndexBuffer> indexBuffer;
    RVector3 boundsMin{1e37f, 1e37f, 1e37f};
    RVector3 boundsMax{-1e37f, -1e37f, -1e37f};
    int32_t currentFrame = 0;
    std::array<rs_ptr<RVertexBuffer>, 2> frameVertexBuffers;
    std::array<rs_ptr<RIndexBuffer>, 2> frameIndexBuffers;

private:
    using PackedWriter = void (RVertexArray::*)(const float*, uint32_t, uint32_t);

    void releaseBuffers();
    // count packed elements from vertex first, when they all fit.
    void writeVertices(PackedWriter write, const float* source, uint32_t count, uint32_t first);
    // The main vertex array when both main buffers and vertex data exist.
    RVertexArray* writableArray() const;
};
