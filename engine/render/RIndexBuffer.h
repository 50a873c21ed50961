#pragma once

#include <cstdint>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RGpuBuffer.h"

// 16-bit triangle indices: the CPU copy that writers change, mirrored by a
// GL element array buffer that the next draw using it brings up to date.
// indexCount, the valid indices, is 0 until a writer sets it. Kept alive
// like the vertex buffers, on its own list. Main thread only.
class RIndexBuffer : public RKeepAliveObject {
public:
    static constexpr uint8_t kHeapDevice = RGpuBuffer::kHeapDevice;
    static constexpr uint8_t kHeapMain = RGpuBuffer::kHeapMain;

    explicit RIndexBuffer(uint32_t capacity, uint8_t heap = kHeapDevice);
    ~RIndexBuffer() override;
    RIndexBuffer(const RIndexBuffer&) = delete;
    RIndexBuffer& operator=(const RIndexBuffer&) = delete;

    // The CPU copy and a GL buffer of its size; false on a second call, when
    // the size does not fit 32 bits, the heap gives nothing or GL gives no
    // buffer name.
    bool create(uint32_t capacity, uint8_t heap);
    void freeData();
    // Sends a dirty copy to the GL buffer in one call; leaves the buffer bound.
    void upload();

    uint16_t* indices() const { return m_indices; }
    uint32_t indexCapacity() const { return m_indexCapacity; }
    uint32_t indexCount() const { return m_indexCount; }
    void setIndexCount(uint32_t count) { m_indexCount = count; }
    bool isDirty() const { return m_flags & RGpuBuffer::kDirty; }
    void markDirty() { m_flags |= RGpuBuffer::kDirty; }
    void clearFlags() { m_flags = 0; }
    uint32_t ibo() const { return m_ibo; }

private:
    uint16_t* m_indices = nullptr;
    uint32_t m_indexCapacity = 0;
    uint32_t m_indexCount = 0;
    uint8_t m_heapFlag = kHeapDevice;
    uint8_t m_flags = 0;
    uint32_t m_ibo = 0;
};
