/*
 * Keeps 16-bit indices in a heap array beside a GL element buffer, and passes that array to
 * RGpuBuffer for upload. The constructor runs create, and the destructor releases both halves.
 */
#include "engine/render/RIndexBuffer.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/core/RHeapTable.h"
#include "engine/render/RGraphicContext.h"

RIndexBuffer::RIndexBuffer(uint32_t capacity, uint8_t heap)
    : RKeepAliveObject(RKeepAliveList::indexBuffers(), RGraphicContext::currentKeepAliveFrames())
{
    create(capacity, heap);
}

RIndexBuffer::~RIndexBuffer()
{
    if (m_ibo != 0)
        glDeleteBuffers(1, &m_ibo);
    freeData();
}

bool RIndexBuffer::create(uint32_t capacity, uint8_t heap)
{
    if (m_indices)
        return false;
    // Rounds up to whole 4-byte units: three indices take 8 bytes. The 64-bit sum lets the check
    // below catch sizes that would wrap in 32 bits.
    const uint64_t bytes = (static_cast<uint64_t>(capacity) * 2u + 3u) & ~uint64_t{3};
    if (bytes > UINT32_MAX)
        return false;
    const size_t size = std::max<size_t>(static_cast<size_t>(bytes), 4);
    m_indices = static_cast<uint16_t*>(RHeapTable::allocFrom(RGpuBuffer::heapIndex(heap), size, 4));
    if (!m_indices)
        return false;
    m_heapFlag = heap;
    m_indexCapacity = capacity;
    m_indexCount = 0;
    m_ibo = RGpuBuffer::create(GL_ELEMENT_ARRAY_BUFFER, capacity * 2u);
    if (m_ibo == 0)
        return false;
    m_flags = RGpuBuffer::kDirty;
    return true;
}

void RIndexBuffer::freeData()
{
    if (m_indices)
        RHeapTable::freeTo(RGpuBuffer::heapIndex(m_heapFlag), m_indices);
    m_indices = nullptr;
    m_indexCapacity = 0;
    m_indexCount = 0;
}

void RIndexBuffer::upload()
{
    // Passes the full capacity, not m_indexCount.
    RGpuBuffer::upload(GL_ELEMENT_ARRAY_BUFFER, m_ibo, m_indexCapacity * 2u, m_indices, m_flags);
}
