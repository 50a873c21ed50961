/*
 * Pairs a CPU vertex array with a GL buffer object and describes its layout to GL for drawing.
 * create makes both, upload passes the CPU data and the flags on to RGpuBuffer, and bindArrays
 * binds the buffer and sets up either the fixed-function arrays or the shader's attributes. The
 * locations of the shader path go into RVertexAttributeCache, from which they can be disabled
 * after the draw. The GL calls need a current context, the destructor's included.
 */
#include "engine/render/RVertexBuffer.h"

#include <GL/glew.h>

#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"
#include "engine/render/RVertexAttributeCache.h"

namespace {

const void* byteOffset(uintptr_t offset)
{
    // While a buffer is bound to GL_ARRAY_BUFFER, GL reads the pointer argument as a byte offset
    // into it.
    return reinterpret_cast<const void*>(offset);
}

} // namespace

RVertexBuffer::RVertexBuffer(uint32_t count, uint32_t format, uint8_t heap)
    : RKeepAliveObject(RKeepAliveList::vertexBuffers(), RGraphicContext::currentKeepAliveFrames())
{
    create(count, format, heap);
}

RVertexBuffer::~RVertexBuffer()
{
    if (m_vbo != 0)
        glDeleteBuffers(1, &m_vbo);
    m_array.freeData();
}

bool RVertexBuffer::create(uint32_t count, uint32_t format, uint8_t heap)
{
    // The array refuses a second creation while it holds data, so m_vbo is not overwritten and its
    // buffer is not lost.
    if (!m_array.create(count, format, heap))
        return false;
    m_vbo = RGpuBuffer::create(GL_ARRAY_BUFFER, m_array.dataSize);
    if (m_vbo == 0)
        return false;
    m_flags = RGpuBuffer::kDirty;
    return true;
}

void RVertexBuffer::upload()
{
    RGpuBuffer::upload(GL_ARRAY_BUFFER, m_vbo, m_array.dataSize, m_array.data, m_flags);
}

void RVertexBuffer::bindArrays(const RShader& shader)
{
    // Must come before the pointer calls, since each of them records the buffer bound at that
    // moment.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    if (shader.program() == 0)
        bindFixed();
    else
        bindProgram(shader);
}

void RVertexBuffer::bindFixed()
{
    // The attributes are interleaved, so the position's stride serves the others as well.
    const GLsizei stride = static_cast<GLsizei>(m_array.strides[RVertexFormat::kSemanticPosition]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, byteOffset(m_array.offsetOf(RVertexFormat::kSemanticPosition)));
    if (m_array.has(RVertexFormat::kSemanticColor)) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, stride, byteOffset(m_array.offsetOf(RVertexFormat::kSemanticColor)));
    } else {
        // Client state outlasts a draw; left enabled, the array would still use the pointer of an
        // earlier buffer.
        glDisableClientState(GL_COLOR_ARRAY);
    }
    if (m_array.has(RVertexFormat::kSemanticTexCoord0)) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, byteOffset(m_array.offsetOf(RVertexFormat::kSemanticTexCoord0)));
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (m_array.has(RVertexFormat::kSemanticNormal)) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, byteOffset(m_array.offsetOf(RVertexFormat::kSemanticNormal)));
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
}

void RVertexBuffer::bindProgram(const RShader& shader)
{
    RVertexAttributeCache& cache = RVertexAttributeCache::instance();
    // Done before the early return, so that no location of the previous shader remains listed.
    cache.reset();
    const RVertexFormatDesc* format = RShader::vertexFormat(shader.id());
    if (!format)
        return;
    for (int32_t i = 0; i < format->attributeCount && i < RVertexFormat::kMaxAttributes; ++i) {
        const RVertexFormatDesc::Attribute& a = format->attributes[static_cast<size_t>(i)];
        if (!m_array.has(a.semantic))
            continue;
        // GL returns -1 for a name that is not an active attribute of the program, for instance
        // one the linker removed.
        const GLint location = glGetAttribLocation(shader.program(), a.name);
        // A negative location is stored as well; disableAll skips it.
        cache.set(a.semantic, location);
        if (location < 0)
            continue;
        const GLuint index = static_cast<GLuint>(location);
        const GLsizei stride = static_cast<GLsizei>(m_array.strides[static_cast<size_t>(a.semantic)]);
        const bool blendIndex = a.semantic == RVertexFormat::kSemanticBlendIndex ||
                                a.semantic == RVertexFormat::kSemanticBlendIndex2;
        const GLenum type = blendIndex ? GL_INT : GL_FLOAT;
        const void* offset = byteOffset(m_array.offsetOf(a.semantic));
        glEnableVertexAttribArray(index);
        // glVertexAttribIPointer hands integers to the shader unchanged, whereas
        // glVertexAttribPointer converts to float, here without normalising.
        if (a.typeCode == RVertexFormat::kTypeInt32)
            glVertexAttribIPointer(index, a.componentCount, type, stride, offset);
        else
            glVertexAttribPointer(index, a.componentCount, type, GL_FALSE, stride, offset);
    }
}
