/*
 * Turns a checked model block into one vertex buffer per sub-mesh and one index buffer shared by
 * the whole model. makeBuffers walks the objects: decodeSubMesh gathers each vertex in a
 * DecodedVertex and copies out what the buffer's layout holds, then the object's indices are
 * copied, then computeNormals runs if a sub-mesh lacked normals its layout needs. That order
 * matters, because the normals are built from the decoded positions and the copied indices. The
 * code relies on readStructure having accepted the block first, since that is where offsets,
 * counts and buffer slots are checked.
 */
#include <cmath>
#include <cstring>

#include "engine/core/RByteReader.h"
#include "engine/render/RVertexFormat.h"
#include "engine/scene/RDaxAttribute.h"
#include "engine/scene/RDaxMdlFile.h"

namespace {

namespace VF = RVertexFormat;

// Compared with the squared length of a cross product, so the limit on the length itself is 1/64.
// Edges of 0.1 at a right angle give 0.01, squared 0.0001, and the triangle is left out; edges of
// 0.2 give 0.0016 and it counts.
constexpr float kMinCrossSquared = 0.00024414063f;
constexpr float kZeroNormal = 1e-5f;

// The initial values are what a vertex keeps when no descriptor supplies a field: white for the
// colour, zero for the rest. Four places per array match the largest count targetComponents
// returns.
struct DecodedVertex {
    float position[4] = {};
    float normal[4] = {};
    float uv0[4] = {};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float weights[4] = {};
    float weights2[4] = {};
    int32_t indices[4] = {};
    int32_t indices2[4] = {};
    bool hasNormal = false;
    bool hasUv0 = false;
    bool hasIndices = false;
};

// The float destination of a code, null for none (integer codes go apart).
float* floatTarget(DecodedVertex& v, uint16_t code)
{
    switch (code) {
    case RDaxAttribute::kPosition:
        return v.position;
    case RDaxAttribute::kNormal:
        v.hasNormal = true;
        return v.normal;
    case RDaxAttribute::kTexCoord0:
        v.hasUv0 = true;
        return v.uv0;
    case RDaxAttribute::kColour:
        return v.colour;
    case RDaxAttribute::kWeights:
        return v.weights;
    case RDaxAttribute::kWeights2:
        return v.weights2;
    default:
        return nullptr;
    }
}

// Fixed point with 12 fraction bits, cut toward zero: 1.5 becomes 6144.
int32_t toInteger(float f)
{
    // Values outside 32 bits saturate rather than overflow the conversion.
    const float scaled = std::trunc(f * 4096.0f);
    // The negated comparison also catches NaN, for which the plain comparison is false, so a NaN
    // ends as INT32_MIN and does not reach the cast.
    if (!(scaled > -2147483648.0f))
        return INT32_MIN;
    if (!(scaled < 2147483648.0f))
        return INT32_MAX;
    return static_cast<int32_t>(scaled);
}

// One component at the reader's cursor, as a float and as an integer.
bool readComponent(RByteReader& r, uint16_t encoding, float& f, int32_t& i)
{
    // The float result is scaled by type while the integer keeps the raw value: signed 127,
    // unsigned 255 and 16-bit 4096 all give about 1.0. A bone index stored as the byte 5 thus
    // arrives as the integer 5. Only the float type goes through toInteger.
    switch (encoding & 3u) {
    case 0: {
        int8_t v = 0;
        if (!r.i8(v))
            return false;
        f = v * 0.007874016f;
        i = v;
        return true;
    }
    case 1: {
        uint8_t v = 0;
        if (!r.u8(v))
            return false;
        f = v * 0.003921569f;
        i = v;
        return true;
    }
    case 2: {
        int16_t v = 0;
        if (!r.i16(v))
            return false;
        f = v * 0.00024414063f;
        i = v;
        return true;
    }
    default:
        if (!r.f32(f))
            return false;
        i = toInteger(f);
        return true;
    }
}

// A semantic without an element in this array is dropped. The copy is cut to the element's size,
// and memcpy keeps the bit pattern of integer indices, which a float assignment would convert.
void put(const RVertexArray& a, int32_t semantic, uint32_t i, const void* source, size_t bytes)
{
    if (float* out = a.at(semantic, i))
        std::memcpy(out, source, std::min<size_t>(bytes, a.sizes[size_t(semantic)]));
}

void widen(RAabb& box, const float* p)
{
    for (int32_t k = 0; k < 3; ++k) {
        box.min[k] = std::min(box.min[k], p[k]);
        box.max[k] = std::max(box.max[k], p[k]);
    }
}

} // namespace

