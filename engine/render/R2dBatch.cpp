/*
 * Keeps quads in CPU arrays, copies the used parts to GL buffers and draws index ranges from them.
 * In a frame the ranges are reset, index positions are reserved, corners and indices are written
 * and the vertex range is widened; flush then uploads and drawRange draws. The writers only mark
 * data dirty, while the ranges decide what is sent, so a quad outside them never reaches GL. A
 * shader with a program takes generic attributes, anything else the fixed-function arrays.
 */
#include "engine/render/R2dBatch.h"

#include <GL/glew.h>

#include <cmath>

#include "engine/core/RVector4.h"
#include "engine/render/RGraphicContext.h"
#include "engine/render/RShader.h"

namespace {

// Attribute locations of the last program the batch bound, process-wide.
int32_t s_positionLocation = -1;
int32_t s_colorLocation = -1;
int32_t s_texCoordLocation = -1;

const void* byteOffset(uintptr_t offset) { return reinterpret_cast<const void*>(offset); }

} // namespace

void R2dBatch::create(uint32_t objects)
{
    release();
    if (objects > kMaxObjects)
        return;
    // At the limit, 16383 quads make 65532 vertices, so the highest index is 65531 and still fits
    // 16 bits.
    m_vertexCapacity = objects * 4;
    m_indexCapacity = objects * 6;
    m_vertices.assign(m_vertexCapacity, R2dVertex{});
    m_indices.assign(m_indexCapacity, 0);
    resetRanges();
    m_verticesDirty = false;
    m_indicesDirty = false;
    GLuint names[2] = {};
    glGenBuffers(2, names);
    m_vbo = names[0];
    m_ibo = names[1];
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // This only allocates storage; flush fills in the used parts.
    glBufferData(GL_ARRAY_BUFFER, vertexBytes(), nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes(), nullptr, GL_STATIC_DRAW);
}

void R2dBatch::release()
{
    if (!isCreated())
        return;
    const GLuint names[2] = {m_vbo, m_ibo};
    glDeleteBuffers(2, names);
    m_vbo = 0;
    m_ibo = 0;
    m_vertices = {};
    m_indices = {};
    m_vertexCapacity = 0;
    m_indexCapacity = 0;
    // With capacities at zero no index position is free, so reserveQuad refuses until the next
    // create.
    resetRanges();
}

void R2dBatch::resetRanges()
{
    m_bottomVertex = 0;
    m_topVertex = m_vertexCapacity;
    m_bottomIndex = 0;
    m_topIndex = m_indexCapacity;
}

// The bounds only move outward: first = 8 gives an end of at least 12 from the bottom, or a start
// of at most 8 from the top. The two ranges are not checked against each other, and the result is
// always true.
bool R2dBatch::trackVertexRange(uint16_t first, bool fromTop)
{
    if (fromTop) {
        if (first < m_topVertex)
            m_topVertex = first;
    } else if (first + 4u > m_bottomVertex) {
        m_bottomVertex = first + 4u;
    }
    return true;
}

// Both ends draw on the same free positions. Read nextIndexPosition before this call, which moves
// the cursor: with 600 positions the first quad from the top gets 594 to 599.
bool R2dBatch::reserveQuad(bool fromTop)
{
    if (freeIndexCount() < 6)
        return false;
    if (fromTop)
        m_topIndex -= 6;
    else
        m_bottomIndex += 6;
    return true;
}

void R2dBatch::writeCorners(R2dVertex* out, const float (&offsets)[4][2], float x, float y, float u, float v,
                            float du, float dv, const RVector4& colour, float z, float angle)
{
    // Same corner order as the offsets: v belongs to the +y edge and v + dv to the -y edge.
    const float uvs[4][2] = {{u, v}, {u, v + dv}, {u + du, v}, {u + du, v + dv}};
    const float s = angle != 0.0f ? std::sin(angle) : 0.0f;
    const float c = angle != 0.0f ? std::cos(angle) : 1.0f;
    for (int32_t i = 0; i < 4; ++i) {
        float ox = offsets[i][0];
        float oy = offsets[i][1];
        // The offset is turned before the position is added, so the quad turns about (x, y). A
        // quarter turn (angle in radians) takes (1, 0) to (0, 1).
        if (angle != 0.0f) {
            const float rx = ox * c - oy * s;
            oy = ox * s + oy * c;
            ox = rx;
        }
        out[i] = {x + ox, y + oy, z, colour.x, colour.y, colour.z, colour.w, uvs[i][0], uvs[i][1]};
    }
    m_verticesDirty = true;
}

int32_t R2dBatch::writeQuadVertices(R2dVertex* out, float x, float y, float w, float h, float u, float v, float du,
                                    float dv, const RVector4& colour, float z, float angle)
{
    const float hw = w / 2.0f;
    const float hh = h / 2.0f;
    const float offsets[4][2] = {{-hw, hh}, {-hw, -hh}, {hw, hh}, {hw, -hh}};
    writeCorners(out, offsets, x, y, u, v, du, dv, colour, z, angle);
    return 4;
}

