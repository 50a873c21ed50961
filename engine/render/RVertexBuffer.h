#pragma once

#include <cstdint>

#include "engine/app/RKeepAliveList.h"
#include "engine/render/RVertexArray.h"

class RShader;

// Vertices of one format: the CPU copy that writers change, mirrored by a
// GL array buffer that the next draw using it brings up to date. It
// outlives its last user by the graphic context's keep-alive frames (the
// vertex buffers' live list). Main thread only.
class RVertexBuffer : public RKeepAliveObject {
public:
    RVertexBuffer(uint32_t count, uint32_t format, uint8_t heap = RVertexArray::kHeapDevice);
    ~RVertexBuffer() override;
    RVertexBuffer(const RVertexBuffer&) = delete;
    RVertexBuffer& operator=(const RVertexBuffer&) = delete;

    // The CPU copy and a GL buffer of its size; false on a second call, when
    // the copy cannot be made or GL gives no buffer name.
    bool create(uint32_t count, uint32_t format, uint8_t heap);
    // Sends a dirty copy to the GL buffer in one call; leaves the buffer bound.
    void upload();
    // Points the GL arrays at the buffer for the shader: its format's
    // attributes for a GLSL program, the fixed-function arrays otherwise.
    void bindArrays(const RShader& shader);

    RVertexArray& array() { return m_array; }
    const RVertexArray& array() const { return m_array; }
    bool isDirty() const { return m_flags & RGpuBuffer::kDirty; }
    void markDirty() { m_flags |= RGpuBuffer::kDirty; }
    void clearFlags() { m_flags = 0; }
    uint32_t vbo() const { return m_vbo; }

private:
    void bindFixed();
    void bindProgram(const RShader& shader);

    RVertexArray m_array;
    uint8_t m_flags = 0;
    uint32_t m_vbo = 0;
};