// False means that the index buffer got no storage. open does not pass this on: the model stays
// open without buffers, and drawObject returns early because m_indexBuffer is null.
bool RDaxMdlFile::makeBuffers()
{
    m_bounds = RAabb::empty();
    if (m_vertexBufferCount == 0)
        return true;
    m_indexBuffer = new RIndexBuffer(m_indexCount, RVertexArray::kHeapDevice);
    if (m_indexCount && !m_indexBuffer->indices()) {
        m_indexBuffer = nullptr;
        return false;
    }
    m_vertexBuffers.assign(m_vertexBufferCount, nullptr);
    const RByteReader file(m_data, static_cast<size_t>(m_block->size()));
    uint16_t* shared = m_indexBuffer->indices();
    for (const RDaxObject& object : m_objects) {
        bool computed = false;
        for (size_t k = 0; k < object.subMeshes.size(); ++k) {
            const RDaxSubMesh& subMesh = object.subMeshes[k];
            // A part number out of range falls back to layout 2. checkBatches has already marked
            // the batches of such a sub-mesh invalid, so its buffer is filled but not drawn.
            const uint16_t layout = subMesh.part < m_parts.size() ? m_parts[subMesh.part].layout : 2;
            rs_ptr<RVertexBuffer> buffer = new RVertexBuffer(subMesh.vertexCount, layout, RVertexArray::kHeapDevice);
            if (buffer->array().data) {
                decodeSubMesh(subMesh, *buffer, layout == 6, computed);
                buffer->markDirty();
            }
            m_vertexBuffers[object.firstVertexBuffer + k] = buffer;
        }
        // Triangles are stored with their winding turned: (a, b, c) as (a, c, b).
        RByteReader indices = file.sub(object.indexOffset, size_t(object.indexCount) * 2);
        uint16_t* out = shared + object.firstIndex;
        for (uint32_t t = 0; t + 3 <= object.indexCount; t += 3) {
            uint16_t a = 0, b = 0, c = 0;
            indices.u16(a);
            indices.u16(b);
            indices.u16(c);
            out[t] = a;
            out[t + 1] = c;
            out[t + 2] = b;
        }
        if (computed)
            for (const RDaxBatch& batch : object.batches)
                if (batch.valid)
                    computeNormals(object, batch);
    }
    m_indexBuffer->setIndexCount(m_indexCount);
    m_indexBuffer->markDirty();
    return true;
}

