/*
 * Serialises the lists into one block in two passes. The first reserves the header and writes the
 * six sections, with zeros where an offset is not known yet, and remembers where those fields lie.
 * The second appends index lists, vertex arrays and pixels, and patches each remembered field with
 * the position its data got. Offsets count from the start of the block, and references between
 * records are written as the caller gave them.
 */
#include "tools/meshblock/MeshBlockWriter.h"

#include "engine/core/RByteWriter.h"

namespace {

// The floats at the writer's end; 0 (no array) when there are none.
uint32_t floats(RByteWriter& out, const std::vector<float>& values)
{
    // 0 cannot be a real offset, as the header takes the first 36 bytes.
    if (values.empty())
        return 0;
    const uint32_t at = uint32_t(out.size());
    for (float v : values)
        out.f32(v);
    return at;
}

}

std::vector<uint8_t> MeshBlockWriter::build() const
{
    RByteWriter out;
    // 12 bytes that stay zero, then six 4-byte section offsets: 12 + 6 * 4 = 36.
    out.fill(0, 36);
    uint32_t sections[6] = {};

    sections[0] = uint32_t(out.size());
    out.u16(uint16_t(groups.size()));
    out.u16(0);
    std::vector<uint32_t> groupListAt;
    for (const std::vector<uint16_t>& g : groups) {
        out.u16(0);
        out.u16(uint16_t(g.size()));
        groupListAt.push_back(uint32_t(out.size()));
        out.u32(0);
    }

    sections[1] = uint32_t(out.size());
    out.u32(uint32_t(parts.size()));
    // 28 bytes a part: 18 up to the end of the texture index, then 10 of zeros.
    for (const Part& p : parts) {
        out.u16(p.kind);
        out.u16(p.flags);
        out.u16(uint16_t(p.priority));
        out.u16(p.transform);
        out.u32(0);
        out.u16(p.mesh);
        out.u16(0);
        out.u16(p.texture);
        for (int i = 0; i < 5; ++i)
            out.u16(0);
    }

    sections[2] = uint32_t(out.size());
    out.u32(uint32_t(meshes.size()));
    std::vector<uint32_t> meshAt;
    // 32 bytes a mesh: two counts, the index offset and five float array offsets, filled in by the
    // second pass.
    for (size_t i = 0; i < meshes.size(); ++i) {
        meshAt.push_back(uint32_t(out.size()));
        for (int w = 0; w < 8; ++w)
            out.u32(0);
    }

    // A single zero word, as the class holds no records for this section.
    sections[3] = uint32_t(out.size());
    out.u32(0);

    sections[4] = uint32_t(out.size());
    out.u32(uint32_t(textures.size()));
    std::vector<uint32_t> textureAt;
    for (const Texture& t : textures) {
        textureAt.push_back(uint32_t(out.size()));
        out.u32(0);
        out.u32(uint32_t(t.pixels.size()));
        out.u32(t.format);
        out.u16(t.width);
        out.u16(t.height);
        out.u32(0);
    }

    sections[5] = uint32_t(out.size());
    out.u32(uint32_t(transforms.size()));
    for (const Transform& t : transforms) {
        for (const std::array<float, 3>* v : {&t.position, &t.rotation, &t.scale})
            for (float f : *v)
                out.f32(f);
    }

    // An empty group still gets an offset, the place where its list would have started.
    for (size_t i = 0; i < groups.size(); ++i) {
        out.patchLE<uint32_t>(groupListAt[i], uint32_t(out.size()));
        for (uint16_t n : groups[i])
            out.u16(n);
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        const Mesh& m = meshes[i];
        const uint32_t at = meshAt[i];
        // An override changes the stored count and not the data. Without one, the 12 position
        // floats of quad() give 4 vertices.
        out.patchLE<uint32_t>(at, m.indexCountOverride ? m.indexCountOverride : uint32_t(m.indices.size()));
        out.patchLE<uint32_t>(at + 4, m.vertexCountOverride ? m.vertexCountOverride : uint32_t(m.positions.size() / 3));
        out.patchLE<uint32_t>(at + 8, uint32_t(out.size()));
        for (uint16_t n : m.indices)
            out.u16(n);
        // Indices take 2 bytes each, so the end may lie 2 bytes past a multiple of 4, where the
        // floats must not start.
        out.align(4);
        out.patchLE<uint32_t>(at + 12, floats(out, m.positions));
        out.patchLE<uint32_t>(at + 16, floats(out, m.colours));
        out.patchLE<uint32_t>(at + 20, floats(out, m.uvs));
        out.patchLE<uint32_t>(at + 24, floats(out, m.normals));
        out.patchLE<uint32_t>(at + 28, floats(out, m.extra));
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        out.patchLE<uint32_t>(textureAt[i], uint32_t(out.size()));
        out.bytes(textures[i].pixels.data(), textures[i].pixels.size());
    }
    // Section i has its offset at 12 + 4 * i, so the last one is at 32.
    for (int i = 0; i < 6; ++i)
        out.patchLE<uint32_t>(12 + 4 * uint32_t(i), sections[i]);
    return out.buffer();
}

MeshBlockWriter::Mesh MeshBlockWriter::quad()
{
    Mesh m;
    // Both triangles share the diagonal from vertex 0 to vertex 2; v is 1 along the edge at y -0.5
    // and 0 at y 0.5.
    m.indices = {0, 1, 2, 0, 2, 3};
    m.positions = {-0.5f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, -0.5f, 0.0f};
    m.uvs = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f};
    return m;
}
