/*
 * Serialises a BmdlModel into the bytes of a model file and builds a small skinned strip to feed
 * it. writeBmdl lays out a 28-byte header, the parts, the object records, each object's batches,
 * indices and vertex data, and last the texture names. Offsets are written as 0 and patched once
 * the position of their target is known, so the order of writes decides the layout. Vertex sizes
 * and alignment come from RDaxAttribute, which keeps the written data in step with the engine's
 * rules.
 */
#include "tools/dax/BmdlWriter.h"

#include "engine/core/RByteWriter.h"
#include "engine/scene/RDaxAttribute.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qx::tools {

namespace {

// Type in the low two bits, component count less one above them: type 2 with 3 components gives 2
// | (2 << 2) = 10. A count of 0 has no encoding.
uint16_t encodingOf(const BmdlAttribute& a)
{
    return static_cast<uint16_t>((a.type & 3) | ((a.components - 1) << 2));
}

// The reader's own rules: what it consumes and where it aligns.
uint32_t consumed(const BmdlAttribute& a)
{
    return RDaxAttribute::consumedComponents(a.code, encodingOf(a));
}

size_t componentBytes(uint8_t type)
{
    return RDaxAttribute::componentBytes(type);
}

// Works for any n above 0, not just powers of two: alignUp(5, 2) is 6 / 2 * 2 = 6.
size_t alignUp(size_t v, size_t n)
{
    return (v + n - 1) / n * n;
}

// Each attribute starts at a multiple of its own component size, so a two-byte type after three
// single bytes begins at 4. writeVertices has to walk the attributes in the same way.
size_t packedStride(const std::vector<BmdlAttribute>& attributes)
{
    size_t cursor = 0;
    for (const BmdlAttribute& a : attributes)
        cursor = alignUp(cursor, componentBytes(a.type)) + consumed(a) * componentBytes(a.type);
    return alignUp(cursor, 4);
}

long scaled(float v, float scale)
{
    return std::lround(v * scale);
}

// Scales and rounds one value into its stored type: 0.5 becomes 64 as a signed byte, 128 as an
// unsigned one, 2048 in 16 bits and stays 0.5 as a float. Codes 25 and 26 hold whole numbers,
// which are stored unscaled, or divided by 4096 as floats. The result has to fit the type; nothing
// is clamped.
void writeComponent(std::vector<uint8_t>& vertex, size_t at, const BmdlAttribute& a, float v)
{
    const bool integer = a.code == 25 || a.code == 26;
    switch (a.type & 3) {
    case 0:
        vertex[at] = static_cast<uint8_t>(static_cast<int8_t>(integer ? long(v) : scaled(v, 127.0f)));
        break;
    case 1:
        vertex[at] = static_cast<uint8_t>(integer ? long(v) : scaled(v, 255.0f));
        break;
    case 2: {
        const uint16_t s = static_cast<uint16_t>(static_cast<int16_t>(integer ? long(v) : scaled(v, 4096.0f)));
        vertex[at] = static_cast<uint8_t>(s);
        vertex[at + 1] = static_cast<uint8_t>(s >> 8);
        break;
    }
    default: {
        const float f = integer ? v / 4096.0f : v;
        std::memcpy(&vertex[at], &f, 4);
        break;
    }
    }
}

void writeVertices(RByteWriter& out, const BmdlSubMesh& s)
{
    for (const BmdlAttribute& a : s.attributes) {
        out.u16(a.code);
        out.u16(encodingOf(a));
    }
    // A stride of 0 asks for the packed one.
    const size_t stride = s.stride ? s.stride : packedStride(s.attributes);
    for (const std::vector<float>& values : s.vertices) {
        // Sized for the larger of the two strides, so that a given stride below the packed one
        // can't make writeComponent run past the end; the resize below then cuts the vertex, or
        // keeps the zero padding of a wider stride.
        std::vector<uint8_t> vertex(std::max(stride, packedStride(s.attributes)), 0);
        size_t cursor = 0;
        // Runs on across the attributes, so a vertex is one flat list in attribute order, and a
        // list that ends early is filled with 0.
        size_t next = 0;
        for (const BmdlAttribute& a : s.attributes) {
            cursor = alignUp(cursor, componentBytes(a.type));
            for (uint32_t j = 0; j < consumed(a); ++j, cursor += componentBytes(a.type))
                writeComponent(vertex, cursor, a, next < values.size() ? values[next++] : 0.0f);
        }
        vertex.resize(stride);
        out.bytes(vertex.data(), vertex.size());
    }
}

// A 16-byte head followed by 6 bytes for each slot.
void writePart(RByteWriter& out, const BmdlPart& p)
{
    out.u16(0);
    out.u16(p.flags);
    out.u32(0);
    out.u8(p.alphaBlend);
    out.u8(p.alphaReference);
    for (int32_t i = 0; i < 6; ++i)
        out.u8(0);
    for (const BmdlSlot& slot : p.slots) {
        out.u16(slot.flags);
        out.u16(slot.texture);
        out.u16(0);
    }
}

} // namespace

