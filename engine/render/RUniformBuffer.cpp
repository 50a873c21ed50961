/*
 * Takes one block of the device heap at construction and returns it to the same heap at
 * destruction.
 */
#include "engine/render/RUniformBuffer.h"

#include "engine/core/RHeapTable.h"
#include "engine/render/RGraphicContext.h"

namespace {

constexpr size_t kAlignment = 64;

int32_t contextKeepAliveFrames()
{
    // Without a graphic context the buffer gets zero keep-alive frames.
    const RGraphicContext* context = RGraphicContext::instance();
    return context ? context->keepAliveFrames() : 0;
}

} // namespace

RUniformBuffer::RUniformBuffer(int32_t size)
    : RKeepAliveObject(RKeepAliveList::uniformBuffers(), contextKeepAliveFrames())
{
    if (size <= 0)
        return;
    m_data = static_cast<uint8_t*>(RHeapTable::allocFrom(RHeapTable::kDevice, static_cast<size_t>(size), kAlignment));
    // Set only with a block, so a size above zero implies data.
    if (m_data)
        m_size = size;
}

RUniformBuffer::~RUniformBuffer()
{
    if (m_data)
        RHeapTable::freeTo(RHeapTable::kDevice, m_data);
}
