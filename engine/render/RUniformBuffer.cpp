#include "engine/render/RUniformBuffer.h"

#include "engine/core/RHeapTable.h"
#include "engine/render/RGraphicContext.h"

namespace {

constexpr size_t kAlignment = 64;

} // namespace

RUniformBuffer::RUniformBuffer(int32_t size)
    : RKeepAliveObject(RKeepAliveList::uniformBuffers(), RGraphicContext::currentKeepAliveFrames())
{
    if (size <= 0)
        return;
    m_data = static_cast<uint8_t*>(RHeapTable::allocFrom(RHeapTable::kDevice, static_cast<size_t>(size), kAlignment));
    if (m_data)
        m_size = size;
}

RUniformBuffer::~RUniformBuffer()
{
    if (m_data)
        RHeapTable::freeTo(RHeapTable::kDevice, m_data);
}
