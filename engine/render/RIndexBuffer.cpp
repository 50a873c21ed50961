#include "engine/render/RIndexBuffer.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/core/RHeapTable.h"
#include "engine/render/RGraphicContext.h"

namespace {

int heapIndex(uint8_t heapFlag)
{
    return heapFlag == RIndexBuffer::kHeapMain ? RHeapTable::kMain : RHeapTable::kDevice;
}

} // namespace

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
    const uint64_t bytes = (static_cast<uint64_t>(capacity) * 2u + 3u) & ~uint64_t{3};
    if (bytes > UINT32_MAX)
        return false;
    m_indices = static_cast<uint16_t*>(RHeapTable::allocFrom(heapIndex(heap), std::max<size_t>(static_cast<size_t>(bytes), 4), 4));
    if (!m_indices)
        return false;
    m_heapFlag = heap;
    m_indexCapacity = capacity;
    m_indexCount = 0;
    GLuint name = 0;
    glGenBuffers(1, &name);
    if (name == 0)
        return false;
    m_ibo = name;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity) * 2, nullptr, GL_STATIC_DRAW);
    m_flags = kDirty;
    return true;
}

void RIndexBuffer::freeData()
{
    if (m_indices)
        RHeapTable::freeTo(heapIndex(m_heapFlag), m_indices);
    m_indices = nullptr;
    m_indexCapacity = 0;
    m_indexCount = 0;
}

void RIndexBuffer::upload()
{
    if (!(m_flags & kDirty) || (m_flags & kUploading))
        return;
    m_flags |= kUploading;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_indexCapacity) * 2, m_indices);
    m_flags &= static_cast<uint8_t>(~(kDirty | kUploading));
}
