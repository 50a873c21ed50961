#pragma once

#include <cstdint>

#include "engine/app/RKeepAliveList.h"

// A CPU-side block of shader constants (a bone palette) in the live list of
// uniform buffers, kept alive for the graphic context's keep-alive frames
// after its last user lets go.
class RUniformBuffer : public RKeepAliveObject {
public:
    // size bytes from the device heap, 64-byte aligned; data() is null when
    // the heap gives nothing.
    explicit RUniformBuffer(int32_t size);
    ~RUniformBuffer() override;
    RUniformBuffer(const RUniformBuffer&) = delete;
    RUniformBuffer& operator=(const RUniformBuffer&) = delete;

    uint8_t* data() const { return m_data; }
    int32_t size() const { return m_size; }

private:
    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
};