// Vertex data begins right after the descriptor table, with stride bytes from one vertex to the
// next. The caller passes the same computed flag for all sub-meshes of an object; it is raised
// here and not lowered.
void RDaxMdlFile::decodeSubMesh(const RDaxSubMesh& subMesh, RVertexBuffer& buffer, bool normalRequired, bool& computed)
{
    const RVertexArray& a = buffer.array();
    const RByteReader file(m_data, static_cast<size_t>(m_block->size()));
    RByteReader descriptors = file.sub(subMesh.descriptorOffset, size_t(subMesh.descriptorCount) * 4);
    const size_t dataStart = size_t(subMesh.descriptorOffset) + size_t(subMesh.descriptorCount) * 4;
    const uint32_t count = std::min<uint32_t>(subMesh.vertexCount, a.vertexCount);
    for (uint32_t v = 0; v < count; ++v) {
        const size_t start = dataStart + size_t(v) * subMesh.stride;
        RByteReader vertex = file.sub(start, file.size() - std::min(start, file.size()));
        DecodedVertex d;
        // A fresh copy of the reader starts the descriptor list again for each vertex.
        RByteReader list = descriptors;
        size_t cursor = 0;
        for (uint16_t k = 0; k < subMesh.descriptorCount; ++k) {
            uint16_t code = 0, encoding = 0;
            list.u16(code);
            list.u16(encoding);
            // The cursor counts from the vertex start: three bytes leave it at 3, and a 16-bit
            // value after them is read at 4. vertexBytes takes the same steps for its range check,
            // so a change here must be made there too.
            cursor = RDaxAttribute::align(cursor, encoding);
            vertex.seek(cursor);
            // Encoding 15 means four floats, but a position takes three, so the cursor moves on by
            // 12 bytes and the next descriptor continues there, not at 16.
            const uint32_t n = RDaxAttribute::consumedComponents(code, encoding);
            float* floats = floatTarget(d, code);
            int32_t* integers = code == RDaxAttribute::kIndices ? d.indices : code == RDaxAttribute::kIndices2 ? d.indices2 : nullptr;
            if (code == RDaxAttribute::kIndices)
                d.hasIndices = true;
            for (uint32_t j = 0; j < n; ++j) {
                float f = 0.0f;
                int32_t i = 0;
                readComponent(vertex, encoding, f, i);
                if (floats)
                    floats[j] = f;
                else if (integers)
                    integers[j] = i;
            }
            // A colour that is present but short gets zeros in its remaining components; the
            // default ones apply only to a vertex without any colour descriptor.
            if (floats == d.colour)
                for (uint32_t j = n; j < 4; ++j)
                    d.colour[j] = 0.0f;
            cursor += size_t(n) * RDaxAttribute::componentBytes(encoding);
        }
        // The vertical texture coordinate is turned over, so 0.25 is stored as 0.75. A vertex
        // without the descriptor keeps 0.
        if (d.hasUv0)
            d.uv0[1] = 1.0f - d.uv0[1];
        put(a, VF::kSemanticPosition, v, d.position, 12);
        put(a, VF::kSemanticNormal, v, d.normal, 12);
        put(a, VF::kSemanticTexCoord0, v, d.uv0, 8);
        put(a, VF::kSemanticColor, v, d.colour, 16);
        put(a, VF::kSemanticBlendWeight, v, d.weights, 16);
        put(a, VF::kSemanticBlendWeight2, v, d.weights2, 16);
        put(a, VF::kSemanticBlendIndex, v, d.indices, 16);
        put(a, VF::kSemanticBlendIndex2, v, d.indices2, 16);
        widen(m_bounds, d.position);
        m_hasBoneIndices = d.hasIndices;
        if (normalRequired && !d.hasNormal)
            computed = true;
    }
    // computeNormals adds to what the buffer holds, so the normals have to start from zero.
    if (computed)
        for (uint32_t v = 0; v < a.vertexCount; ++v)
            if (float* n = a.at(VF::kSemanticNormal, v))
                n[0] = n[1] = n[2] = 0.0f;
}

// Sums the cross products of the batch's triangles at their corners, then scales each sum to
// length 1. The products are not normalised before adding, so a larger triangle pulls the shared
// normal further its way.
void RDaxMdlFile::computeNormals(const RDaxObject& object, const RDaxBatch& batch)
{
    RVertexBuffer* buffer = subMeshBuffer(object, batch.vertexBuffer);
    if (!buffer || !buffer->array().has(VF::kSemanticNormal) || !m_indexBuffer)
        return;
    const RVertexArray& a = buffer->array();
    const uint16_t* indices = m_indexBuffer->indices() + object.firstIndex + batch.firstIndex;
    auto inside = [&](uint16_t i) { return i < a.vertexCount; };
    for (uint32_t t = 0; t + 3 <= batch.indexCount; t += 3) {
        const uint16_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (!inside(i0) || !inside(i1) || !inside(i2))
            continue;
        const float* p0 = a.at(VF::kSemanticPosition, i0);
        const float* p1 = a.at(VF::kSemanticPosition, i1);
        const float* p2 = a.at(VF::kSemanticPosition, i2);
        const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        if (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] < kMinCrossSquared)
            continue;
        for (uint16_t i : {i0, i1, i2}) {
            float* out = a.at(VF::kSemanticNormal, i);
            // A sum that is still near zero is replaced by the triangle's normal instead of being
            // added to.
            const bool zero = std::fabs(out[0]) < kZeroNormal && std::fabs(out[1]) < kZeroNormal && std::fabs(out[2]) < kZeroNormal;
            for (int32_t k = 0; k < 3; ++k)
                out[k] = zero ? n[k] : out[k] + n[k];
        }
    }
    // Walking the indices again reaches just the vertices this batch uses. A vertex met a second
    // time already has a length of about 1, so dividing again leaves it practically unchanged.
    for (uint32_t t = 0; t < batch.indexCount; ++t) {
        if (!inside(indices[t]))
            continue;
        float* out = a.at(VF::kSemanticNormal, indices[t]);
        const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
        if (length > 0.0f)
            for (int32_t k = 0; k < 3; ++k)
                out[k] /= length;
    }
    buffer->markDirty();
}
