/*
 * Turns one draw request into GL calls. The index range is cut first, so an empty request returns
 * before any upload or state change. Buffers are then uploaded, the context's cached texture and
 * raster state is applied, uniforms and vertex arrays are set for the shader, and the draw is
 * issued. Without a context or a uniform server those steps are skipped and the draw still goes
 * ahead.
 */
#include <GL/glew.h>

#include <algorithm>

#include "engine/render/RGraphicContext.h"
#include "engine/render/RIndexBuffer.h"
#include "engine/render/RRender.h"
#include "engine/render/RShader.h"
#include "engine/render/RVertexAttributeCache.h"
#include "engine/render/RVertexBuffer.h"
#include "engine/scene/RShaderUniformServer.h"

namespace {

// first and count cut to the buffer's valid indices.
void clampRange(const RIndexBuffer& indices, uint32_t& first, uint32_t& count)
{
    first = std::min(first, indices.indexCount());
    // Because first is already cut, the subtraction cannot wrap: with 100 indices, first 90 and
    // count 20 become 90 and 10.
    count = std::min(count, indices.indexCount() - first);
}

} // namespace

void RRender::submitDraw(RShaderUniformServer* server, int32_t primitive, RShader& shader, RIndexBuffer& indices,
                         RVertexBuffer& vertices, uint32_t first, uint32_t count, int32_t polygonMode,
                         int32_t shadeModel)
{
    clampRange(indices, first, count);
    if (count == 0)
        return;
    vertices.upload();
    indices.upload();
    shader.clearBound();
    RGraphicContext* context = RGraphicContext::instance();
    if (context) {
        context->textureStages().apply();
        context->textureCombiner().apply();
        context->renderState().apply();
    }
    if (server)
        server->uploadUniforms(shader);
    vertices.bindArrays(shader);
    // Cut again against the index count as it stands right before the draw.
    clampRange(indices, first, count);

    // A polygon mode or shade model matching neither constant leaves GL's current setting in
    // force.
    if (polygonMode == kPolygonFill)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    else if (polygonMode == kPolygonLine)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (shadeModel == kShadeSmooth)
        glShadeModel(GL_SMOOTH);
    else if (shadeModel == kShadeFlat)
        glShadeModel(GL_FLAT);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.ibo());
    // An offset into the bound index buffer, at two bytes an index: first 6 starts at byte 12.
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * 2u);
    if (primitive == kTriangles)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, offset);
    else if (primitive == kTriangleStrip)
        glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, offset);
    if (shader.program() != 0)
        RVertexAttributeCache::instance().disableAll();
    if (context)
        context->countDraw();
}