std::vector<uint8_t> writeBmdl(const BmdlModel& model)
{
    RByteWriter out;
    // The std::string leaves out the literal's terminating zero, which would shift every field
    // after it by a byte.
    for (char c : std::string("SMDCTR"))
        out.u8(static_cast<uint8_t>(c));
    out.u16(0);
    const size_t objectTableAt = out.size();
    out.u16(0);
    out.u16(0);
    out.u16(static_cast<uint16_t>(model.objects.size()));
    out.u16(0);
    out.u16(static_cast<uint16_t>(model.parts.size()));
    out.u16(static_cast<uint16_t>(model.textures.size()));
    const size_t partTableAt = out.size();
    out.u32(0);
    const size_t nameTableAt = out.size();
    out.u32(0);

    out.patchLE(partTableAt, static_cast<uint32_t>(out.size()));
    for (const BmdlPart& p : model.parts)
        writePart(out, p);

    // This offset field has 16 bits, so the parts have to end below 65536.
    out.patchLE(objectTableAt, static_cast<uint16_t>(out.size()));
    const size_t objectsAt = out.size();
    uint32_t firstVertexBuffer = 0;
    uint32_t firstIndex = 0;
    for (const BmdlObject& o : model.objects) {
        // Capped at the batch count so the subtraction can't wrap: with 2 batches, a request for 5
        // gives 0 and 2.
        const uint32_t second = std::min<uint32_t>(o.secondBatches, static_cast<uint32_t>(o.batches.size()));
        out.u32(static_cast<uint32_t>(o.batches.size()) - second);
        out.u32(0);
        out.u32(second);
        out.u32(0);
        out.u32(static_cast<uint32_t>(o.subMeshes.size()));
        out.u32(0);
        out.u32(static_cast<uint32_t>(o.indices.size()));
        out.u32(0);
        // Running totals over the objects before this one: after an object with 1 sub-mesh and 12
        // indices, the next record holds 1 and 12.
        out.u32(firstVertexBuffer);
        out.u32(firstIndex);
        out.u16(o.variantGroup);
        out.u16(o.variantNumber);
        firstVertexBuffer += static_cast<uint32_t>(o.subMeshes.size());
        firstIndex += static_cast<uint32_t>(o.indices.size());
    }

    for (size_t i = 0; i < model.objects.size(); ++i) {
        const BmdlObject& o = model.objects[i];
        // 44 is the size of the record written above, ten 32-bit fields and two 16-bit ones; a
        // change there has to be repeated here and in the patched positions.
        const size_t record = objectsAt + i * 44;
        out.align(4);
        out.patchLE(record + 4, static_cast<uint32_t>(out.size()));
        for (const BmdlBatch& b : o.batches) {
            // The size covers the batch's own 12 bytes plus 8 for each entry. The entry count is a
            // single byte, so 255 is the most it can hold.
            out.u16(static_cast<uint16_t>(12 + b.entries.size() * 8));
            out.u8(b.primitive);
            out.u8(static_cast<uint8_t>(b.entries.size()));
            out.u16(b.vertexBuffer);
            out.u16(b.indexCount);
            out.u32(b.firstIndex);
            for (const BmdlEntry& e : b.entries) {
                out.u8(e.kind);
                out.u8(0);
                out.u16(e.key);
                out.u32(e.value);
            }
        }
        out.patchLE(record + 28, static_cast<uint32_t>(out.size()));
        for (uint16_t index : o.indices)
            out.u16(index);
        // An odd number of 16-bit indices would leave the sub-mesh records off a 4-byte boundary.
        out.align(4);
        out.patchLE(record + 20, static_cast<uint32_t>(out.size()));
        const size_t subMeshesAt = out.size();
        for (const BmdlSubMesh& s : o.subMeshes) {
            out.u32(0);
            out.u16(static_cast<uint16_t>(s.vertices.size()));
            out.u16(static_cast<uint16_t>(s.stride ? s.stride : packedStride(s.attributes)));
            out.u16(static_cast<uint16_t>(s.attributes.size()));
            out.u16(s.part);
        }
        for (size_t k = 0; k < o.subMeshes.size(); ++k) {
            out.align(4);
            // Records of 12 bytes, whose first field points at the attribute list that precedes
            // the vertices.
            out.patchLE(subMeshesAt + k * 12, static_cast<uint32_t>(out.size()));
            writeVertices(out, o.subMeshes[k]);
        }
    }

    out.patchLE(nameTableAt, static_cast<uint32_t>(out.size()));
    uint32_t nameOffset = 0;
    for (const std::string& name : model.textures) {
        // Offsets count from the first name, not from the file's start: "skin" and "rim" get 0 and
        // 5.
        out.u32(nameOffset);
        nameOffset += static_cast<uint32_t>(name.size() + 1);
    }
    for (const std::string& name : model.textures) {
        for (char c : name)
            out.u8(static_cast<uint8_t>(c));
        out.u8(0);
    }
    return out.buffer();
}

