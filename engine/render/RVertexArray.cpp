/*
 * Lays out, fills and copies interleaved vertex data in a single heap block. create turns a format
 * description into a pointer, stride and size per semantic, and the other methods find attributes
 * through those, so a semantic that the format lacks is skipped. Writers cut the vertex count at
 * the array's end and the bytes at the attribute's size; without the second limit a wide source
 * element would overwrite the neighbouring attribute.
 */
#include "engine/render/RVertexArray.h"

#include "engine/core/RHeapTable.h"
#include "engine/render/RVertexFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes that the copy routines move per vertex for each semantic.
constexpr std::array<uint32_t, RVertexArray::kSemanticCount> kCopyBytes{0,  12, 16, 16, 8,  8,  8,
                                                                        8, 12, 12, 16, 16, 16, 16};

} // namespace

uint32_t RVertexArray::dataSizeFor(uint32_t count, uint32_t vertexSize)
{
    // 5 vertices of 7 bytes make 35, raised to 36. The sum is done in 64 bits so that an oversized
    // result is seen and not wrapped.
    const uint64_t size = (static_cast<uint64_t>(count) * vertexSize + 3u) & ~uint64_t{3};
    return size > UINT32_MAX ? 0u : static_cast<uint32_t>(size);
}

bool RVertexArray::create(uint32_t count, uint32_t format, uint8_t heap)
{
    // Replacing a live block would leak it, so freeData has to come first.
    if (data)
        return false;
    const RVertexFormatDesc desc = RVertexFormatDesc::fromEntry(RVertexFormat::entry(static_cast<int32_t>(format)));
    if (desc.attributeCount == 0)
        return false;
    const uint32_t size = dataSizeFor(count, static_cast<uint32_t>(desc.stride));
    // Size 0 is accepted only for an empty array; otherwise it reports a size that does not fit.
    if (size == 0 && count != 0)
        return false;
    vertexCount = count;
    // freeData returns the block to the heap named here, so the flag must not change while data
    // exists.
    heapFlag = heap;
    vertexFormat = format;
    dataSize = size;
    pointers.fill(nullptr);
    strides.fill(0);
    sizes.fill(0);
    // At least 4 bytes are requested, so an empty array does not ask the heap for zero bytes.
    data = static_cast<uint8_t*>(RHeapTable::allocFrom(RGpuBuffer::heapIndex(heap), std::max<uint32_t>(size, 4), 4));
    if (!data)
        return false;
    std::memset(data, 0, size);
    for (int32_t i = 0; i < desc.attributeCount; ++i) {
        const RVertexFormatDesc::Attribute& a = desc.attributes[static_cast<size_t>(i)];
        // The first attribute of a semantic wins; repeats and semantics outside 1 to 13 are passed
        // over.
        if (a.semantic <= 0 || a.semantic >= kSemanticCount || pointers[static_cast<size_t>(a.semantic)])
            continue;
        pointers[static_cast<size_t>(a.semantic)] = data + a.offset;
        strides[static_cast<size_t>(a.semantic)] = static_cast<uint32_t>(desc.stride);
        sizes[static_cast<size_t>(a.semantic)] = static_cast<uint32_t>(a.byteSize);
    }
    return true;
}

void RVertexArray::freeData()
{
    if (data)
        RHeapTable::freeTo(RGpuBuffer::heapIndex(heapFlag), data);
    // Clearing data makes a second call harmless, such as the destructor's after an explicit one,
    // and null pointers make has return false.
    data = nullptr;
    pointers.fill(nullptr);
}

float* RVertexArray::at(int32_t semantic, uint32_t i) const
{
    if (!has(semantic))
        return nullptr;
    const size_t s = static_cast<size_t>(semantic);
    // With stride 32 and an attribute at offset 12, vertex 2 lies at byte 76. The index is not
    // checked, so callers keep it below vertexCount.
    return reinterpret_cast<float*>(pointers[s] + static_cast<size_t>(i) * strides[s]);
}

uintptr_t RVertexArray::offsetOf(int32_t semantic) const
{
    // An absent semantic also gives 0, the same as one at the start of the vertex; has tells them
    // apart.
    return has(semantic) ? static_cast<uintptr_t>(pointers[static_cast<size_t>(semantic)] - data) : 0;
}

bool RVertexArray::copyFrom(const RVertexArray* source)
{
    if (!source)
        return false;
    const uint32_t count = std::min(vertexCount, source->vertexCount);
    // Copying one semantic at a time lets the two arrays have different formats.
    for (int32_t semantic = 1; semantic < kSemanticCount; ++semantic) {
        if (!has(semantic) || !source->has(semantic))
            continue;
        const size_t s = static_cast<size_t>(semantic);
        // A format may give an attribute fewer components than the copy size.
        const uint32_t bytes = std::min({kCopyBytes[s], sizes[s], source->sizes[s]});
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(at(semantic, i), source->at(semantic, i), bytes);
    }
    // Reports only whether the vertices fitted: after false the first ones have still been copied,
    // and a semantic missing on either side does not matter.
    return vertexCount >= source->vertexCount;
}

void RVertexArray::setPacked(int32_t semantic, const void* source, uint32_t bytes, uint32_t count, uint32_t first)
{
    // The test on first also keeps the subtraction below from wrapping.
    if (!data || !source || !has(semantic) || first >= vertexCount)
        return;
    count = std::min(count, vertexCount - first);
    const uint32_t copied = std::min(bytes, sizes[static_cast<size_t>(semantic)]);
    const uint8_t* from = static_cast<const uint8_t*>(source);
    // The source advances by its full element even when less is copied: 12-byte elements going
    // into an 8-byte attribute are read at 0, 12 and 24.
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(at(semantic, first + i), from + static_cast<size_t>(i) * bytes, copied);
}

void RVertexArray::setAttributes(uint32_t count, const float* positions, const float* colours, const float* uv0,
                                 const float* normals, const float* tangents)
{
    if (!positions)
        return;
    setPacked(RVertexFormat::kSemanticPosition, positions, 12, count, 0);
    setPacked(RVertexFormat::kSemanticColor, colours, 16, count, 0);
    setPacked(RVertexFormat::kSemanticTexCoord0, uv0, 8, count, 0);
    setPacked(RVertexFormat::kSemanticNormal, normals, 12, count, 0);
    setPacked(RVertexFormat::kSemanticTangent, tangents, 12, count, 0);
}

void RVertexArray::setPositions(const float* source, uint32_t count, uint32_t first)
{
    setPacked(RVertexFormat::kSemanticPosition, source, 12, count, first);
}

void RVertexArray::setTexCoords(const float* source, uint32_t count, uint32_t first)
{
    setPacked(RVertexFormat::kSemanticTexCoord0, source, 8, count, first);
}

void RVertexArray::setNormals(const float* source, uint32_t count, uint32_t first)
{
    setPacked(RVertexFormat::kSemanticNormal, source, 12, count, first);
}
