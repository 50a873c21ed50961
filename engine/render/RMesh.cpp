/*
 * Owns the making, sharing and range-checked filling of a mesh's buffers. Making either pair is
 * all or nothing, so later code can test for null instead of half-made sets. Writers touch only
 * the main buffers and mark them dirty; frame sets are copies taken when makeFrameBuffers runs and
 * do not follow later writes. Drawing code gets the set chosen by currentFrame, or the main
 * buffers when there is none.
 */
#include "engine/render/RMesh.h"

#include <algorithm>
#include <cstring>

#include "engine/render/RVertexFormat.h"

constinit RObjectPool RMesh::s_pool;

RMesh::RMesh(uint32_t format, uint32_t vertexCount, uint32_t indexCount)
{
    // The result is dropped; after a failure the buffers are null, which hasVertexArray reports.
    allocBuffers(vertexCount, indexCount, format, RVertexArray::kHeapDevice);
}

RMesh::RMesh(const RMesh& other)
    : RObject(other),
      frameMode(other.frameMode),
      vertexBuffer(other.vertexBuffer),
      indexBuffer(other.indexBuffer),
      boundsMin(other.boundsMin),
      boundsMax(other.boundsMax)
{
    // The new frame sets are filled from the shared main buffers and in their format, not from the
    // other mesh's frame sets. If this fails, the copy simply falls back to the main buffers.
    if (other.frameVertexBuffers[0] && vertexBuffer)
        makeFrameBuffers(vertexBuffer->array().vertexFormat);
}

void RMesh::releaseBuffers()
{
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    for (size_t i = 0; i < 2; ++i) {
        frameVertexBuffers[i] = nullptr;
        frameIndexBuffers[i] = nullptr;
    }
}

bool RMesh::allocBuffers(uint32_t vertexCount, uint32_t indexCount, uint32_t format, uint8_t heap)
{
    // The old buffers go first, so a failed call leaves the mesh with none rather than with its
    // previous geometry.
    releaseBuffers();
    frameMode = 0;
    currentFrame = 0;
    vertexBuffer = new RVertexBuffer(vertexCount, format, heap);
    indexBuffer = new RIndexBuffer(indexCount, heap);
    // The box is inside out, minimum above maximum, so the first point merged by min and max sets
    // both corners.
    boundsMin = {1e37f, 1e37f, 1e37f};
    boundsMax = {-1e37f, -1e37f, -1e37f};
    // A buffer object can exist without its CPU data, so both the pointers and the data are
    // tested.
    if (!vertexBuffer || !indexBuffer || !vertexBuffer->array().data || !indexBuffer->indices()) {
        releaseBuffers();
        return false;
    }
    vertexBuffer->clearFlags();
    indexBuffer->clearFlags();
    return true;
}

bool RMesh::makeFrameBuffers(uint32_t format)
{
    if (!vertexBuffer || !indexBuffer)
        return false;
    const RVertexArray& main = vertexBuffer->array();
    if (format == 0)
        format = main.vertexFormat;
    for (size_t i = 0; i < 2; ++i) {
        rs_ptr<RVertexBuffer> vertices = new RVertexBuffer(main.vertexCount, format);
        rs_ptr<RIndexBuffer> indices = new RIndexBuffer(indexBuffer->indexCapacity());
        if (!vertices || !indices || !vertices->array().data || !indices->indices()) {
            // When the second set fails the first is already stored, so both are cleared.
            for (size_t j = 0; j < 2; ++j) {
                frameVertexBuffers[j] = nullptr;
                frameIndexBuffers[j] = nullptr;
            }
            return false;
        }
        vertices->array().copyFrom(&main);
        vertices->markDirty();
        // The whole capacity is copied, two bytes per index, not just the valid part; the new
        // buffer was made with the same capacity.
        std::memcpy(indices->indices(), indexBuffer->indices(), size_t{indexBuffer->indexCapacity()} * 2u);
        indices->setIndexCount(indexBuffer->indexCount());
        indices->markDirty();
        frameVertexBuffers[i] = std::move(vertices);
        frameIndexBuffers[i] = std::move(indices);
    }
    return true;
}

rs_ptr<RVertexBuffer> RMesh::getCurrentVertexBuffer() const
{
    // The low bit alternates the sets: 4 picks set 0 and 5 picks set 1. A negative frame also
    // stays within the two.
    const size_t frame = static_cast<size_t>(currentFrame & 1);
    return frameVertexBuffers[frame] ? frameVertexBuffers[frame] : vertexBuffer;
}

rs_ptr<RIndexBuffer> RMesh::getCurrentIndexBuffer() const
{
    const size_t frame = static_cast<size_t>(currentFrame & 1);
    return frameIndexBuffers[frame] ? frameIndexBuffers[frame] : indexBuffer;
}

bool RMesh::hasVertexArray() const
{
    return vertexBuffer && vertexBuffer->array().data;
}

RVertexArray* RMesh::writableArray() const
{
    if (!vertexBuffer || !indexBuffer || !vertexBuffer->array().data)
        return nullptr;
    return &vertexBuffer->array();
}

void RMesh::writeVertices(PackedWriter write, const float* source, uint32_t count, uint32_t first)
{
    RVertexArray* array = writableArray();
    // The sum is taken in 64 bits. In 32 bits, first 4294967295 plus count 2 would wrap to 1 and
    // pass the test.
    if (!array || uint64_t{first} + count > array->vertexCount)
        return;
    (array->*write)(source, count, first);
    vertexBuffer->markDirty();
}

void RMesh::setPositions(const float* points, uint32_t count, uint32_t first)
{
    writeVertices(&RVertexArray::setPositions, points, count, first);
}

void RMesh::setTexCoords(const float* uvs, uint32_t count, uint32_t first)
{
    writeVertices(&RVertexArray::setTexCoords, uvs, count, first);
}

void RMesh::setVertexColor(float r, float g, float b, float a, uint32_t first, uint32_t count)
{
    RVertexArray* array = writableArray();
    if (!array)
        return;
    // With 10 vertices, first 4 and count 0 give count 6. When first is past the end, count stays
    // 0 and the range test below rejects the call.
    if (count == 0 && first < array->vertexCount)
        count = array->vertexCount - first;
    if (uint64_t{first} + count <= array->vertexCount) {
        const float colour[4] = {r, g, b, a};
        // A format without colours gives a null pointer for each vertex, so nothing is written.
        for (uint32_t i = first; i < first + count; ++i)
            if (float* c = array->at(RVertexFormat::kSemanticColor, i))
                std::memcpy(c, colour, sizeof colour);
        vertexBuffer->markDirty();
    }
}

void RMesh::setIndices(const uint16_t* indices, uint32_t count, uint32_t first)
{
    if (!indexBuffer || !indexBuffer->indices() || !indices)
        return;
    if (uint64_t{first} + count > indexBuffer->indexCapacity())
        return;
    std::memcpy(indexBuffer->indices() + first, indices, size_t{count} * 2u);
    // The count follows the latest write, even downwards: 6 indices written at 0 after 12 leave 6
    // valid. Pieces must therefore be written in ascending order.
    indexBuffer->setIndexCount(first + count);
    indexBuffer->markDirty();
}

void RMesh::offsetIndices(uint16_t* indices, uint32_t count, uint16_t base)
{
    if (base == 0 || !indices)
        return;
    // The cast keeps the low 16 bits: 65535 with base 2 becomes 1.
    for (uint32_t i = 0; i < count; ++i)
        indices[i] = static_cast<uint16_t>(indices[i] + base);
}