// Builds a strip one unit wide and boneCount units high, with two vertices a row. boneCount has to
// be at least 1, and at most 4 without indices, as each bone then needs its own weight slot.
BmdlModel skinnedStrip(int32_t boneCount, bool withIndices, const std::string& texture)
{
    BmdlModel model;
    BmdlPart part;
    part.flags = static_cast<uint16_t>(std::clamp(boneCount, 1, 4) << 4);
    part.slots[0] = {0x0400, 0};
    model.parts.push_back(part);
    model.textures.push_back(texture);

    BmdlSubMesh mesh;
    mesh.attributes = {{16, 3, 3}, {19, 3, 2}, {23, 3, 4}};
    if (withIndices)
        mesh.attributes.push_back({25, 1, 4});
    BmdlObject object;
    BmdlBatch batch;
    for (int32_t row = 0; row <= boneCount; ++row) {
        // The top row has no bone of its own and shares the last one: for 2 bones, rows 0, 1 and 2
        // follow bones 0, 1 and 1.
        const int32_t bone = std::min(row, boneCount - 1);
        for (int32_t side = 0; side < 2; ++side) {
            std::vector<float> v = {float(side), float(row), 0.0f, float(side), float(row) / float(boneCount)};
            std::vector<float> weights(4, 0.0f);
            // With indices the full weight sits in slot 0 and the index names the bone; without
            // them the slot itself picks the bone.
            weights[withIndices ? 0 : size_t(bone)] = 1.0f;
            v.insert(v.end(), weights.begin(), weights.end());
            if (withIndices)
                v.insert(v.end(), {float(bone), 0.0f, 0.0f, 0.0f});
            mesh.vertices.push_back(v);
        }
        if (row < boneCount) {
            // Row 0 gives the triangles 0, 2, 1 and 1, 2, 3.
            const uint16_t a = static_cast<uint16_t>(row * 2);
            // Clockwise in the file: the reader's turn makes them face +z.
            object.indices.insert(object.indices.end(), {a, uint16_t(a + 2), uint16_t(a + 1), uint16_t(a + 1),
                                                         uint16_t(a + 2), uint16_t(a + 3)});
        }
    }
    batch.indexCount = static_cast<uint16_t>(object.indices.size());
    batch.entries.push_back({1, 0, 0});
    // For 2 bones this adds keys 1 and 2 with values 0 and 1.
    for (int32_t slot = 0; !withIndices && slot < boneCount; ++slot)
        batch.entries.push_back({1, static_cast<uint16_t>(slot + 1), static_cast<uint32_t>(slot)});
    object.batches.push_back(batch);
    object.subMeshes.push_back(mesh);
    model.objects.push_back(object);
    return model;
}

} // namespace qx::tools
