#pragma once

#include <array>
#include <cstdint>

#include "engine/render/RGpuBuffer.h"

// The CPU copy of a vertex buffer: the vertices of one vertex format as one
// interleaved block, with a pointer and a stride per attribute semantic
// (1 to 13; slot 0 is unused). A semantic the format lacks has a null
// pointer and stride 0.
struct RVertexArray {
    static constexpr int32_t kSemanticCount = 14;
    static constexpr uint8_t kHeapDevice = RGpuBuffer::kHeapDevice;
    static constexpr uint8_t kHeapMain = RGpuBuffer::kHeapMain;

    RVertexArray() = default;
    ~RVertexArray() { freeData(); }
    RVertexArray(const RVertexArray&) = delete;
    RVertexArray& operator=(const RVertexArray&) = delete;

    // Lays the array out for the vertex format (a shader id's entry of the
    // format table) and allocates it. False when data exists already, for a
    // format without attributes, when the size does not fit 32 bits or when
    // the heap gives nothing (every pointer then null).
    bool create(uint32_t count, uint32_t format, uint8_t heap);
    void freeData();
    // count x vertexSize raised to a multiple of 4; 0 when it does not fit
    // in 32 bits.
    static uint32_t dataSizeFor(uint32_t count, uint32_t vertexSize);

    // Copies every semantic both arrays have, for the vertices both have.
    // True when this array holds at least the source's vertices.
    bool copyFrom(const RVertexArray* source);
    // The first min(count, vertexCount) vertices from packed arrays (12,
    // 16, 8, 12 and 12 bytes per element); positions are required, any
    // other null source is skipped.
    void setAttributes(uint32_t count, const float* positions, const float* colours, const float* uv0,
                       const float* normals, const float* tangents);
    // count packed elements from vertex first on, cut at the array's end.
    void setPositions(const float* source, uint32_t count, uint32_t first);
    void setTexCoords(const float* source, uint32_t count, uint32_t first);
    void setNormals(const float* source, uint32_t count, uint32_t first);

    // The attribute of a semantic in vertex i; null when absent.
    float* at(int32_t semantic, uint32_t i) const;
    bool has(int32_t semantic) const { return semantic > 0 && semantic < kSemanticCount && pointers[semantic]; }
    // Byte offset of a semantic's attribute in vertex 0.
    uintptr_t offsetOf(int32_t semantic) const;

    uint8_t* data = nullptr;
    uint32_t vertexCount = 0;
    uint8_t heapFlag = kHeapDevice;
    uint32_t vertexFormat = 0;
    std::array<uint8_t*, kSemanticCount> pointers{};
    uint32_t dataSize = 0;
    std::array<uint32_t, kSemanticCount> strides{};
    // Bytes of each semantic's attribute in the format.
    std::array<uint32_t, kSemanticCount> sizes{};

private:
    // count packed elements of bytes each into semantic from vertex first.
    void setPacked(int32_t semantic, const void* source, uint32_t bytes, uint32_t count, uint32_t first);
};
