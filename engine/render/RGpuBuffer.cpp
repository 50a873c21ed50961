/*
 * Creates GL buffers and fills them from a CPU copy, with the caller's flags deciding whether an
 * upload is due.
 */
#include "engine/render/RGpuBuffer.h"

#include <GL/glew.h>

#include "engine/core/RHeapTable.h"

int RGpuBuffer::heapIndex(uint8_t heapFlag)
{
    return heapFlag == kHeapMain ? RHeapTable::kMain : RHeapTable::kDevice;
}

uint32_t RGpuBuffer::create(uint32_t target, uint32_t bytes)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    if (name == 0)
        return 0;
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
    return name;
}

void RGpuBuffer::upload(uint32_t target, uint32_t name, uint32_t bytes, const void* data, uint8_t& flags)
{
    // A dirty buffer goes from flags 0x1 to 0x3 during the upload and to 0 after it; other bits
    // are kept.
    if (!(flags & kDirty) || (flags & kUploading))
        return;
    flags |= kUploading;
    glBindBuffer(target, name);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    flags &= static_cast<uint8_t>(~(kDirty | kUploading));
}