int32_t R2dBatch::writeQuadVerticesPivot(R2dVertex* out, float x, float y, float w, float h, float u, float v,
                                         float du, float dv, const RVector4& colour, float z, float angle, float px,
                                         float py)
{
    // The pivot is measured from the left and +y edges: (0.5, 0.5) equals the centred quad, while
    // (0, 0) spans x to x + w and y down to y - h.
    const float offsets[4][2] = {
        {-px * w, py * h}, {-px * w, (py - 1.0f) * h}, {(1.0f - px) * w, py * h}, {(1.0f - px) * w, (py - 1.0f) * h}};
    writeCorners(out, offsets, x, y, u, v, du, dv, colour, z, angle);
    return 4;
}

int32_t R2dBatch::writeQuadIndices(uint16_t* out, uint16_t first)
{
    // Two triangles share the diagonal and wind the same way: first = 8 gives 8, 9, 10 and 11, 10,
    // 9.
    const uint16_t a = first;
    out[0] = a;
    out[1] = static_cast<uint16_t>(a + 1);
    out[2] = static_cast<uint16_t>(a + 2);
    out[3] = static_cast<uint16_t>(a + 3);
    out[4] = static_cast<uint16_t>(a + 2);
    out[5] = static_cast<uint16_t>(a + 1);
    m_indicesDirty = true;
    return 6;
}

void R2dBatch::uploadEnds(uint32_t target, uint32_t bottom, uint32_t top, uint32_t capacity, uint32_t unitBytes,
                          const void* data)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The ends have met, so one call sends the whole buffer.
    if (bottom == top) {
        glBufferSubData(target, 0, GLsizeiptr(capacity) * unitBytes, bytes);
        m_uploadedBytes += uint64_t(capacity) * unitBytes;
        return;
    }
    // With capacity 100, bottom 30 and top 80 this sends units 0-29 and 80-99. Should vertex
    // ranges overlap, the shared part is sent twice.
    glBufferSubData(target, 0, GLsizeiptr(bottom) * unitBytes, bytes);
    m_uploadedBytes += uint64_t(bottom) * unitBytes;
    if (top < capacity) {
        const GLsizeiptr size = GLsizeiptr(capacity - top) * unitBytes;
        glBufferSubData(target, GLintptr(top) * unitBytes, size, bytes + size_t(top) * unitBytes);
        m_uploadedBytes += uint64_t(size);
    }
}

void R2dBatch::flush(const RShader* shader)
{
    if (!isCreated())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    // Needs this frame's ranges: after resetRanges nothing would be sent, yet the dirty flags
    // would still be cleared.
    if (m_verticesDirty)
        uploadEnds(GL_ARRAY_BUFFER, m_bottomVertex, m_topVertex, m_vertexCapacity, kVertexBytes, m_vertices.data());
    if (m_indicesDirty)
        uploadEnds(GL_ELEMENT_ARRAY_BUFFER, m_bottomIndex, m_topIndex, m_indexCapacity, 2, m_indices.data());
    bindArrays(shader);
    m_verticesDirty = false;
    m_indicesDirty = false;
}

void R2dBatch::bindArrays(const RShader* shader) const
{
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    // The vertex layout has no edge flags or normals, so those arrays must not stay enabled with
    // older pointers.
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (shader && shader->program() != 0) {
        const GLuint program = shader->program();
        struct Attribute {
            const char* name;
            int32_t* location;
            GLint size;
            uintptr_t offset;
        };
        // Byte offsets follow R2dVertex: 3 floats of position end at 12, 4 of colour at 28, 2 of
        // texture coordinate at 36.
        const Attribute attributes[3] = {{"aPosition", &s_positionLocation, 3, 0},
                                         {"aColor", &s_colorLocation, 4, 12},
                                         {"aTexCoord0", &s_texCoordLocation, 2, 28}};
        for (const Attribute& a : attributes) {
            *a.location = glGetAttribLocation(program, a.name);
            // GL gives -1 for an attribute the program does not use.
            if (*a.location < 0)
                continue;
            glEnableVertexAttribArray(GLuint(*a.location));
            glVertexAttribPointer(GLuint(*a.location), a.size, GL_FLOAT, GL_FALSE, kVertexBytes, byteOffset(a.offset));
        }
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, kVertexBytes, byteOffset(0));
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, kVertexBytes, byteOffset(12));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, kVertexBytes, byteOffset(28));
}

void R2dBatch::drawRange(const RShader* shader, int32_t start, int32_t count) const
{
    bindArrays(shader);
    // The cached states reach GL here, just before the draw; without a context the draw uses GL's
    // state as it stands.
    if (RGraphicContext* context = RGraphicContext::instance()) {
        context->textureStages().apply();
        context->textureCombiner().apply();
        context->renderState().apply();
        context->countDraw();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_FLAT);
    // start counts indices of 2 bytes each, so start 12 is byte offset 24.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, byteOffset(uintptr_t(start) * 2));
    // bindArrays has just stored this program's locations; they are disabled again so that later
    // draws do not inherit the arrays.
    if (shader && shader->program() != 0)
        for (int32_t location : {s_positionLocation, s_colorLocation, s_texCoordLocation})
            if (location >= 0)
                glDisableVertexAttribArray(GLuint(location));
}
